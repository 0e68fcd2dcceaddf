/*
 * Computes every rectangle of the entry editor's client area from measured text sizes and the DPI.
 * Each size is the larger of a designed size scaled to the DPI and what the measured text needs,
 * so large fonts grow the dialog. Rows are placed top down in the order of `shown`, a fixed pitch
 * apart, with labels on the left and controls from a shared x. OK and Cancel sit right-aligned
 * below the last row, and the client size is derived from all of these.
 */
#include "ui/model/editor_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/model/layout.h"

namespace kelvane {
namespace {

// The designed font's line at 100 %: wider texts widen the fields by the same share.
constexpr int kDesignedTextHeight = 13;

}  // namespace

EditorLayout LayOutEditor(const EditorMeasures& m, const std::vector<EditorRow>& shown) {
  const auto px = [&](int v) { return ScaleForDpi(v, m.dpi); };
  const int margin = px(8);
  const int edit_height = std::max(px(21), m.text_height + px(8));
  const int field_height = std::max(edit_height, m.list_height);
  const int type_height = std::max(px(25), m.text_height + px(8));
  const int button_height = std::max(px(25), m.text_height + px(8));
  const int label_height = m.text_height + px(2);
  // Rows stay packed whole rows apart, each with room for its tallest control.
  const int pitch = std::max({px(32), field_height + px(11), type_height + px(7)});
  const int label_width = std::max(px(170), m.label_width + px(4));
  // The field widens with the font. For example, a text height of 16 gives 380*16/13 = 467.7,
  // rounded to 468, which is used when larger than the scaled 380.
  const int grown = static_cast<int>(std::lround(380.0 * m.text_height / kDesignedTextHeight));
  const int field_width = std::max(px(380), grown);
  const int type_width = std::max({px(110), m.glyph + px(8) + m.virtualbox_caption + px(12),
                                   m.glyph + px(8) + m.qemu_caption + px(12)});
  const int browse_width = std::max(px(25), m.browse_caption + px(12));
  const int memory_width = std::max(px(70), m.memory_digits + m.spin_width + px(12));
  const int button_width = std::max({px(75), m.ok_caption + px(16), m.cancel_caption + px(16)});

  EditorLayout out;
  out.row_pitch = pitch;
  const int x = margin + label_width + margin;
  // The right edge leaves room for either a full field or both type buttons with their 6-pixel
  // gap.
  const int right = x + std::max(field_width, 2 * type_width + px(6));
  int top = margin;
  for (const EditorRow row : shown) {
    EditorRowPlace place{row, {}, {}};
    const int field_top = top + px(2);
    // Labels are centred on an edit's height even on list rows, so they line up with the row's
    // first line.
    const int label_top = field_top + (edit_height - label_height) / 2;
    place.label = {margin, label_top, margin + label_width, label_top + label_height};
    switch (row) {
      case EditorRow::Type:
        place.controls = {{x, top, x + type_width, top + type_height},
                          {x + type_width + px(6), top, x + 2 * type_width + px(6), top + type_height}};
        break;
      case EditorRow::VmPath:
      case EditorRow::Hdd:
        // The browse button sits at the right edge, one pixel taller than the edit above and
        // below. The edit stops 4 pixels short of it.
        place.controls = {{x, field_top, right - browse_width - px(4), field_top + edit_height},
                          {right - browse_width, field_top - px(1), right, field_top + edit_height + px(1)}};
        break;
      case EditorRow::Memory:
        place.controls = {{x, field_top, x + memory_width, field_top + edit_height}};
        break;
      case EditorRow::Name:
      case EditorRow::ExeParams:
        place.controls = {{x, field_top, right, field_top + edit_height}};
        break;
      // Any other row gets one control of the measured list height.
      default:
        place.controls = {{x, field_top, right, field_top + m.list_height}};
        break;
    }
    out.rows.push_back(std::move(place));
    top += pitch;
  }
  // The width is at least enough for the two buttons, their gap and both margins, even when the
  // rows are narrower.
  out.client_width = std::max(right + margin, margin + 2 * button_width + px(6) + margin);
  const int buttons_top = top + margin;
  // Cancel takes the right edge and OK sits 6 pixels to its left. Both are placed one margin below
  // the last row's pitch.
  out.cancel = {out.client_width - margin - button_width, buttons_top, out.client_width - margin,
                buttons_top + button_height};
  out.ok = {out.cancel.left - px(6) - button_width, buttons_top, out.cancel.left - px(6), buttons_top + button_height};
  out.client_height = buttons_top + button_height + margin;
  return out;
}

}  // namespace kelvane
