/*
 * Checks the entry editor's layout in two ways. First it compares against the designed pixel
 * positions at 96 dpi and a 13-pixel line. Then, for every mix of screen scaling, text size, label
 * width and row set, it checks rules that hold at any size. Measures scales the English caption
 * widths with the line height, and Inside and Overlap compare rectangles whose right and bottom
 * edges lie outside them.
 */
#include "ui/model/editor_layout.h"

#include <gtest/gtest.h>

#include "ui/model/layout.h"

namespace kelvane {
namespace {

using Row = EditorRow;

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that only touch along an edge do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The texts of the dialog measured in a font whose line is `text_height` pixels: widths grow
// with it from the English captions at 100 % (13 pixels a line).
EditorMeasures Measures(int dpi, int text_height, int label_width = 150) {
  // Integer scaling from the 13-pixel line: at a 19-pixel line a 150-pixel label becomes 150 * 19
  // / 13 = 219.
  const auto grow = [&](int width) { return width * text_height / 13; };
  EditorMeasures m;
  m.dpi = dpi;
  m.text_height = text_height;
  m.label_width = grow(label_width);
  m.list_height = text_height + 8;
  m.glyph = ScaleForDpi(16, dpi);
  m.virtualbox_caption = grow(68);
  m.qemu_caption = grow(38);
  m.browse_caption = grow(9);
  m.memory_digits = grow(35);
  m.spin_width = ScaleForDpi(17, dpi);
  m.ok_caption = grow(14);
  m.cancel_caption = grow(36);
  return m;
}

const std::vector<Row> kQemuRows = {Row::Type, Row::Name, Row::ExeParams, Row::FirstDrive, Row::SecondDrive,
                                    Row::Hdd, Row::Cdrom, Row::Memory, Row::Audio, Row::Firmware, Row::Run,
                                    Row::Priority};
const std::vector<Row> kVirtualBoxRows = {Row::Type, Row::Name, Row::Mode, Row::VmPath, Row::FirstDrive,
                                          Row::CpuVirtualization, Row::Run, Row::Priority};

TEST(EditorLayout, AsDesignedAtOneHundredPercent) {
  const EditorLayout l = LayOutEditor(Measures(96, 13), kVirtualBoxRows);
  EXPECT_EQ(l.row_pitch, 32);
  // 574 pixels in all. The control column starts at 186, after an 8-pixel margin, a 170-pixel
  // column and an 8-pixel gap, and it is 380 wide.
  EXPECT_EQ(l.client_width, 8 + 170 + 8 + 380 + 8);
  EXPECT_EQ(l.rows[1].controls[0], (Rect{186, 42, 566, 63}));
  // Row 3 of the VirtualBox rows is VmPath; its browse button takes the last 25 pixels of the
  // control column.
  EXPECT_EQ(l.rows[3].controls[1], (Rect{541, 105, 566, 128})) << "the VM path's browse button";
  // OK starts one 8-pixel gap below eight 32-pixel rows that follow the top margin: 8 + 256 + 8 =
  // 272. It is 25 pixels high.
  EXPECT_EQ(l.ok, (Rect{410, 8 + 8 * 32 + 8, 485, 8 + 8 * 32 + 8 + 25}));
  EXPECT_EQ(l.client_height, l.ok.bottom + 8);
}

// Every text size in both screen scalings and with a long translation: every control inside
// the dialog, none over another, each label wide and high enough for its text, rows packed
// top to bottom in their order (the order Tab takes).
TEST(EditorLayout, LargerTextGrowsRowsAndColumnsWithoutOverlaps) {
  for (const int dpi : {96, 144}) {
    for (const int percent : {100, 150, 225}) {
      for (const int label : {150, 260}) {
        for (const auto* rows : {&kQemuRows, &kVirtualBoxRows}) {
          SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(percent) + " %, labels " + std::to_string(label));
          const int text_height = ScaleForDpi(13, dpi) * percent / 100;
          const EditorMeasures m = Measures(dpi, text_height, label);
          const EditorLayout l = LayOutEditor(m, *rows);
          const Rect client{0, 0, l.client_width, l.client_height};
          std::vector<Rect> all{l.ok, l.cancel};
          // -1 lies above any label, so the first row passes. Each later label must start strictly
          // lower, which keeps the rows in their given order.
          int previous_top = -1;
          for (const EditorRowPlace& p : l.rows) {
            EXPECT_GE(p.label.width(), m.label_width);
            EXPECT_GE(p.label.height(), m.text_height);
            EXPECT_GT(p.label.top, previous_top);
            previous_top = p.label.top;
            all.push_back(p.label);
            for (const Rect& c : p.controls) {
              EXPECT_GE(c.height(), m.text_height + 6);
              all.push_back(c);
            }
          }
          EXPECT_GE(l.row_pitch, ScaleForDpi(32, dpi));
          EXPECT_GE(l.ok.width(), m.ok_caption + 8);
          EXPECT_GE(l.cancel.width(), m.cancel_caption + 8);
          // Each pair is compared once, the buttons included, so no label, control or button may
          // cover another or leave the client area.
          for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(Inside(all[i], client)) << i;
            for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_FALSE(Overlap(all[i], all[j])) << i << " " << j;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
