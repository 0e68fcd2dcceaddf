#include <gtest/gtest.h>

#include "ui/model/colour_split.h"

namespace kelvane {
namespace {

TEST(ColourSplit, WhiteRowsAndBlackTextGiveTheDesignedGreys) {
  EXPECT_EQ(SplitColour({255, 255, 255}, kRowSplitAmount),
            std::make_pair(Rgb{255, 255, 255}, Rgb{239, 239, 239}));
  EXPECT_EQ(SplitColour({0, 0, 0}, kTextSplitAmount), std::make_pair(Rgb{0, 0, 0}, Rgb{80, 80, 80}));
}

TEST(ColourSplit, ValuesAroundTheEdgesAndTheMiddle) {
  struct Case {
    int v;
    int amount;
    int first;
    int second;
  };
  const Case cases[] = {
      {250, 8, 255, 239},  // V + a passes 255
      {247, 8, 255, 239},  // exactly 255
      {200, 40, 240, 160},
      {128, 40, 168, 88},
      {127, 40, 87, 167},
      {40, 40, 0, 80},     // exactly a
      {3, 8, 0, 16},       // V below a
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(SplitColour({c.v, c.v, c.v}, c.amount),
              std::make_pair(Rgb{c.first, c.first, c.first}, Rgb{c.second, c.second, c.second}));
  }
}

TEST(ColourSplit, KeepsHueAndSaturationOfAColour) {
  // Pure red: H 0, S 255; values 255 and 239.
  EXPECT_EQ(SplitColour({255, 0, 0}, 8), std::make_pair(Rgb{255, 0, 0}, Rgb{239, 0, 0}));
  // A dark blue-green (H 180, S 255): 0 128 128 -> values 168 and 88.
  EXPECT_EQ(SplitColour({0, 128, 128}, 40), std::make_pair(Rgb{0, 168, 168}, Rgb{0, 88, 88}));
  // Orange (255, 128, 0): H 30, S 255 -> second value 239 gives (239, 120, 0) by the integer rules.
  EXPECT_EQ(SplitColour({255, 128, 0}, 8).second, (Rgb{239, 120, 0}));
}

TEST(ColourSplit, SystemColoursAreResolvedAndHalvesSplitAtTheCeiling) {
  int asked = -1;
  const auto system = [&asked](int index) -> std::uint32_t {
    asked = index;
    return 0x00C0B0A0;  // R A0, G B0, B C0
  };
  EXPECT_EQ(ResolveColour(-16777208, system), (Rgb{0xA0, 0xB0, 0xC0}));  // the window text colour
  EXPECT_EQ(asked, 8);
  EXPECT_EQ(ResolveColour(0x00336699, system), (Rgb{0x99, 0x66, 0x33}));
  EXPECT_TRUE(InFirstHalf(2, 4));
  EXPECT_FALSE(InFirstHalf(3, 4));
  EXPECT_TRUE(InFirstHalf(3, 5));
  EXPECT_FALSE(InFirstHalf(4, 5));
  EXPECT_TRUE(InFirstHalf(1, 1));
}

}  // namespace
}  // namespace kelvane
