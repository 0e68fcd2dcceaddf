/*
 * Gives a dialog run from the program's own message loop the dialog manager's keyboard behaviour.
 * Translate runs on each message, turning Enter into a click of the focused push button or of the
 * OK button and redrawing which button is the default. Handle covers the dialog's activation,
 * focus and WM_NEXTDLGCTL messages. focus_ keeps the last focused child so that focus returns to
 * it when the dialog is activated again.
 */
#include "ui/dialog_keys.h"

namespace kelvane {
namespace {

bool IsPushButton(HWND w) {
  if (!w) return false;
  const LRESULT code = ::SendMessageW(w, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool Usable(HWND dialog, HWND control) {
  return control && ::IsWindow(control) && ::IsChild(dialog, control) && ::IsWindowVisible(control) &&
         ::IsWindowEnabled(control);
}

void Press(HWND dialog, HWND button) {
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Focus as the dialog manager gives it: an edit's whole text selected.
void FocusControl(HWND control) {
  ::SetFocus(control);
  if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace

void DialogKeys::Remember(HWND dialog) {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(dialog, focus)) focus_ = focus;
}

void DialogKeys::Restore(HWND dialog) {
  // A remembered control that has since been hidden, disabled or destroyed is passed over for the
  // tab item GetNextDlgTabItem finds with no starting control.
  HWND target = Usable(dialog, focus_) ? focus_ : ::GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) ::SetFocus(target);
}

void DialogKeys::ShowDefault(HWND dialog) {
  HWND focus = ::GetFocus();
  // drawn_for_ lets the children be walked only when the focus has changed since the last drawing.
  if (focus == drawn_for_) return;
  drawn_for_ = focus;
  const bool on_button = ::IsChild(dialog, focus) && IsPushButton(focus);
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    const LRESULT code = ::SendMessageW(c, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    // Example: when focus moves to Cancel, Cancel becomes the default and OK loses the style; when
    // focus is back on an edit, OK is the default again.
    const bool wanted = on_button ? c == focus : ::GetDlgCtrlID(c) == ok_;
    if (wanted != ((code & DLGC_DEFPUSHBUTTON) != 0)) {
      ::SendMessageW(c, BM_SETSTYLE, wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
}

bool DialogKeys::Translate(HWND dialog, MSG& msg) {
  if (!dialog) return false;
  // The focus of the last message: a dialog that is disabled (for a message box or an open
  // dialog) loses its focus before it hears of it.
  Remember(dialog);
  const bool ours = msg.hwnd == dialog || ::IsChild(dialog, msg.hwnd);
  // GetKeyState is negative while Alt is held, so Alt+Enter is left to IsDialogMessage.
  if (ours && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && ::GetKeyState(VK_MENU) >= 0) {
    HWND focus = ::GetFocus();
    const LRESULT code = focus ? ::SendMessageW(focus, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&msg)) : 0;
    // A dropped-down list takes its Enter itself.
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        Press(dialog, focus);
      } else if (HWND ok = ::GetDlgItem(dialog, ok_); ok && ::IsWindowEnabled(ok)) {
        Press(dialog, ok);
      }
      // Enter is consumed even when OK is disabled, so nothing else acts on it.
      return true;
    }
  }
  const bool used = ::IsDialogMessageW(dialog, &msg) != FALSE;
  // The command handled by IsDialogMessage may have destroyed the dialog.
  if (::IsWindow(dialog)) ShowDefault(dialog);
  return used;
}

std::optional<LRESULT> DialogKeys::Handle(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        Remember(dialog);
        return std::nullopt;
      }
      // Not DefWindowProc: it would give the focus to the dialog frame.
      Restore(dialog);
      return 0;
    case WM_SETFOCUS:
      Restore(dialog);
      return 0;
    case WM_NEXTDLGCTL: {
      // A nonzero lp means wp is the control itself; otherwise a nonzero wp means the previous tab
      // item and zero the next.
      HWND target = lp ? reinterpret_cast<HWND>(wp)
                       : ::GetNextDlgTabItem(dialog, ::GetFocus(), wp != 0 ? TRUE : FALSE);
      if (target) FocusControl(target);
      ShowDefault(dialog);
      return 0;
    }
    case DM_GETDEFID:
      // The OK id in the low word, with DC_HASDEFID in the high word.
      return MAKELRESULT(ok_, DC_HASDEFID);
  }
  return std::nullopt;
}

}  // namespace kelvane
