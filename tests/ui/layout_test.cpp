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
