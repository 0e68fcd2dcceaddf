#pragma once
#include "platform/memory_status.h"

namespace kelvane::fakes {

// A computer with `total` bytes of physical memory (0: the query fails).
struct FakeMemoryStatus : MemoryStatus {
  std::uint64_t total = 4096ull << 20;
  std::uint64_t TotalPhysical() const override { return total; }
};

}  // namespace kelvane::fakes
