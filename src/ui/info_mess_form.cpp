/*
 * Shows a modal information box with the system's information icon, a message, a check box and OK,
 * centred on a given window. ShowModal creates the window and controls, scales them for the
 * owner's DPI, lays them out, disables the owner and runs its own loop until HandleMessage sets
 * done_. It then reads the check box, re-enables the owner, destroys the window and returns
 * whether the box was ticked. request_ and the control handles are set only while ShowModal runs,
 * and WM_DPICHANGED uses them to rescale and lay out again.
 */
#include "ui/info_mess_form.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>

#include "ui/dialog_text.h"
#include "ui/dpi.h"
#include "ui/modal_loop.h"
#include "ui/model/access_keys.h"
#include "ui/model/layout.h"

namespace kelvane {
namespace {

constexpr wchar_t kClass[] = L"TfrmInfoMess";
constexpr int kClientWidth = 340;
constexpr int kClientHeight = 110;
constexpr int kImageLeft = 8;
constexpr int kImageTop = 8;
constexpr int kLabelLeft = 56;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// Design units: OK sits 110 - 25 - 8 = 77 from the top, which leaves an 8-unit margin below it.
constexpr int kButtonTop = kClientHeight - kButtonHeight - 8;
constexpr int kCheckId = 100;

// GetWindowTextW copies at most 511 characters into the buffer, so a longer caption comes back cut
// short.
std::wstring WindowTextOf(HWND w) {
  wchar_t text[512] = {};
  ::GetWindowTextW(w, text, 512);
  return text;
}

}  // namespace

InfoMessForm::InfoMessForm(HINSTANCE instance, const Desktop& desktop, FaultReport& faults)
    : instance_(instance), desktop_(desktop), window_(*this, faults) {}

int InfoMessForm::S(int design) const { return ScaleForDpi(design, dpi_); }

// The new font and icon are given to the controls before font_ and icon_ take them over, so the
// old ones are released only after no control uses them.
void InfoMessForm::ApplyScaling(HWND image) {
  win32::UniqueGdiObject font(CreateDialogFont(11, dpi_));
  for (HWND c : {label_, ok_, check_}) ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  font_ = std::move(font);
  // The system's information icon drawn for the scaling, not stretched.
  const int size = S(32);
  win32::UniqueIcon icon(static_cast<HICON>(::LoadImageW(nullptr, IDI_INFORMATION, IMAGE_ICON, size, size, 0)));
  ::MoveWindow(image, S(kImageLeft), S(kImageTop), size, size, FALSE);
  ::SendMessageW(image, STM_SETICON,
                 reinterpret_cast<WPARAM>(icon ? icon.get() : ::LoadIconW(nullptr, IDI_INFORMATION)), 0);
  icon_ = std::move(icon);
}

void InfoMessForm::LayOut(const InfoRequest& request) {
  HFONT font = static_cast<HFONT>(font_.get());
  // The message sized to its text.
  const SIZE text = MeasureText(label_, font, request.message);
  ::MoveWindow(label_, S(kLabelLeft), S(kImageTop), text.cx, text.cy, FALSE);
  // OK and the check box as large as their captions need, the designed sizes at least.
  const int line = LineHeight(label_, font);
  // If S gives the design values, a caption 80 wide gives max(75, 80 + 16) = 96, while a short
  // caption keeps 75.
  const int button_width = std::max(S(kButtonWidth), static_cast<int>(MeasureText(ok_, font, request.ok_caption).cx) + S(16));
  const int button_height = std::max(S(kButtonHeight), line + S(8));
  const int check_width = static_cast<int>(MeasureText(check_, font, WindowTextOf(check_)).cx) + S(24);
  const int check_height = std::max(S(17), line + S(4));
  const int bottom_margin = S(kClientHeight - kButtonTop - kButtonHeight);

  const Size frame = FramedSize(window_.get(), 0, 0, dpi_);
  InfoLayoutInput in;
  in.image_left = S(kImageLeft);
  in.image_top = S(kImageTop);
  in.label_left = S(kLabelLeft);
  // Wide enough for the message, and for the check box beside OK.
  in.label_width = std::max(static_cast<int>(text.cx),
                            in.image_left + check_width + S(4) + button_width - in.label_left);
  in.label_height = text.cy;
  in.button_width = button_width;
  // The layout keeps OK's distance to the bottom edge.
  in.window_height = S(kClientHeight) + frame.height;
  in.button_top = S(kClientHeight) - button_height - bottom_margin;
  const InfoLayout layout = LayOutInfoDialog(in);
  const int width = layout.client_width + frame.width;
  const int height = layout.window_height;
  // This is taken from the height the layout chose, so OK keeps bottom_margin to the bottom edge
  // whatever that height is.
  const int button_top = height - frame.height - bottom_margin - button_height;
  ::MoveWindow(ok_, layout.button_left, button_top, button_width, button_height, FALSE);
  ::MoveWindow(check_, S(kImageLeft), button_top + (button_height - check_height) / 2,
               layout.button_left - S(kImageLeft) - S(4), check_height, FALSE);

  // Centred on the editor or the main window, inside that window's monitor's work area.
  HWND centre_on = reinterpret_cast<HWND>(request.centre_on);
  // The window to centre on may have been destroyed by now; in that case the box is centred in the
  // desktop's work area.
  if (centre_on && ::IsWindow(centre_on)) {
    PlaceOver(window_.get(), centre_on, [&](int) { return Size{width, height}; });
  } else {
    const Rect area = desktop_.WorkArea();
    const Point p = CentreOn(area, width, height, area);
    ::SetWindowPos(window_.get(), nullptr, p.x, p.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// With the user's snap-to-default-button setting on, the pointer moves to the centre of OK each
// time the box is activated.
void InfoMessForm::OnActivate() {
  ::InvalidateRect(window_.get(), nullptr, TRUE);
  ::PlaySoundW(L"SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC);
  BOOL snap = FALSE;
  if (::SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0) && snap) {
    RECT rc{};
    ::GetWindowRect(ok_, &rc);
    ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }
}

bool InfoMessForm::ShowModal(const InfoRequest& request) {
  HWND owner = reinterpret_cast<HWND>(request.centre_on);
  const WindowClassInfo window_class{.name = kClass, .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  // A call while the box already exists, or a failed class registration, shows nothing and returns
  // the caller's check state unchanged; a failed creation below does the same.
  if (window_ || !decltype(window_)::Register(instance_, window_class)) return request.checked;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  // Created at the owner's top left with design sizes; LayOut moves and sizes it once the scaling
  // is known.
  const Rect over = owner ? WindowRect(owner) : Rect{};
  HWND window = window_.Create(instance_, kClass,
                               {.ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                                .title = request.caption.c_str(), .style = style, .x = over.left, .y = over.top,
                                .width = kClientWidth, .height = kClientHeight, .parent = owner});
  if (!window) return request.checked;
  // The owner's DPI is used, so the box matches the monitor it will be centred on.
  dpi_ = WindowDpi(owner ? owner : window);
  image_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, kImageLeft,
                             kImageTop, 32, 32, window, nullptr, instance_, nullptr);
  label_ = ::CreateWindowExW(0, L"STATIC", request.message.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP,
                             kLabelLeft, kImageTop, 10, 10, window, nullptr, instance_, nullptr);
  // The check box first: it shows left of OK, and Tab takes them in that order.
  // Alt and its letter tick or untick it.
  const std::wstring check_caption = WithAccessKeys({request.check_caption}).front();
  check_ = ::CreateWindowExW(0, WC_BUTTONW, check_caption.c_str(),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, kImageLeft, kButtonTop, 200, 17,
                             window, reinterpret_cast<HMENU>(kCheckId), instance_, nullptr);
  ok_ = ::CreateWindowExW(0, WC_BUTTONW, request.ok_caption.c_str(),
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kButtonTop, kButtonWidth,
                          kButtonHeight, window, reinterpret_cast<HMENU>(IDOK), instance_, nullptr);
  // This must come before LayOut, which measures the texts with the font set here.
  ApplyScaling(image_);
  ::SendMessageW(check_, BM_SETCHECK, request.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  request_ = &request;
  LayOut(request);

  // Modal: the owner is disabled while the dialog runs its own loop.
  const bool owner_enabled = owner && ::IsWindowEnabled(owner);
  if (owner_enabled) ::EnableWindow(owner, FALSE);
  done_ = false;
  ::ShowWindow(window, SW_SHOW);
  ::SetFocus(ok_);
  RunModalLoop(done_, [this, window](MSG& msg) { return dialog_keys_.Translate(window, msg); });
  const bool checked = ::SendMessageW(check_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // The owner is enabled before the box is destroyed so that activation can go back to it.
  if (owner_enabled) ::EnableWindow(owner, TRUE);
  // With ok_ and request_ cleared, a WM_ACTIVATE or WM_DPICHANGED arriving during destruction does
  // nothing.
  label_ = ok_ = check_ = image_ = nullptr;
  request_ = nullptr;
  window_.Destroy();
  if (owner) ::SetActiveWindow(owner);
  return checked;
}

LRESULT InfoMessForm::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // OK is both the default and the cancel button.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        done_ = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      done_ = true;
      return 0;
    case WM_DPICHANGED:
      // Another monitor's scaling: fonts, icon and layout follow.
      dpi_ = HIWORD(wp);
      if (request_) {
        ApplyScaling(image_);
        LayOut(*request_);
        ::InvalidateRect(w, nullptr, TRUE);
      }
      return 0;
    case WM_ACTIVATE:
      // Not while the dialog is still being built (its controls do not exist yet).
      if (LOWORD(wp) != WA_INACTIVE && ok_) OnActivate();
      break;
  }
  if (const auto answer = dialog_keys_.Handle(w, msg, wp, lp)) return *answer;
  return ::DefWindowProcW(w, msg, wp, lp);
}

}  // namespace kelvane
