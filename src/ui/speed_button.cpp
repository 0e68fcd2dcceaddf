/*
 * Implements a self-drawn flat button. HandleMessage keeps hover, press-tracking and pressed state
 * in flags, and Paint draws the face, edge, glyph and caption from them. A mouse release over the
 * button, or BM_CLICK, becomes a synchronous WM_COMMAND with BN_CLICKED to the parent. The
 * AccessibleWindow answers screen-reader queries through lambdas that read the same text and
 * flags. Register must have succeeded for the class before Create.
 */
#include "ui/speed_button.h"

#include <oleacc.h>

#include <string>

#include "ui/model/access_keys.h"
#include "ui/model/layout.h"

namespace kelvane {
namespace {

// Sent, not posted, so the parent's handler has run when this returns. The control ID given to
// Create becomes the command ID.
void Click(HWND w) {
  ::SendMessageW(::GetParent(w), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(w), BN_CLICKED),
                 reinterpret_cast<LPARAM>(w));
}

}  // namespace

SpeedButton::SpeedButton(FaultReport& faults)
    : accessible_({
          .role = [](long child) -> std::optional<long> {
            // The button has no accessible children: each lambda answers only for CHILDID_SELF.
            if (child != CHILDID_SELF) return std::nullopt;
            return ROLE_SYSTEM_PUSHBUTTON;
          },
          .name = [this](long child) -> std::optional<std::wstring> {
            if (child != CHILDID_SELF) return std::nullopt;
            wchar_t text[128] = {};
            ::GetWindowTextW(window_.get(), text, 128);
            return WithoutAccessKey(text);
          },
          .description = [this](long child) -> std::optional<std::wstring> {
            if (child != CHILDID_SELF) return std::nullopt;
            return description_;
          },
          .default_action = [this](long child) -> std::optional<std::wstring> {
            if (child != CHILDID_SELF) return std::nullopt;
            return press_;
          },
          .keyboard_shortcut = [this](long child) -> std::optional<std::wstring> {
            // An empty shortcut reports none rather than an empty string.
            if (child != CHILDID_SELF || shortcut_.empty()) return std::nullopt;
            return shortcut_;
          },
          // Never focusable: the keys act on the list.
          .state = [this](long child) -> std::optional<long> {
            if (child != CHILDID_SELF) return std::nullopt;
            HWND w = window_.get();
            return (down_ ? STATE_SYSTEM_PRESSED : 0) | (hot_ ? STATE_SYSTEM_HOTTRACKED : 0) |
                   (::IsWindowEnabled(w) ? 0 : STATE_SYSTEM_UNAVAILABLE) |
                   (::IsWindowVisible(w) ? 0 : STATE_SYSTEM_INVISIBLE);
          },
          // Posted: the client's call returns before the action (a dialog, say) runs.
          .do_default_action = [this](long child) {
            if (child != CHILDID_SELF || !::IsWindowEnabled(window_.get())) return false;
            ::PostMessageW(window_.get(), BM_CLICK, 0, 0);
            return true;
          },
      }),
      window_(*this, faults) {}

void SpeedButton::SetAccessibleTexts(std::wstring press, std::wstring description, std::wstring shortcut) {
  press_ = std::move(press);
  description_ = std::move(description);
  shortcut_ = std::move(shortcut);
}

bool SpeedButton::Register(HINSTANCE instance) {
  return BoundWindow<SpeedButton, &SpeedButton::HandleMessage>::Register(
      instance, {.name = kSpeedButtonClass, .style = CS_DBLCLKS});
}

bool SpeedButton::Create(HWND parent, UINT id, const wchar_t* caption, win32::UniqueIcon glyph,
                         int glyph_size, HINSTANCE instance) {
  glyph_ = std::move(glyph);
  glyph_size_ = glyph_size;
  // Created 75 by 25 at the origin; the parent positions it.
  return window_.Create(instance, kSpeedButtonClass,
                        {.title = caption, .style = WS_CHILD | WS_VISIBLE, .width = 75, .height = 25,
                         .parent = parent, .id = id}) != nullptr;
}

int SpeedButton::CaptionGap(int dpi) { return ScaleForDpi(4, dpi); }
int SpeedButton::RightPad(int dpi) { return ScaleForDpi(2, dpi); }

void SpeedButton::SetArtwork(win32::UniqueIcon glyph, int glyph_size, int dpi) {
  glyph_ = std::move(glyph);
  glyph_size_ = glyph_size;
  dpi_ = dpi;
  // Without a window the artwork is only stored, for the first paint.
  if (window_) Redraw(window_.get());
}

void SpeedButton::Paint(HWND w) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(w, &ps);
  RECT rc{};
  ::GetClientRect(w, &rc);
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  // While the mouse button is held, the pressed look follows the pointer. Sliding off the button
  // shows that a release there will not click.
  const bool pressed = down_ || (tracking_press_ && hot_);
  if (pressed) ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
  else if (hot_) ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
  // A pressed face shifts glyph and caption one pixel right and down.
  const int shift = pressed ? 1 : 0;
  int x = margin_ + shift;
  // The glyph is centred vertically: a 16-pixel glyph on a 25-pixel button sits at (25 - 16) / 2 =
  // 4.
  if (glyph_) {
    ::DrawIconEx(dc, x, (rc.bottom - glyph_size_) / 2 + shift, glyph_.get(), glyph_size_, glyph_size_, 0,
                 nullptr, DI_NORMAL);
    x += glyph_size_ + CaptionGap(dpi_);
  }
  wchar_t text[128] = {};
  ::GetWindowTextW(w, text, 128);
  // The stock GUI font serves until WM_SETFONT supplies one. The previous font is selected back
  // before EndPaint.
  HGDIOBJ old = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(::IsWindowEnabled(w) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // The caption runs from after the glyph to RightPad before the right edge, ending in an ellipsis
  // when it does not fit.
  RECT text_rc{x, rc.top + shift, rc.right - RightPad(dpi_), rc.bottom + shift};
  ::DrawTextW(dc, text, -1, &text_rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SelectObject(dc, old);
  ::EndPaint(w, &ps);
}

LRESULT SpeedButton::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (const auto answer = accessible_.Handle(w, msg, wp, lp)) return *answer;
  switch (msg) {
    case WM_PAINT:
      Paint(w);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so the background erase is skipped and the face
      // does not flicker.
      return 1;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      // Only the handle is kept; lParam is the redraw flag.
      if (lp) Redraw(w);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT: {
      // The default handling stores the text first, so the repaint shows the new caption.
      const LRESULT r = ::DefWindowProcW(w, msg, wp, lp);
      Redraw(w);
      return r;
    }
    case kSpeedButtonSetMargin:
      margin_ = static_cast<int>(wp);
      Redraw(w);
      return 0;
    case BM_SETSTATE:
      down_ = wp != 0;
      Redraw(w);
      ::UpdateWindow(w);
      return 0;
    case BM_GETSTATE:
      return down_ ? BST_PUSHED : 0;
    case BM_CLICK:
      Click(w);
      return 0;
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        // The first move after the pointer enters asks for a single WM_MOUSELEAVE; hot_ stays set
        // until it arrives.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, w, 0};
        ::TrackMouseEvent(&track);
        Redraw(w);
      }
      if (tracking_press_) {
        RECT rc{};
        ::GetClientRect(w, &rc);
        // Read as signed shorts, because under capture the pointer can be left of or above the
        // button and give negative coordinates.
        const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        const bool inside = ::PtInRect(&rc, p) != FALSE;
        if (inside != hot_) {
          hot_ = inside;
          Redraw(w);
        }
      }
      return 0;
    case WM_MOUSELEAVE:
      // While a press is tracked, the capture keeps moves coming and they update hot_ instead.
      if (!tracking_press_) {
        hot_ = false;
        Redraw(w);
      }
      return 0;
    case WM_LBUTTONDOWN:
    // A quick second click arrives as a double click because the class has CS_DBLCLKS, and it
    // presses the same way. The mouse is captured, but the focus is never taken.
    case WM_LBUTTONDBLCLK:
      tracking_press_ = true;
      hot_ = true;
      ::SetCapture(w);
      Redraw(w);
      return 0;
    case WM_LBUTTONUP:
      if (tracking_press_) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED. The click fires only when
        // the release happens over the button.
        tracking_press_ = false;
        ::ReleaseCapture();
        Redraw(w);
        if (hot_) Click(w);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window abandons the press without a click.
      tracking_press_ = false;
      Redraw(w);
      return 0;
  }
  return ::DefWindowProcW(w, msg, wp, lp);
}

}  // namespace kelvane
