#pragma once
#include "platform/message_box.h"

namespace kelvane::win32 {

// The MessageBoxW style of `request`. A box without an owner (those of a Start, while the main
// window is hidden) comes to the front, so that it never opens behind the VM's window.
unsigned MessageBoxStyle(const MessageBoxRequest& request);

class Win32MessageBoxes : public MessageBoxes {
 public:
  MessageResult Show(const MessageBoxRequest& request) override;
};

}  // namespace kelvane::win32
