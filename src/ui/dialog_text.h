#pragma once
// Fonts and text sizes of the small dialogs, which are laid out around their texts.
#include <windows.h>

#include <string>

namespace kelvane {

// The dialogs' designed font, Tahoma `pixels` high (the caller owns the handle).
HFONT CreateTahoma(int pixels);
// Tahoma designed `designed` pixels high at 100 %, at `dpi` and the user's text size.
HFONT CreateDialogFont(int designed, int dpi);

// Width and height of `text` (several lines allowed) in `font`, measured on `control`'s DC.
SIZE MeasureText(HWND control, HFONT font, const std::wstring& text);
// The height of one line of `font`, as its text shows (tmHeight).
int LineHeight(HWND control, HFONT font);

}  // namespace kelvane
