/*
 * Turns a platform-neutral request into MessageBoxW flags, and turns the pressed button's id back
 * into a MessageResult. MessageBoxStyle combines buttons, icon and default button, and adds
 * MB_SETFOREGROUND for a box without an owner. Show passes the owner, text and caption straight
 * through.
 */
#include "platform/win32/message_box_win32.h"

#include <windows.h>

namespace kelvane::win32 {
namespace {

UINT ButtonsFlag(MessageButtons b) {
  switch (b) {
    case MessageButtons::Ok: return MB_OK;
    case MessageButtons::OkCancel: return MB_OKCANCEL;
    case MessageButtons::YesNo: return MB_YESNO;
    case MessageButtons::YesNoCancel: return MB_YESNOCANCEL;
    case MessageButtons::RetryCancel: return MB_RETRYCANCEL;
    case MessageButtons::AbortRetryIgnore: return MB_ABORTRETRYIGNORE;
  }
  // Only a value outside the enum's named cases reaches this line; such a value gets a plain OK
  // box.
  return MB_OK;
}

UINT IconFlag(MessageIcon i) {
  switch (i) {
    case MessageIcon::None: return 0;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
  }
  return 0;
}

// The default button is chosen by position: 2 gives MB_DEFBUTTON2, 3 gives MB_DEFBUTTON3, and any
// other number gives the first button.
UINT DefaultFlag(int n) { return n == 3 ? MB_DEFBUTTON3 : n == 2 ? MB_DEFBUTTON2 : MB_DEFBUTTON1; }

MessageResult FromId(int id) {
  switch (id) {
    case IDOK: return MessageResult::Ok;
    case IDYES: return MessageResult::Yes;
    case IDNO: return MessageResult::No;
    case IDRETRY: return MessageResult::Retry;
    case IDABORT: return MessageResult::Abort;
    case IDIGNORE: return MessageResult::Ignore;
    // IDCANCEL and any other id, including the 0 of a failed call, count as Cancel.
    default: return MessageResult::Cancel;
  }
}

}  // namespace

unsigned MessageBoxStyle(const MessageBoxRequest& r) {
  const UINT flags = ButtonsFlag(r.buttons) | IconFlag(r.icon) | DefaultFlag(r.default_button);
  return r.owner == kNoWindow ? flags | MB_SETFOREGROUND : flags;
}

MessageResult Win32MessageBoxes::Show(const MessageBoxRequest& r) {
  return FromId(::MessageBoxW(reinterpret_cast<HWND>(r.owner), r.text.c_str(), r.caption.c_str(), MessageBoxStyle(r)));
}

}  // namespace kelvane::win32
