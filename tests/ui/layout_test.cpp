#include <gtest/gtest.h>

#include "ui/model/layout.h"

namespace kelvane {
namespace {

TEST(ShareColumns, FlexibleColumnsShareTheFreeSpaceWithinTheirLimits) {
  // Icon 22 and number 25 keep their widths; Name, VM name and Drive share 700 - 647 - 1 = 52.
  const std::vector<ColumnBox> columns = {
      {-100, 22, 22, 22}, {0, 25, 25, 25}, {1, 200, 50}, {2, 150, 50}, {3, 250, 50}};
  EXPECT_EQ(ShareColumns(columns, 700), (std::vector<int>{22, 25, 217, 167, 267}));
  // Narrowing: -200 / 3 = -66.67 -> -67 each, but never below the minimum of 50.
  EXPECT_EQ(ShareColumns(columns, 448), (std::vector<int>{22, 25, 133, 83, 183}));
  EXPECT_EQ(ShareColumns(columns, 100), (std::vector<int>{22, 25, 50, 50, 67}));
  // A maximum holds too.
  EXPECT_EQ(ShareColumns({{1, 100, 50, 120}, {2, 100, 50}}, 301), (std::vector<int>{120, 150}));
  // No flexible column: nothing changes.
  EXPECT_EQ(ShareColumns({{-100, 22, 22, 22}, {0, 25, 25, 25}}, 900), (std::vector<int>{22, 25}));
}

TEST(ButtonTops, FifthsBetweenStartAndExitRounded) {
  EXPECT_EQ(MiddleButtonTops(8, 213), (std::vector<int>{49, 90, 131, 172}));
  EXPECT_EQ(MiddleButtonTops(8, 10), (std::vector<int>{8, 9, 9, 10}));
}

TEST(CentreOn, CentresThenKeepsInsideTheWorkArea) {
  const Rect area{0, 0, 1280, 1000};
  EXPECT_EQ(CentreOn({100, 100, 871, 346}, 301, 121, area), (Point{335, 162}));
  EXPECT_EQ(CentreOn({-500, -300, -100, 0}, 300, 200, area), (Point{0, 0}));
  EXPECT_EQ(CentreOn({1100, 900, 1500, 1100}, 300, 200, area), (Point{980, 800}));
  // Wider than the work area: the left edge wins.
  EXPECT_EQ(CentreOn({0, 0, 1280, 1000}, 1500, 100, area), (Point{0, 450}));
  // Odd differences truncate toward zero.
  EXPECT_EQ(CentreOn({10, 10, 11, 11}, 4, 4, {-100, -100, 100, 100}), (Point{9, 9}));
}

TEST(TextPixels, DesignedFontsGrowWithTheUsersTextSizeAtEveryScaling) {
  struct Case {
    int designed, dpi, message, expected;
  };
  const Case cases[] = {
      {11, 96, 12, 11},   // Windows' own 100 % text size
      {11, 96, 11, 11},   // a smaller message font never shrinks the design
      {11, 96, 18, 17},   // 150 %: 16.5 rounded
      {11, 96, 27, 25},   // 225 %: 24.75
      {13, 96, 27, 29},   // the list's font at 225 %
      {11, 144, 18, 17},  // 150 % scaling alone: the scaled design
      {11, 144, 27, 25},  // 150 % scaling and 150 % text
      {11, 192, 54, 50},  // 200 % scaling and 225 % text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextPixels(c.designed, c.dpi, c.message), c.expected) << c.designed << " " << c.dpi << " " << c.message;
  }
}

// Two monitors side by side: the primary at 100 %, a larger one at 150 % to its right and
// a little higher, its taskbar on the left.
TEST(PlaceOverOwner, LaidOutForTheOwnersMonitorAndKeptInItsWorkArea) {
  const std::vector<MonitorArea> monitors = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96},
      {{1920, -200, 4480, 1240}, {1980, -200, 4480, 1240}, 144},
  };
  // A dialog designed 400 x 300, at the monitor's scaling.
  const auto size_at = [](int dpi) { return Size{ScaleForDpi(400, dpi), ScaleForDpi(300, dpi)}; };
  struct Case {
    const char* what;
    Rect owner;
    Placement expected;
  };
  const Case cases[] = {
      {"on the primary", {100, 100, 871, 346}, {{285, 73, 685, 373}, 96}},
      {"on the second", {2500, 300, 3656, 669}, {{2778, 260, 3378, 710}, 144}},
      {"across both, mostly on the second: its scaling, its work area", {1800, 500, 2600, 800},
       {{1980, 425, 2580, 875}, 144}},
      {"across both, mostly on the primary", {1200, 500, 2000, 800}, {{1400, 500, 1800, 800}, 96}},
      {"near the second's top edge", {3000, -200, 3400, -100}, {{2900, -200, 3500, 250}, 144}},
      {"off every monitor, nearest the second", {5000, 0, 5400, 300}, {{3880, -75, 4480, 375}, 144}},
      {"off every monitor, below the primary", {100, 1500, 500, 1700}, {{100, 740, 500, 1040}, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceOverOwner(c.owner, monitors, size_at), c.expected);
  }
  // A dialog larger than the work area: the left and top edges win.
  EXPECT_EQ(PlaceOverOwner({2500, 300, 3000, 600}, monitors, [](int) { return Size{3000, 2000}; }),
            (Placement{{1980, -200, 4980, 1800}, 144}));
}

TEST(InfoDialogLayout, RightMarginAndButtonFollowTheMessage) {
  InfoLayoutInput in;
  in.label_width = 250;
  in.label_height = 60;
  in.window_height = 150;
  in.button_top = 77;
  const InfoLayout out = LayOutInfoDialog(in);
  EXPECT_EQ(out.client_width, 12 + 56 + 250);
  EXPECT_EQ(out.button_left, 56 + 250 - 75);
  EXPECT_EQ(out.window_height, 24 + 60 + 73);
  in.label_width = 400;  // a longer message: wider, and the button moves right
  in.label_height = 75;  // one more line: taller
  const InfoLayout longer = LayOutInfoDialog(in);
  EXPECT_GT(longer.client_width, out.client_width);
  EXPECT_EQ(longer.button_left - out.button_left, 150);
  EXPECT_EQ(longer.window_height - out.window_height, 15);
}

TEST(ProgressDialogLayout, EqualMarginsAndSymmetricButtonWidening) {
  EXPECT_EQ(ProgressWindowWidth(3, 0, 8, 300), 322);
  EXPECT_EQ(WidenButton({135, 75}, 34, 88), (ButtonBox{108, 129}));
  EXPECT_EQ(WidenButton({135, 75}, 34, 34), (ButtonBox{135, 75}));
}

}  // namespace
}  // namespace kelvane
