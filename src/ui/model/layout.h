#pragma once
// Sizes and positions that the windows compute: the list's column shares, the button column,
// and the placement of message boxes and the small dialogs.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/geometry.h"

namespace kelvane {

// A length designed at 96 dots per inch (100 %), at `dpi`: rounded to the nearest pixel.
int ScaleForDpi(int design, int dpi);

// The height of a font designed `designed` pixels high at 100 %, shown at `dpi` while the user's
// message font is `message_pixels` high at that dpi. Windows makes text bigger by growing the
// message font (12 pixels at 100 % text size and 96 dpi), independently of the scaling; our
// designed fonts grow by the same share, and never shrink below their scaled design.
int TextPixels(int designed, int dpi, int message_pixels);

// A side button of the main window: the glyph `margin` pixels from its left edge, the caption
// `gap` pixels after the glyph and at least `right_pad` pixels before the right edge.
struct SideButtonSpace {
  int margin = 11;
  int glyph = 16;
  int gap = 4;
  int right_pad = 4;
};
// The side buttons' width: the language document's width (at the screen's scaling) unless the
// widest caption needs more room beside its glyph; a caption is never cut.
int SideButtonWidth(int document_width, const SideButtonSpace& space, int widest_caption);

// A column of the list as the resize handling sees it.
struct ColumnBox {
  int tag = 0;
  int width = 0;
  int minimum = 0;  // 0: none
  int maximum = 0;  // 0: none
};

// The new widths after a resize: the columns with tags 1 to 4 share the free space of
// `client_width` equally (rounded per column, within their minimum and maximum); the others
// keep their widths.
std::vector<int> ShareColumns(const std::vector<ColumnBox>& columns, int client_width);

// Tops of Add, Edit, Delete and Options between Start's top and Exit's top.
std::vector<int> MiddleButtonTops(int start_top, int exit_top);

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A window of `width` x `height` centred on `owner` (halves truncated toward zero), then kept
// inside `work_area` (the left and top edges win).
Point CentreOn(const Rect& owner, int width, int height, const Rect& work_area);

// One monitor of the desktop: its whole area, its work area (without the taskbar) and its
// scaling.
struct MonitorArea {
  Rect bounds;
  Rect work;
  int dpi = 96;
};

// The monitor a window at `window` belongs to, as Windows decides it: the one holding the
// largest part of it, else the nearest one (the first on a tie). `monitors` is not empty.
std::size_t MonitorOf(const Rect& window, const std::vector<MonitorArea>& monitors);

struct Size {
  int width = 0;
  int height = 0;
};
struct Placement {
  Rect window;
  int dpi = 96;
  friend bool operator==(const Placement&, const Placement&) = default;
};
// A window opened over `owner`: laid out for the scaling of the owner's monitor (`size_at`
// gives its size at a dpi), centred on the owner and kept inside that monitor's work area.
Placement PlaceOverOwner(const Rect& owner, const std::vector<MonitorArea>& monitors,
                         const std::function<Size(int dpi)>& size_at);

// The information dialog: designed image at (8, 8), message label at `label_left`.
struct InfoLayoutInput {
  int image_left = 8;
  int image_top = 8;
  int label_left = 56;
  int label_width = 0;
  int label_height = 0;
  int button_width = 75;
  int window_height = 0;  // the window as designed
  int button_top = 0;     // the OK button's designed top (client coordinates)
};
struct InfoLayout {
  int client_width = 0;
  int button_left = 0;
  int window_height = 0;
};
InfoLayout LayOutInfoDialog(const InfoLayoutInput& in);

// The progress dialog: the width that gives the message equal margins, and the button's
// widening for its caption.
int ProgressWindowWidth(int border_left, int panel_left, int label_left, int label_width);
struct ButtonBox {
  int left = 0;
  int width = 0;
  friend bool operator==(const ButtonBox&, const ButtonBox&) = default;
};
ButtonBox WidenButton(ButtonBox button, int designed_caption_width, int new_caption_width);

}  // namespace kelvane
