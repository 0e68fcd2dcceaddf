/*
 * Reports total physical memory through GlobalMemoryStatusEx, or 0 when the call fails.
 */
#include "platform/win32/memory_status_win32.h"

#include <windows.h>

namespace kelvane::win32 {

std::uint64_t Win32MemoryStatus::TotalPhysical() const {
  MEMORYSTATUSEX status{};
  // The call requires dwLength to hold the structure's size.
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return status.ullTotalPhys;
}

}  // namespace kelvane::win32
