/*
 * Computes the options dialog's control rectangles from the DPI and the measured caption widths,
 * without calling any window function. A Builder scales its design sizes once. It takes as client
 * width the larger of the document's width and what the widest row needs, capped by the monitor
 * but never narrower than the document's width. It then stacks the three groups. Each helper
 * returns the top of the next row, so rows chain by passing y along. Group takes a fill callback
 * that lays out the inner rows first, so a group box's bottom, and a nested group inside it,
 * follow from its contents.
 */
#include "ui/model/options_layout.h"

#include <algorithm>
#include <initializer_list>

#include "ui/model/layout.h"

namespace kelvane {
namespace {

// The controls that draw a check box before their caption, so CheckWidth adds the box's extra
// width to their measured text.
bool IsCheckBox(int c) {
  switch (c) {
    case kOptLock: case kOptSecondDrive: case kOptBackup: case kOptDontWarn: case kOptOnlyUsb:
    case kOptAutomaticFont: case kOptEscapeKey: case kOptAutodetect: case kOptUseVBoxManage:
    case kOptDirectly: case kOptCpuVirtualization: case kOptRemoveDrive:
      return true;
  }
  return false;
}

class Builder {
 public:
  // Each design size is scaled to the DPI. Row heights also grow with the font's line height, so a
  // tall font still fits. For example, with text_height 20 and a scaled 4 of 4, check_height_ is
  // 24 rather than a scaled 17 of 17.
  explicit Builder(const OptionsMeasures& m) : m_(m) {
    const auto s = [&](int v) { return ScaleForDpi(v, m.dpi); };
    margin_ = s(8);
    pad_ = s(10);
    gap_ = s(4);
    label_gap_ = s(5);
    caption_band_ = std::max(s(16), m.text_height + s(4));
    check_height_ = std::max(s(17), m.text_height + s(4));
    edit_height_ = std::max(s(21), m.text_height + s(8));
    button_height_ = std::max(s(25), m.text_height + s(12));
    button_pad_ = s(16);
    logs_min_width_ = s(75);
    min_field_ = s(120);
    browse_width_ = std::max(s(25), m.text[kOptVBoxBrowse] + s(12));
    // OK and Cancel share one width: the widest of the scaled 75 and each caption plus padding.
    // The bottom-row sum in NeededWidth counts that width twice.
    button_width_ = std::max({s(75), m.text[kOptOk] + button_pad_, m.text[kOptCancel] + button_pad_});
  }

  // The client width every row needs whole.
  int NeededWidth() const {
    // Left and right margins plus the group's padding on both sides. With 8 and 10 this is 36, and
    // a nested row needs 56.
    const int group = 2 * margin_ + 2 * pad_;   // a row inside a group
    const int nested = group + 2 * pad_;        // a row inside a group inside a group
    int need = 0;
    for (int c = 0; c < kOptControlCount; ++c) {
      // Automatic font is left out here because its row also holds the Choose font button, which
      // is measured together with it after the loop.
      if (!IsCheckBox(c) || c == kOptAutomaticFont) continue;
      const bool inner = c == kOptAutodetect || c == kOptUseVBoxManage || c == kOptDirectly;
      need = std::max(need, (inner ? nested : group) + CheckWidth(c));
    }
    need = std::max(need, group + CheckWidth(kOptAutomaticFont) + label_gap_ + ChooseFontWidth());
    // The two default-type buttons sit side by side in the nested type group, separated by a
    // margin.
    need = std::max(need, nested + TypeButtonWidth(kOptVirtualBoxButton) + margin_ + TypeButtonWidth(kOptQemuButton));
    for (int label : {kOptWaitLabel, kOptLanguageLabel, kOptParamsLabel}) {
      need = std::max(need, group + m_.text[label] + label_gap_ + min_field_);
    }
    for (int label : {kOptVBoxExeLabel, kOptQemuExeLabel}) {
      need = std::max(need, group + m_.text[label] + label_gap_ + min_field_ + gap_ + browse_width_);
    }
    // A group's caption needs the nested width so that even the inner groups' titles fit between
    // their borders.
    for (int title : {kOptGeneralGroup, kOptTypeGroup, kOptVirtualBoxGroup, kOptMethodGroup, kOptQemuGroup}) {
      need = std::max(need, nested + m_.text[title]);
    }
    // The bottom row: the logs button on the left, then OK and Cancel on the right, with margins
    // around and between them.
    need = std::max(need, 2 * margin_ + LogsWidth() + margin_ + 2 * button_width_ + margin_);
    return need;
  }

  OptionsLayout Build() {
    // The width grows to what the rows need, then is capped by the monitor. The document's width
    // always wins over the cap. Example: client 570, need 700, max 650 gives 650; with max 500,
    // min(700, 500) is 500, raised back to 570.
    width_ = std::max(m_.client_width, NeededWidth());
    if (m_.max_client_width > 0) width_ = std::max(std::min(width_, m_.max_client_width), m_.client_width);
    int y = margin_;
    // Each group returns its bottom edge; a margin separates it from the next group and from the
    // button row.
    y = General(y) + margin_;
    y = VirtualBox(y) + margin_;
    y = Qemu(y) + margin_;
    const int right = width_ - margin_;
    out_.controls[kOptCancel] = {right - button_width_, y, right, y + button_height_};
    out_.controls[kOptOk] = {right - 2 * button_width_ - margin_, y, right - button_width_ - margin_, y + button_height_};
    out_.controls[kOptLogs] = {margin_, y, margin_ + LogsWidth(), y + button_height_};
    out_.client_width = width_;
    // The height follows from the last row, so wrapped check boxes make the dialog taller rather
    // than overlap.
    out_.client_height = y + button_height_ + margin_;
    return out_;
  }

 private:
  int CheckWidth(int c) const { return m_.check_box_extra + m_.text[c] + gap_; }
  int ChooseFontWidth() const { return m_.text[kOptChooseFont] + button_pad_; }
  int LogsWidth() const { return std::max(logs_min_width_, m_.text[kOptLogs] + button_pad_); }
  int TypeButtonWidth(int c) const { return m_.glyph + gap_ + m_.text[c] + button_pad_; }

  // A check box from `left` to `right` at `y`; returns the next row's top.
  int Check(int c, int left, int right, int y) {
    int height = check_height_;
    // Wrapping is measured only when the one-line caption does not fit and a callback is set. The
    // wrapped width excludes the box, and a gap is added below the text.
    if (CheckWidth(c) > right - left && m_.wrapped_height) {
      height = std::max(height, m_.wrapped_height(static_cast<OptionsControl>(c), right - left - m_.check_box_extra) + gap_);
    }
    out_.controls[c] = {left, y, right, y + height};
    return y + height + gap_;
  }

  // A label followed by its field (and a browse button) reaching `right`.
  int Field(int label, int field, int browse, int left, int right, int y) {
    // The label is centred vertically on the edit's height. For example, an edit of 21 and text of
    // 13 put the text 4 pixels down.
    const int text_top = y + (edit_height_ - m_.text_height) / 2;
    out_.controls[label] = {left, text_top, left + m_.text[label], text_top + m_.text_height};
    int field_right = right;
    // A browse id of -1 means no button. Otherwise the button keeps the right edge and the field
    // stops one gap before it.
    if (browse >= 0) {
      out_.controls[browse] = {right - browse_width_, y, right, y + edit_height_};
      field_right = right - browse_width_ - gap_;
    }
    out_.controls[field] = {left + m_.text[label] + label_gap_, y, field_right, y + edit_height_};
    return y + edit_height_ + gap_;
  }

  // A group box from `top`; `fill` lays out its rows from the first row's top and returns the
  // top after the last row.
  template <typename Fill>
  int Group(int c, int left, int right, int top, Fill fill) {
    // Rows start inside the padding and below the caption band. The last row already added a
    // trailing gap, so the box ends pad minus gap below it. For example, end 200, pad 10 and gap 4
    // give a bottom of 206.
    const int end = fill(left + pad_, right - pad_, top + caption_band_);
    out_.controls[c] = {left, top, right, end + pad_ - gap_};
    return end + pad_ - gap_;
  }

  int General(int top) {
    return Group(kOptGeneralGroup, margin_, width_ - margin_, top, [&](int l, int r, int y) {
      y = Field(kOptWaitLabel, kOptWaitEdit, -1, l, r, y);
      for (int c : {kOptLock, kOptSecondDrive, kOptBackup, kOptDontWarn}) y = Check(c, l, r, y);
      // The nested group spans the full row width. Its right edge is unused because the type
      // buttons are placed from the left. The gap after it replaces the trailing gap that Group
      // took away.
      y = Group(kOptTypeGroup, l, r, y, [&](int il, int, int iy) {
        const int vb = TypeButtonWidth(kOptVirtualBoxButton);
        out_.controls[kOptVirtualBoxButton] = {il, iy, il + vb, iy + button_height_};
        const int q = il + vb + margin_;
        out_.controls[kOptQemuButton] = {q, iy, q + TypeButtonWidth(kOptQemuButton), iy + button_height_};
        return iy + button_height_ + gap_;
      }) + gap_;
      y = Check(kOptOnlyUsb, l, r, y);
      // "Choose font" keeps the right edge; the check box ends 5 pixels before it.
      const int row = std::max(check_height_, button_height_);
      const int choose_left = r - ChooseFontWidth();
      out_.controls[kOptChooseFont] = {choose_left, y, r, y + button_height_};
      out_.controls[kOptAutomaticFont] = {l, y + (row - check_height_) / 2, choose_left - label_gap_,
                                          y + (row - check_height_) / 2 + check_height_};
      y += row + gap_;
      y = Check(kOptEscapeKey, l, r, y);
      // The language row is last, so its returned top closes the general group.
      return Field(kOptLanguageLabel, kOptLanguageList, -1, l, r, y);
    });
  }

  int VirtualBox(int top) {
    return Group(kOptVirtualBoxGroup, margin_, width_ - margin_, top, [&](int l, int r, int y) {
      y = Field(kOptVBoxExeLabel, kOptVBoxExeEdit, kOptVBoxBrowse, l, r, y);
      y = Group(kOptMethodGroup, l, r, y, [&](int il, int ir, int iy) {
        // The three method boxes each take a full inner row; long captions may wrap through Check.
        for (int c : {kOptAutodetect, kOptUseVBoxManage, kOptDirectly}) iy = Check(c, il, ir, iy);
        return iy;
      }) + gap_;
      y = Check(kOptCpuVirtualization, l, r, y);
      return Check(kOptRemoveDrive, l, r, y);
    });
  }

  int Qemu(int top) {
    return Group(kOptQemuGroup, margin_, width_ - margin_, top, [&](int l, int r, int y) {
      y = Field(kOptQemuExeLabel, kOptQemuExeEdit, kOptQemuBrowse, l, r, y);
      return Field(kOptParamsLabel, kOptParamsEdit, -1, l, r, y);
    });
  }

  // A reference to the caller's measures, so a Builder must not outlive them; LayOutOptions uses
  // it only within one expression.
  const OptionsMeasures& m_;
  OptionsLayout out_;
  int width_ = 0;
  int margin_, pad_, gap_, label_gap_, caption_band_, check_height_, edit_height_, button_height_, button_pad_,
      min_field_, browse_width_, button_width_, logs_min_width_;
};

}  // namespace

// A fresh Builder each call, so out_ starts with every rectangle empty.
OptionsLayout LayOutOptions(const OptionsMeasures& m) { return Builder(m).Build(); }

}  // namespace kelvane
