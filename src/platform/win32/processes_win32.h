#pragma once
#include "platform/processes.h"

namespace kelvane::win32 {

// Processes through CreateProcessW, MsgWaitForMultipleObjectsEx (answering sent messages) and
// GetExitCodeProcess.
class Win32Processes : public Processes {
 public:
  ProcessStartResult Create(const ProcessRequest& request) override;
};

}  // namespace kelvane::win32
