#pragma once
// What Windows' own dialogs do for the keyboard, for our dialog windows (classes of ours whose
// loops call IsDialogMessage):
// - the control that had the focus gets it back when the dialog is activated again (after a
//   message box, an open-file dialog, the information dialog or another program's window),
//   instead of the dialog frame, where keys go nowhere;
// - Enter presses the push button that has the focus and the dialog's OK elsewhere, and that
//   button is drawn as the default;
// - WM_NEXTDLGCTL moves the focus (the dialog manager sends it for Tab and for access keys).
#include <windows.h>

#include <optional>

namespace kelvane {

class DialogKeys {
 public:
  // `ok`: the button Enter presses outside push buttons.
  explicit DialogKeys(int ok = IDOK) : ok_(ok) {}

  // The dialog's loop, before translating a message: Enter, then IsDialogMessage. True when
  // `msg` was used.
  bool Translate(HWND dialog, MSG& msg);
  // The dialog's window procedure first: an answer for WM_ACTIVATE, WM_SETFOCUS, WM_NEXTDLGCTL
  // and DM_GETDEFID; nothing for every other message.
  std::optional<LRESULT> Handle(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
  // The control that had the focus last.
  HWND remembered() const { return focus_; }

 private:
  void Remember(HWND dialog);
  void Restore(HWND dialog);
  void ShowDefault(HWND dialog);

  int ok_;
  HWND focus_ = nullptr;
  HWND drawn_for_ = nullptr;  // the focus the default button was last drawn for
};

}  // namespace kelvane
