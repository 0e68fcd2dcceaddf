#pragma once
// The screen scaling and the text size of our windows. Lengths are designed at 96 dots per inch
// (100 %) and scaled with ScaleForDpi; a window keeps the DPI it was laid out for and is laid
// out again when WM_DPICHANGED brings another one. Text follows the user's text size too (the
// message font, which Windows grows independently of the scaling): fonts of a designed size grow
// with it (TextPixels), and layouts take their heights and widths from the measured text.
#include <windows.h>

#include <vector>

#include "ui/model/layout.h"

namespace kelvane {

inline constexpr int kDesignDpi = 96;

// The DPI of `window`'s monitor (GetDpiForWindow where the system has it, Windows 10 1607 and
// later), else the system's.
int WindowDpi(HWND window);

// The system's message font (the one of message boxes) at `dpi`; the caller owns the handle.
HFONT CreateMessageFont(int dpi, bool bold = false);
// The message font's height in pixels at `dpi`.
int MessageFontPixels(int dpi);

// `client` grown by the frame of a window with these styles at `dpi` (AdjustWindowRectExForDpi
// where the system has it, Windows 10 1607 and later; else the system DPI's frame).
void AdjustFrame(RECT& client, DWORD style, DWORD ex_style, int dpi);
// The frame of `window` around a client area of `width` x `height`: the window's size.
Size FramedSize(HWND window, int width, int height, int dpi);

// The desktop's monitors with their work areas and scalings (the primary's first).
std::vector<MonitorArea> DisplayMonitors();
Rect WindowRect(HWND window);

// Places `window` (of the size `size_at` gives at a dpi) over `owner` on the owner's monitor,
// or on the primary work area without an owner; returns the dpi it was sized for. `owner_dpi`
// (0: the monitor's) is the scaling the owner is laid out for, which its WM_DPICHANGED keeps.
int PlaceOver(HWND window, HWND owner, const std::function<Size(int dpi)>& size_at, int owner_dpi = 0);

}  // namespace kelvane
