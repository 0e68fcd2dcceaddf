/*
 * Builds a progress dialog with a static message, a smooth progress bar and one default push
 * button, in a window bound to HandleMessage through BoundWindow. Create makes the window and its
 * children at the window's DPI and gives them fonts. The Set* calls feed text and bar values, and
 * Show lays everything out with Arrange before showing it. A long-running caller pumps the queue
 * with HandlePendingMessages and reads the cancel flag, and a change of monitor scaling rebuilds
 * fonts and layout.
 */
#include "ui/progress_form.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "lang/language.h"
#include "ui/dialog_text.h"
#include "ui/dpi.h"
#include "ui/model/layout.h"

namespace kelvane {
namespace {

// Design measurements that S scales to dpi_. With these values the layout closes up: the bar at 32
// is 16 high, a 5-unit gap leads to the button at 53, which is 25 high, and 6 units remain below
// it to the 84-unit client height.
constexpr wchar_t kClass[] = L"TfrmProgress";
constexpr int kClientWidth = 345;
constexpr int kClientHeight = 84;
constexpr int kLabelLeft = 8;
constexpr int kBarTop = 32;
constexpr int kBarHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 53;
constexpr wchar_t kDesignedCaption[] = L"Cancel";

// Reads at most 1023 characters; the zeroed buffer makes a failed read an empty string.
std::wstring TextOf(HWND w) {
  wchar_t buf[1024] = {};
  ::GetWindowTextW(w, buf, 1024);
  return buf;
}

}  // namespace

ProgressForm::ProgressForm(HINSTANCE instance, const Language& language, const Desktop& desktop,
                           FaultReport& faults)
    : instance_(instance), language_(language), desktop_(desktop), window_(*this, faults) {}

ProgressForm::~ProgressForm() { Destroy(); }

// A second call while the window exists does nothing. A failed registration or creation leaves no
// window, so Show, IsVisible and Close then do nothing.
void ProgressForm::Create() {
  if (window_) return;
  const WindowClassInfo window_class{.name = kClass, .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  if (!decltype(window_)::Register(instance_, window_class)) return;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const std::wstring caption = language_.GetLangText(LangSection::Progress, {"Caption"}, "Progress information");
  HWND window = window_.Create(instance_, kClass,
                               {.ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, .title = caption.c_str(),
                                .style = style, .width = kClientWidth, .height = kClientHeight});
  if (!window) return;
  // The window's DPI is known only once it exists, so it is created at the unscaled design size
  // and then resized so its client area is the scaled one.
  dpi_ = WindowDpi(window);
  const Size size = FramedSize(window, S(kClientWidth), S(kClientHeight), dpi_);
  ::SetWindowPos(window, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The label's size here is provisional; Arrange measures its text and moves it.
  label_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, S(kLabelLeft),
                             S(8), 10, 16, window, nullptr, instance_, nullptr);
  bar_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, S(kLabelLeft), S(kBarTop),
                           S(329), S(kBarHeight), window, nullptr, instance_, nullptr);
  ::SendMessageW(bar_, PBM_SETSTEP, 1, 0);
  // IDOK makes a click the same WM_COMMAND as Enter. The button starts centred in the design
  // width, (345 - 75) / 2 = 135, until Arrange reworks it for its caption.
  button_ = ::CreateWindowExW(0, WC_BUTTONW, kDesignedCaption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              S(kClientWidth - kButtonWidth) / 2, S(kButtonTop), S(kButtonWidth), S(kButtonHeight),
                              window, reinterpret_cast<HMENU>(IDOK), instance_, nullptr);
  ApplyFonts();
}

int ProgressForm::S(int design) const { return ScaleForDpi(design, dpi_); }

// Sizes 13 for the message and 11 for the button, at the current dpi_. The controls get the new
// fonts before these replace the members, so the previous fonts are let go only after the controls
// have switched.
void ProgressForm::ApplyFonts() {
  win32::UniqueGdiObject dialog_font(CreateDialogFont(11, dpi_));
  win32::UniqueGdiObject message_font(CreateDialogFont(13, dpi_));
  ::SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(message_font.get()), FALSE);
  ::SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(dialog_font.get()), FALSE);
  dialog_font_ = std::move(dialog_font);
  message_font_ = std::move(message_font);
}

void ProgressForm::SetMessage(const std::wstring& text) { ::SetWindowTextW(label_, text.c_str()); }
void ProgressForm::SetButtonCaption(const std::wstring& caption) { ::SetWindowTextW(button_, caption.c_str()); }
void ProgressForm::SetMaximum(int maximum) { ::SendMessageW(bar_, PBM_SETRANGE32, 0, maximum); }
void ProgressForm::SetPosition(int position) { ::SendMessageW(bar_, PBM_SETPOS, position, 0); }

// Arranging first makes the window appear at its final size and place. Focus on the button lets
// Enter and Space press it.
void ProgressForm::Show() {
  HWND window = window_.get();
  if (!window) return;
  Arrange();
  ::ShowWindow(window, SW_SHOW);
  ::SetFocus(button_);
  ::InvalidateRect(window, nullptr, TRUE);
}

void ProgressForm::Arrange() {
  HWND window = window_.get();
  // The message sized to its text, with equal margins on both sides; the bar below it and the
  // button below the bar, as high as their fonts need (the designed places at least).
  const SIZE label = MeasureText(label_, static_cast<HFONT>(message_font_.get()), TextOf(label_));
  ::MoveWindow(label_, S(kLabelLeft), S(8), label.cx, label.cy, FALSE);
  HFONT font = static_cast<HFONT>(dialog_font_.get());
  // The bar keeps its designed top unless the message needs more, with 8 above and 8 below it. In
  // design units, a 16-high message gives max(32, 8 + 16 + 8) = 32; a 32-high one gives 48 and
  // moves everything below down by 16.
  const int bar_top = std::max(S(kBarTop), S(8) + static_cast<int>(label.cy) + S(8));
  const int button_top = bar_top + S(kBarHeight) + S(kButtonTop - kBarTop - kBarHeight);
  // At least the designed height, or the font's line height plus 8.
  const int button_height = std::max(S(kButtonHeight), LineHeight(button_, font) + S(8));
  const int client_height = button_top + button_height + S(kClientHeight - kButtonTop - kButtonHeight);
  // With a zero client size this is what the frame adds in each direction, used below to convert
  // between outer and client sizes.
  const Size frame = FramedSize(window, 0, 0, dpi_);
  RECT frame_rect{};
  ::GetWindowRect(window, &frame_rect);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  // The left border's thickness: the client origin's screen x minus the window's outer left edge.
  const int border_left = origin.x - frame_rect.left;
  const int caption = MeasureText(button_, font, TextOf(button_)).cx;
  // Never narrower than the button with room around its caption.
  const int width = std::max(ProgressWindowWidth(border_left, 0, S(kLabelLeft), label.cx),
                             frame.width + caption + S(16) + 2 * S(kLabelLeft));
  const int height = client_height + frame.height;
  // The bar spans the client width minus the 8-unit margin on each side.
  const int client_width = width - frame.width;
  ::MoveWindow(bar_, S(kLabelLeft), bar_top, client_width - 2 * S(kLabelLeft), S(kBarHeight), FALSE);
  // The button grows by its caption's growth over the designed "Cancel", staying centred.
  ButtonBox box = WidenButton({(client_width - S(kButtonWidth)) / 2, S(kButtonWidth)},
                              MeasureText(button_, font, kDesignedCaption).cx, caption);
  // If widening leaves the button narrower than its caption plus 16, it is recentred at exactly
  // that width.
  if (box.width < caption + S(16)) box = {(client_width - caption - S(16)) / 2, caption + S(16)};
  ::MoveWindow(button_, box.left, button_top, box.width, button_height, FALSE);
  // Centred on the work area (the main window is usually hidden during these waits).
  const Rect area = desktop_.WorkArea();
  ::SetWindowPos(window, HWND_TOP, area.left + (area.width() - width) / 2,
                 area.top + (area.height() - height) / 2, width, height, 0);
}

// Drains the queue without blocking, for a caller busy in a long loop. WM_QUIT is posted again and
// the pump stops, so the program's own loop still ends with the same exit code. A message taken by
// the dialog-key handling is not dispatched.
void ProgressForm::HandlePendingMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (window_ && dialog_keys_.Translate(window_.get(), msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool ProgressForm::IsVisible() const { return window_ && ::IsWindowVisible(window_.get()); }
void ProgressForm::Close() {
  // Only hides the window: the window and its controls stay for another Show, and the cancel flag
  // is left unchanged.
  if (window_) ::ShowWindow(window_.get(), SW_HIDE);
}

// Destroying the parent also destroys its children, so only their handles need clearing. A
// repeated call just clears them again.
void ProgressForm::Destroy() {
  label_ = bar_ = button_ = nullptr;
  window_.Destroy();
}

LRESULT ProgressForm::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (const auto answer = dialog_keys_.Handle(w, msg, wp, lp)) return *answer;
  switch (msg) {
    case WM_COMMAND:
      // The button, Enter (IDOK) and Esc (IDCANCEL) all act as the button.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        flags_.ProgressCancelled = true;
        ::ShowWindow(w, SW_HIDE);
        return 0;
      }
      break;
    case WM_PAINT: {
      // The panel's lowered bevel around the whole client area.
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(w, &ps);
      RECT rc{};
      ::GetClientRect(w, &rc);
      ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
      ::EndPaint(w, &ps);
      return 0;
    }
    case WM_CLOSE:
      ::ShowWindow(w, SW_HIDE);  // hidden, not cancelled
      return 0;
    case WM_DPICHANGED: {
      // Another monitor's scaling: the client height, fonts and layout follow.
      dpi_ = HIWORD(wp);
      const Size size = FramedSize(w, S(kClientWidth), S(kClientHeight), dpi_);
      ::SetWindowPos(w, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyFonts();
      Arrange();
      ::InvalidateRect(w, nullptr, TRUE);
      return 0;
    }
  }
  return ::DefWindowProcW(w, msg, wp, lp);
}

}  // namespace kelvane
