#pragma once
#include "platform/processes.h"

namespace kelvane::win32 {

// Processes through CreateProcessW, MsgWaitForMultipleObjectsEx (answering sent messages) and
// GetExitCodeProcess; a process's start time is its creation time (GetProcessTimes).
class Win32Processes : public Processes {
 public:
  ProcessStartResult Create(const ProcessRequest& request) override;
  ProcessStamp Self() const override;
  std::optional<std::uint64_t> RunningSince(std::uint32_t id) const override;
};

}  // namespace kelvane::win32
