#pragma once
// A flat button that never takes the keyboard focus: a glyph and a caption, a frame while the
// mouse is over it, and a pressed look while its action runs (BM_SETSTATE). A click sends
// WM_COMMAND (id, BN_CLICKED) to the parent; BM_CLICK does the same.
#include <windows.h>

namespace kelvane {

inline constexpr wchar_t kSpeedButtonClass[] = L"KelvaneSpeedButton";
// wParam: the text margin (distance of the glyph from the left edge), in pixels.
inline constexpr UINT kSpeedButtonSetMargin = WM_USER + 1;

bool RegisterSpeedButton(HINSTANCE instance);
HWND CreateSpeedButton(HWND parent, UINT id, const wchar_t* caption, HICON glyph, int glyph_size,
                       HINSTANCE instance);

// Shows the button pressed for the lifetime of the object.
class ButtonPressed {
 public:
  explicit ButtonPressed(HWND button) : button_(button) { ::SendMessageW(button_, BM_SETSTATE, TRUE, 0); }
  ~ButtonPressed() {
    if (::IsWindow(button_)) ::SendMessageW(button_, BM_SETSTATE, FALSE, 0);
  }
  ButtonPressed(const ButtonPressed&) = delete;
  ButtonPressed& operator=(const ButtonPressed&) = delete;

 private:
  HWND button_;
};

}  // namespace kelvane
