#pragma once
// Fonts and text sizes of the small dialogs, which are laid out around their texts.
#include <windows.h>

#include <string>

namespace kelvane {

// The dialogs' designed font, Tahoma `pixels` high (the caller owns the handle).
HFONT CreateTahoma(int pixels);

// Width and height of `text` (several lines allowed) in `font`, measured on `control`'s DC.
SIZE MeasureText(HWND control, HFONT font, const std::wstring& text);

}  // namespace kelvane
