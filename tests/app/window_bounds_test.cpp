#include <gtest/gtest.h>

#include "app/window_bounds.h"

namespace kelvane {
namespace {

TEST(DefaultBounds, DesignedSizeCentredOnTheWorkArea) {
  EXPECT_EQ(DefaultBounds({0, 0, 1920, 1040}), (WindowBounds{574, 397, 771, 246, false}));
  // Odd remainders truncate; a work area that is smaller than the window truncates toward zero.
  EXPECT_EQ(DefaultBounds({100, 30, 1380, 1054}), (WindowBounds{354, 419, 771, 246, false}));
  EXPECT_EQ(DefaultBounds({0, 0, 640, 200}), (WindowBounds{-65, -23, 771, 246, false}));
  // At 200 % the window is laid out for twice the pixels.
  EXPECT_EQ(DefaultBounds({0, 0, 3840, 2080}, 192), (WindowBounds{1149, 794, 1542, 492, false}));
}

TEST(MaximizeDecision, ShortcutStateAndSetting) {
  struct Case {
    bool setting;
    bool uses_show;
    int show;
    bool maximize;
    bool remember;
  };
  const Case cases[] = {
      {false, false, 3, false, true},  // show command ignored without the flag
      {false, true, 1, false, true},
      {true, true, 1, true, true},
      {false, true, 3, true, false},   // maximized by the shortcut only: not remembered
      {true, true, 3, true, true},
      {true, true, 6, false, true},    // minimized start wins
      {true, true, 7, false, true},
      {false, true, 2, false, true},   // SW_SHOWMINIMIZED is not one of the minimized asks
  };
  for (const Case& c : cases) {
    const MaximizeDecision d = DecideMaximize(c.setting, {c.uses_show, c.show});
    EXPECT_EQ(d.maximize, c.maximize) << c.setting << c.uses_show << c.show;
    EXPECT_EQ(d.remember_maximized, c.remember) << c.setting << c.uses_show << c.show;
  }
}

}  // namespace
}  // namespace kelvane
