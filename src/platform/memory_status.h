#pragma once
#include <cstdint>

namespace kelvane {

// The computer's memory (GlobalMemoryStatusEx).
class MemoryStatus {
 public:
  virtual ~MemoryStatus() = default;
  // The total physical memory in bytes (ullTotalPhys); 0 when the query fails.
  virtual std::uint64_t TotalPhysical() const = 0;
};

}  // namespace kelvane
