#pragma once
#include "platform/message_box.h"

namespace kelvane::win32 {

class Win32MessageBoxes : public MessageBoxes {
 public:
  MessageResult Show(const MessageBoxRequest& request) override;
};

}  // namespace kelvane::win32
