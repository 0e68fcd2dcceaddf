#pragma once
// The screen scaling of our windows. Lengths are designed at 96 dots per inch (100 %) and
// scaled with ScaleForDpi; a window keeps the DPI it was laid out for and is laid out again when
// WM_DPICHANGED brings another one.
#include <windows.h>

#include "ui/model/layout.h"

namespace kelvane {

inline constexpr int kDesignDpi = 96;

// The DPI of `window`'s monitor (GetDpiForWindow where the system has it, Windows 10 1607 and
// later), else the system's.
int WindowDpi(HWND window);

// The system's message font (the one of message boxes) at `dpi`; the caller owns the handle.
HFONT CreateMessageFont(int dpi, bool bold = false);

}  // namespace kelvane
