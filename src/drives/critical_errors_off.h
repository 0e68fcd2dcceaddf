#pragma once
#include <cstdint>

#include "platform/disk.h"

namespace kelvane {

// Switches Windows' critical-error dialogs ("no disk in drive") off for its lifetime and restores
// the previous error mode afterwards. Nested uses restore in order.
class CriticalErrorsOff {
 public:
  explicit CriticalErrorsOff(DiskService& disks)
      : disks_(disks), previous_(disks.SetErrorMode(kSemFailCriticalErrors)) {}
  ~CriticalErrorsOff() { disks_.SetErrorMode(previous_); }
  CriticalErrorsOff(const CriticalErrorsOff&) = delete;
  CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;

 private:
  DiskService& disks_;
  std::uint32_t previous_;
};

}  // namespace kelvane
