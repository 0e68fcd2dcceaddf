#include "ui/speed_button.h"

#include <string>

namespace kelvane {
namespace {

struct ButtonState {
  HICON glyph = nullptr;  // owned
  int glyph_size = 16;
  HFONT font = nullptr;   // not owned
  int margin = 11;
  bool hot = false;
  bool tracking_press = false;
  bool down = false;      // the action runs
};

ButtonState* StateOf(HWND w) { return reinterpret_cast<ButtonState*>(::GetWindowLongPtrW(w, 0)); }

void Click(HWND w) {
  ::SendMessageW(::GetParent(w), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(w), BN_CLICKED),
                 reinterpret_cast<LPARAM>(w));
}

void Paint(HWND w, ButtonState& s) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(w, &ps);
  RECT rc{};
  ::GetClientRect(w, &rc);
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  const bool pressed = s.down || (s.tracking_press && s.hot);
  if (pressed) ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
  else if (s.hot) ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
  const int shift = pressed ? 1 : 0;
  int x = s.margin + shift;
  if (s.glyph) {
    ::DrawIconEx(dc, x, (rc.bottom - s.glyph_size) / 2 + shift, s.glyph, s.glyph_size, s.glyph_size,
                 0, nullptr, DI_NORMAL);
    x += s.glyph_size + 4;
  }
  wchar_t text[128] = {};
  ::GetWindowTextW(w, text, 128);
  HGDIOBJ old = ::SelectObject(dc, s.font ? s.font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(::IsWindowEnabled(w) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT text_rc{x, rc.top + shift, rc.right - 2, rc.bottom + shift};
  ::DrawTextW(dc, text, -1, &text_rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SelectObject(dc, old);
  ::EndPaint(w, &ps);
}

LRESULT CALLBACK ButtonProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  ButtonState* s = StateOf(w);
  switch (msg) {
    case WM_NCCREATE: {
      auto* state = new ButtonState;
      ::SetWindowLongPtrW(w, 0, reinterpret_cast<LONG_PTR>(state));
      break;
    }
    case WM_NCDESTROY:
      if (s) {
        if (s->glyph) ::DestroyIcon(s->glyph);
        delete s;
        ::SetWindowLongPtrW(w, 0, 0);
      }
      break;
    case WM_PAINT:
      if (s) Paint(w, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      if (s) s->font = reinterpret_cast<HFONT>(wp);
      if (lp) ::InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_SETTEXT: {
      const LRESULT r = ::DefWindowProcW(w, msg, wp, lp);
      ::InvalidateRect(w, nullptr, TRUE);
      return r;
    }
    case kSpeedButtonSetMargin:
      if (s) s->margin = static_cast<int>(wp);
      ::InvalidateRect(w, nullptr, TRUE);
      return 0;
    case BM_SETIMAGE:
      if (s) {
        if (s->glyph) ::DestroyIcon(s->glyph);
        s->glyph = reinterpret_cast<HICON>(lp);
        s->glyph_size = static_cast<int>(wp);
      }
      ::InvalidateRect(w, nullptr, TRUE);
      return 0;
    case BM_SETSTATE:
      if (s) s->down = wp != 0;
      ::InvalidateRect(w, nullptr, TRUE);
      ::UpdateWindow(w);
      return 0;
    case BM_GETSTATE:
      return s && s->down ? BST_PUSHED : 0;
    case BM_CLICK:
      Click(w);
      return 0;
    case WM_MOUSEMOVE:
      if (s && !s->hot) {
        s->hot = true;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, w, 0};
        ::TrackMouseEvent(&track);
        ::InvalidateRect(w, nullptr, TRUE);
      }
      if (s && s->tracking_press) {
        RECT rc{};
        ::GetClientRect(w, &rc);
        const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        const bool inside = ::PtInRect(&rc, p) != FALSE;
        if (inside != s->hot) s->hot = inside, ::InvalidateRect(w, nullptr, TRUE);
      }
      return 0;
    case WM_MOUSELEAVE:
      if (s && !s->tracking_press) s->hot = false, ::InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (s) s->tracking_press = true, s->hot = true;
      ::SetCapture(w);
      ::InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP:
      if (s && s->tracking_press) {
        s->tracking_press = false;
        ::ReleaseCapture();
        const bool inside = s->hot;
        ::InvalidateRect(w, nullptr, TRUE);
        if (inside) Click(w);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (s) s->tracking_press = false;
      ::InvalidateRect(w, nullptr, TRUE);
      return 0;
  }
  return ::DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

bool RegisterSpeedButton(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &ButtonProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kSpeedButtonClass;
  return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateSpeedButton(HWND parent, UINT id, const wchar_t* caption, HICON glyph, int glyph_size,
                       HINSTANCE instance) {
  HWND w = ::CreateWindowExW(0, kSpeedButtonClass, caption, WS_CHILD | WS_VISIBLE, 0, 0, 75, 25,
                             parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
  if (w && glyph) ::SendMessageW(w, BM_SETIMAGE, static_cast<WPARAM>(glyph_size), reinterpret_cast<LPARAM>(glyph));
  return w;
}

}  // namespace kelvane
