/*
 * Total physical memory as reported by Windows.
 */
#pragma once
#include "platform/memory_status.h"

namespace kelvane::win32 {

class Win32MemoryStatus : public MemoryStatus {
 public:
  std::uint64_t TotalPhysical() const override;
};

}  // namespace kelvane::win32
