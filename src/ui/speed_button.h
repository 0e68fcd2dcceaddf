#pragma once
// A flat button that never takes the keyboard focus: a glyph and a caption, a frame while the
// mouse is over it, and a pressed look while its action runs (BM_SETSTATE). A click sends
// WM_COMMAND (id, BN_CLICKED) to the parent; BM_CLICK does the same. A screen reader finds a
// push button with its caption, a default action that presses it and a description naming
// the key that does the same.
#include <windows.h>

#include <string>

#include "platform/win32/unique_handle.h"
#include "ui/accessible.h"
#include "ui/window_binding.h"

namespace kelvane {

inline constexpr wchar_t kSpeedButtonClass[] = L"KelvaneSpeedButton";
// wParam: the text margin (distance of the glyph from the left edge), in pixels.
inline constexpr UINT kSpeedButtonSetMargin = WM_USER + 1;

class SpeedButton {
 public:
  explicit SpeedButton(FaultReport& faults);
  SpeedButton(const SpeedButton&) = delete;
  SpeedButton& operator=(const SpeedButton&) = delete;

  static bool Register(HINSTANCE instance);
  // Creates the button; it owns `glyph` from here on, whether the creation succeeds or not.
  bool Create(HWND parent, UINT id, const wchar_t* caption, win32::UniqueIcon glyph, int glyph_size,
              HINSTANCE instance);
  HWND handle() const { return window_.get(); }
  // The glyph and the spacing for the window's scaling (after a change of the screen scaling).
  void SetArtwork(win32::UniqueIcon glyph, int glyph_size, int dpi);
  // Pixels between the glyph and the caption, and after the caption, at `dpi`.
  static int CaptionGap(int dpi);
  static int RightPad(int dpi);
  // What a screen reader is told: the default action's name ("Press"), the description and the
  // keyboard shortcut (empty: none).
  void SetAccessibleTexts(std::wstring press, std::wstring description, std::wstring shortcut);

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HWND w);
  void Redraw(HWND w) { ::InvalidateRect(w, nullptr, TRUE); }

  win32::UniqueIcon glyph_;
  int glyph_size_ = 16;
  int dpi_ = 96;
  HFONT font_ = nullptr;  // the parent's
  int margin_ = 11;
  bool hot_ = false;
  bool tracking_press_ = false;
  bool down_ = false;  // the action runs
  std::wstring press_ = L"Press";
  std::wstring description_;
  std::wstring shortcut_;
  AccessibleWindow accessible_;
  BoundWindow<SpeedButton, &SpeedButton::HandleMessage> window_;
};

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
