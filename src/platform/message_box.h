#pragma once
#include <string>

#include "platform/window_handle.h"

namespace kelvane {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBoxRequest {
  std::wstring text;
  std::wstring caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  int default_button = 1;  // 1-based, as MB_DEFBUTTON1..3
  WindowHandle owner = kNoWindow;
  // Yes would let the host and the guest write the same disk (a volume of the drive that could
  // not be locked or unmounted): only the user should answer Yes, never a default for them.
  bool yes_shares_disk = false;
  // Whole requests compare, so that a test checks a box in one line.
  friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

// Modal message boxes (MessageBoxW). The fake is a scripted user who records every box.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageResult Show(const MessageBoxRequest& request) = 0;
};

}  // namespace kelvane
