/*
 * Pure geometry for the main window and its dialogs: scaling designed lengths and fonts to a dpi,
 * sharing free width among flexible list columns, spacing the middle buttons, and placing a window
 * over its owner. PlaceOverOwner chains MonitorOf, the caller's size_at callback and CentreOn. The
 * window is therefore sized for the owner's monitor before it is centred and kept inside that
 * monitor's work area. No function keeps state; each result depends only on its arguments.
 */
#include "ui/model/layout.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// Tags 1 to 4 are the columns that share free space in ShareColumns; every other tag keeps its
// width.
bool Flexible(int tag) { return tag >= 1 && tag <= 4; }

// Centres a span of `extent` on the owner's span along one axis, then shifts it to fit between
// area_start and area_end. The start-edge check comes first, so a span wider than the area starts
// at area_start. Example: owner 100 wide at 100, extent 100, area 0 to 220: start 150, and 250 >
// 220 moves it to 120.
int Place(int owner_start, int owner_extent, int extent, int area_start, int area_end) {
  // Integer division truncates toward zero: a window 5 wider than its owner gives (−5)/2 = −2, not
  // −3.
  int start = owner_start + (owner_extent - extent) / 2;
  if (start < area_start) start = area_start;
  else if (start + extent > area_end) start = area_end - extent;
  return start;
}

}  // namespace

int ScaleForDpi(int design, int dpi) {
  const long long scaled = static_cast<long long>(design) * dpi;
  // Adding 48 (half of 96) before dividing rounds to the nearest pixel, and the mirrored branch
  // does the same for negatives because C++ division truncates. Example: 75 at 144 dpi is 10800,
  // and (10800 + 48) / 96 = 113. The product is taken in long long so that design times dpi cannot
  // overflow int.
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

int TextPixels(int designed, int dpi, int message_pixels) {
  // The message font's share over its 12 pixels at 100 % applies at every dpi alike.
  const int grown = static_cast<int>(std::lround(designed * static_cast<double>(message_pixels) / 12.0));
  return std::max(ScaleForDpi(designed, dpi), grown);
}

int SideButtonWidth(int document_width, const SideButtonSpace& space, int widest_caption) {
  // With the default spacing, a widest caption of 60 needs 11 + 16 + 4 + 60 + 4 = 95. A document
  // width of 90 becomes 95; one of 100 stays 100.
  return std::max(document_width, space.margin + space.glyph + space.gap + widest_caption + space.right_pad);
}

std::vector<int> ShareColumns(const std::vector<ColumnBox>& columns, int client_width) {
  std::vector<int> widths;
  int used = 0;
  int flexible = 0;
  for (const ColumnBox& c : columns) {
    widths.push_back(c.width);
    used += c.width;
    if (Flexible(c.tag)) ++flexible;
  }
  // With no flexible column, every width is returned unchanged.
  if (flexible == 0) return widths;
  // The free space is the client width minus the current total of all columns, less one pixel,
  // split equally and rounded. It can be negative, which shrinks the flexible columns. Example:
  // client 500, columns 22, 100 and 100 with two flexible: (500 − 222 − 1) / 2 = 138.5, rounded to
  // 139.
  const int share = static_cast<int>(std::lround(static_cast<double>(client_width - used - 1) / flexible));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!Flexible(columns[i].tag)) continue;
    int w = columns[i].width + share;
    if (columns[i].maximum > 0) w = std::min(w, columns[i].maximum);
    // The minimum is applied after the maximum, so the minimum wins when the two conflict.
    w = std::max(w, columns[i].minimum);
    widths[i] = w;
  }
  return widths;
}

std::vector<int> MiddleButtonTops(int start_top, int exit_top) {
  // The gap is split into fifths, giving four tops strictly between the two buttons. Example:
  // start 10 and exit 110 give d = 20 and tops 30, 50, 70, 90.
  const double d = (exit_top - start_top) * 0.2;
  std::vector<int> tops;
  for (int k = 1; k <= 4; ++k) tops.push_back(static_cast<int>(std::lround(start_top + k * d)));
  return tops;
}

Point CentreOn(const Rect& owner, int width, int height, const Rect& work_area) {
  return {Place(owner.left, owner.width(), width, work_area.left, work_area.right),
          Place(owner.top, owner.height(), height, work_area.top, work_area.bottom)};
}

namespace {

// Area of the intersection, or 0 when the rectangles only touch or do not meet.
long long Overlap(const Rect& a, const Rect& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles (0 when they touch or overlap).
long long Distance(const Rect& a, const Rect& b) {
  // The horizontal gap is positive only when one rectangle lies wholly to one side of the other.
  // Example: a.right 100 and b.left 130 give 30.
  const long long dx = std::max({0, b.left - a.right, a.left - b.right});
  const long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

std::size_t MonitorOf(const Rect& window, const std::vector<MonitorArea>& monitors) {
  std::size_t best = 0;
  long long best_overlap = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long overlap = Overlap(window, monitors[i].bounds);
    // Only a strictly larger overlap replaces `best`, so on equal overlaps the earlier monitor
    // stays.
    if (overlap > best_overlap) best = i, best_overlap = overlap;
  }
  if (best_overlap > 0) return best;
  // No monitor overlaps the window: the nearest by squared distance wins, starting from monitor 0
  // and again keeping the earlier one on a tie.
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    if (Distance(window, monitors[i].bounds) < Distance(window, monitors[best].bounds)) best = i;
  }
  return best;
}

Placement PlaceOverOwner(const Rect& owner, const std::vector<MonitorArea>& monitors,
                         const std::function<Size(int dpi)>& size_at) {
  // The result of MonitorOf is used as an index directly, so `monitors` must not be empty.
  const MonitorArea& monitor = monitors[MonitorOf(owner, monitors)];
  // The size is asked for at the chosen monitor's dpi before centring, so the clamp uses the
  // scaled size.
  const Size size = size_at(monitor.dpi);
  const Point at = CentreOn(owner, size.width, size.height, monitor.work);
  return {{at.x, at.y, at.x + size.width, at.y + size.height}, monitor.dpi};
}

InfoLayout LayOutInfoDialog(const InfoLayoutInput& in) {
  InfoLayout out;
  // The right margin is one and a half times the image's left margin. Example with the defaults
  // and a 200-wide label: 12 + 56 + 200 = 268.
  out.client_width =
      static_cast<int>(std::lround(in.image_left * 1.5)) + in.label_left + in.label_width;
  // The button's right edge lines up with the label's right edge.
  out.button_left = in.label_left + in.label_width - in.button_width;
  // The designed distance from the button's top to the window's bottom is kept below the label.
  // Example: 3 × 8 + 40 + (150 − 100) = 114.
  out.window_height = 3 * in.image_top + in.label_height + (in.window_height - in.button_top);
  return out;
}

int ProgressWindowWidth(int border_left, int panel_left, int label_left, int label_width) {
  // Gives equal margins on both sides. Example: border 4, panel 6, label 10 and width 300 give 2 ×
  // 20 + 300 = 340.
  return 2 * (border_left + panel_left + label_left) + label_width;
}

ButtonBox WidenButton(ButtonBox button, int designed_caption_width, int new_caption_width) {
  const int growth = new_caption_width - designed_caption_width;
  // The button moves left by half its growth, truncated, so it stays about centred. Example: left
  // 100, width 75, captions 50 to 61: growth 11 gives left 95, width 86. A shorter caption shrinks
  // it the same way.
  return {button.left - growth / 2, button.width + growth};
}

}  // namespace kelvane
