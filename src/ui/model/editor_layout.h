#pragma once
// Where the entry editor's controls go: the shown rows top to bottom, each a label and its
// controls, then OK and Cancel at the bottom right. The designed pixels (rows 32 apart, the
// label column 170 wide, fields 380 wide, buttons 75 x 25) are the smallest sizes; a larger
// text makes rows taller and columns wider, so that no text is cut.
#include <vector>

#include "platform/geometry.h"
#include "ui/model/entry_editor.h"

namespace kelvane {

// What the layout needs to know, in pixels at the dialog's scaling.
struct EditorMeasures {
  int dpi = 96;
  int text_height = 13;   // one line of the dialog's font
  int label_width = 0;    // the widest label's text
  int list_height = 21;   // a closed drop-down list, as high as the list makes itself
  int glyph = 16;         // the type buttons' icons
  int virtualbox_caption = 0;
  int qemu_caption = 0;
  int browse_caption = 0;   // "..."
  int memory_digits = 0;    // the widest memory value, "65535"
  int spin_width = 0;       // the memory field's arrows
  int ok_caption = 0;
  int cancel_caption = 0;
};

struct EditorRowPlace {
  EditorRow row;
  Rect label;
  std::vector<Rect> controls;  // left to right, as the row holds them
};

struct EditorLayout {
  int client_width = 0;
  int client_height = 0;
  int row_pitch = 0;
  std::vector<EditorRowPlace> rows;
  Rect ok;
  Rect cancel;
};

// The controls of each row: the type row two buttons, the VM path and hard-disk rows a field
// and its browse button, the memory row a field (its arrows sit inside it), the others one.
EditorLayout LayOutEditor(const EditorMeasures& m, const std::vector<EditorRow>& shown);

}  // namespace kelvane
