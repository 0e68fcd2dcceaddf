#pragma once
#include <cstdint>

#include "platform/disk.h"

namespace kelvane {

// Physical drive numbers 0..15 are the ones every scan looks at.
inline constexpr int kScannedDriveCount = 16;

// What the drive scans need from the program's state: the disk service, the disks the system
// runs from (never offered, matched or used; all of them while the set is not known) and where
// the last Windows error code of a drive query is recorded (LastSystemError, shown as
// "System message: %s").
struct HostDrives {
  DiskService& disks;
  SystemDisks system_disks;
  std::uint32_t& last_system_error;
};

}  // namespace kelvane
