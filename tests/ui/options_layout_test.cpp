/*
 * Tests the options dialog layout. English() builds an OptionsMeasures with caption widths scaled
 * for a dpi. LayOutOptions turns those measures into a client size and one rectangle per control.
 * ExpectSound checks the rules every layout must keep: containment, no overlap, whole captions,
 * and aligned fields and buttons. The last two suites check SideButtonWidth and the rounding of
 * ScaleForDpi on their own.
 */
#include "ui/model/options_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/model/layout.h"

namespace kelvane {
namespace {

// Edges are compared inclusively, so a rectangle equal to `outer` counts as inside it.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The comparisons are strict, so two rectangles that only share an edge, such as a.right ==
// b.left, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Group boxes frame other controls, so they are left out of the caption-width and overlap checks.
bool IsGroup(int c) {
  return c == kOptGeneralGroup || c == kOptTypeGroup || c == kOptVirtualBoxGroup || c == kOptMethodGroup ||
         c == kOptQemuGroup;
}

// English captions as Tahoma 11 pixels measures them at 100 %, scaled for `dpi`.
OptionsMeasures English(int dpi) {
  OptionsMeasures m;
  m.dpi = dpi;
  // Each width below is given at 100 % and passes through this lambda, so at 192 dpi kOptLock's
  // 372 becomes 744.
  const auto s = [&](int v) { return ScaleForDpi(v, dpi); };
  m.client_width = s(582);
  m.text_height = s(13);
  m.check_box_extra = s(17);
  m.glyph = s(16);
  const std::pair<OptionsControl, int> texts[] = {
      {kOptGeneralGroup, 40},      {kOptWaitLabel, 280},        {kOptLock, 372},          {kOptSecondDrive, 140},
      {kOptBackup, 250},           {kOptDontWarn, 440},         {kOptTypeGroup, 200},     {kOptVirtualBoxButton, 60},
      {kOptQemuButton, 35},        {kOptOnlyUsb, 100},          {kOptAutomaticFont, 260}, {kOptChooseFont, 62},
      {kOptEscapeKey, 175},        {kOptLanguageLabel, 130},    {kOptVirtualBoxGroup, 50}, {kOptVBoxExeLabel, 48},
      {kOptVBoxBrowse, 12},        {kOptMethodGroup, 270},      {kOptAutodetect, 300},    {kOptUseVBoxManage, 205},
      {kOptDirectly, 240},         {kOptCpuVirtualization, 260}, {kOptRemoveDrive, 230},  {kOptQemuGroup, 30},
      {kOptQemuExeLabel, 48},      {kOptParamsLabel, 190},      {kOptOk, 14},             {kOptCancel, 35},
      {kOptLogs, 58},
  };
  for (const auto& [c, w] : texts) m.text[c] = s(w);
  return m;
}

void ExpectSound(const OptionsMeasures& m, const OptionsLayout& l) {
  const Rect client{0, 0, l.client_width, l.client_height};
  const auto s = [&](int v) { return ScaleForDpi(v, m.dpi); };
  // Controls are indexed from 0 to kOptControlCount, so `l.controls` and `m.text` are read with
  // the same index.
  for (int c = 0; c < kOptControlCount; ++c) {
    const Rect& r = l.controls[c];
    EXPECT_TRUE(Inside(r, client)) << c;
    EXPECT_GT(r.width(), 0) << c;
    // Every caption fits: check boxes beside their box, buttons with room around the text.
    if (!IsGroup(c) && m.text[c] > 0) {
      // A zero text width skips the check, so controls with no entry in English's table, such as
      // the edit fields, are not tested here.
      EXPECT_GE(r.width(), m.text[c]) << c;
    }
    // No two controls overlap, except a control inside its group.
    for (int d = c + 1; d < kOptControlCount; ++d) {
      // A pair is skipped when either member is a group, so two groups are never compared with
      // each other either.
      if (IsGroup(c) || IsGroup(d)) continue;
      EXPECT_FALSE(Overlap(r, l.controls[d])) << c << " and " << d;
    }
  }
  for (int c : {kOptLock, kOptSecondDrive, kOptBackup, kOptDontWarn, kOptOnlyUsb, kOptAutomaticFont, kOptEscapeKey,
                kOptAutodetect, kOptUseVBoxManage, kOptDirectly, kOptCpuVirtualization, kOptRemoveDrive}) {
    // A check box needs its box as well as its caption: at 96 dpi kOptLock needs at least 17 + 372
    // = 389 pixels.
    EXPECT_GE(l.controls[c].width(), m.check_box_extra + m.text[c]) << c;
  }
  const Rect& general = l.controls[kOptGeneralGroup];
  EXPECT_TRUE(Inside(l.controls[kOptTypeGroup], general));
  // The nesting checked is one group inside another, not a control inside a group.
  EXPECT_TRUE(Inside(l.controls[kOptMethodGroup], l.controls[kOptVirtualBoxGroup]));
  // A field starts 5 pixels (at 100 %) after its label and reaches the group's right margin.
  const int inner_right = general.right - s(10);
  for (auto [label, field] : {std::pair{kOptWaitLabel, kOptWaitEdit}, {kOptLanguageLabel, kOptLanguageList},
                              {kOptParamsLabel, kOptParamsEdit}, {kOptVBoxExeLabel, kOptVBoxExeEdit}}) {
    EXPECT_EQ(l.controls[field].left, l.controls[label].right + s(5)) << label;
  }
  EXPECT_EQ(l.controls[kOptWaitEdit].right, inner_right);
  EXPECT_EQ(l.controls[kOptVBoxBrowse].right, inner_right);
  // "Choose font" keeps its right edge; the check box ends 5 pixels before it.
  EXPECT_EQ(l.controls[kOptChooseFont].right, inner_right);
  EXPECT_EQ(l.controls[kOptAutomaticFont].right, l.controls[kOptChooseFont].left - s(5));
  EXPECT_EQ(l.controls[kOptOk].top, l.controls[kOptCancel].top);
  EXPECT_LT(l.controls[kOptOk].right, l.controls[kOptCancel].left);
  // The Start logs' button on the same row, at the left edge.
  EXPECT_EQ(l.controls[kOptLogs].top, l.controls[kOptOk].top);
  EXPECT_EQ(l.controls[kOptLogs].left, s(8));
  EXPECT_LT(l.controls[kOptLogs].right, l.controls[kOptOk].left);
}

TEST(OptionsLayout, TheDocumentsWidthWithEveryCaptionWhole) {
  const OptionsMeasures m = English(96);
  const OptionsLayout l = LayOutOptions(m);
  // At 96 dpi, with no caption wider than the document allows, the layout keeps the measured width
  // exactly.
  EXPECT_EQ(l.client_width, m.client_width);
  ExpectSound(m, l);
}

TEST(OptionsLayout, TwiceTheScalingIsTwiceTheSize) {
  const OptionsLayout small = LayOutOptions(English(96));
  const OptionsMeasures m = English(192);
  const OptionsLayout large = LayOutOptions(m);
  ExpectSound(m, large);
  EXPECT_EQ(large.client_width, 2 * small.client_width);
  // Each value is rounded on its own at each dpi, so the doubled size may drift by up to 2 pixels.
  EXPECT_NEAR(large.client_height, 2 * small.client_height, 2);
  for (int c = 0; c < kOptControlCount; ++c) {
    EXPECT_NEAR(large.controls[c].left, 2 * small.controls[c].left, 2) << c;
    EXPECT_NEAR(large.controls[c].width(), 2 * small.controls[c].width(), 2) << c;
  }
}

TEST(OptionsLayout, ALongerTranslationWidensTheDialogUpToItsLimit) {
  OptionsMeasures m = English(96);
  m.text[kOptDontWarn] = 620;  // the German text
  const OptionsLayout wide = LayOutOptions(m);
  // 620 + 17 + 16 + 20 = 673: the caption, the box, two outer margins of 8 and two group margins
  // of 10.
  EXPECT_GE(wide.client_width, 620 + m.check_box_extra + 2 * 8 + 2 * 10);
  ExpectSound(m, wide);

  // Narrower than the caption: the box wraps its caption on more lines.
  m.max_client_width = 600;
  // The wrapped-height callback returns a caption's height at a given width. Here the long caption
  // takes two 13-pixel lines and every other caption takes one.
  m.wrapped_height = [](OptionsControl c, int) { return c == kOptDontWarn ? 26 : 13; };
  const OptionsLayout capped = LayOutOptions(m);
  EXPECT_EQ(capped.client_width, 600);
  EXPECT_GE(capped.controls[kOptDontWarn].height(), 26);
  // The extra line of the wrapped caption makes the capped dialog taller than the wide one.
  EXPECT_GT(capped.client_height, wide.client_height);
  // The document's width is never cut by the limit.
  m.max_client_width = 300;
  // A limit of 300 is below the measured 582, and the measured width wins.
  EXPECT_EQ(LayOutOptions(m).client_width, m.client_width);
}

TEST(SideButtons, AtLeastAsWideAsTheLongestCaptionBesideItsGlyph) {
  const SideButtonSpace space{11, 16, 4, 4};
  // 11 + 16 + 4 + 30 + 4 = 65 is below 75, so the given minimum is returned.
  EXPECT_EQ(SideButtonWidth(75, space, 30), 75);   // the document's width stays the minimum
  EXPECT_EQ(SideButtonWidth(75, space, 45), 80);   // "Options" in a wider font: 11 + 16 + 4 + 45 + 4
  // Every part doubles: 22 + 32 + 8 + 90 + 8 = 160, which is more than 150.
  EXPECT_EQ(SideButtonWidth(150, {22, 32, 8, 8}, 90), 160);
}

TEST(ScaleForDpi, RoundsToTheNearestPixel) {
  EXPECT_EQ(ScaleForDpi(75, 96), 75);
  EXPECT_EQ(ScaleForDpi(75, 192), 150);
  // Halves round away from zero, as the negative case below shows with -19.5 becoming -20.
  EXPECT_EQ(ScaleForDpi(75, 144), 113);  // 112.5
  EXPECT_EQ(ScaleForDpi(11, 120), 14);   // 13.75
  EXPECT_EQ(ScaleForDpi(-13, 144), -20);  // -19.5
}

}  // namespace
}  // namespace kelvane
