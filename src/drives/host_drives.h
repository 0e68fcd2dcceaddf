#pragma once
#include <cstdint>

#include "platform/disk.h"

namespace kelvane {

// Physical drive numbers 0..15 are the ones every scan looks at.
inline constexpr int kScannedDriveCount = 16;

// What the drive scans need from the program's state: the disk service, the drive Windows runs
// from (SystemDriveNumber, never offered, matched or used) and where the last Windows error code
// of a drive query is recorded (LastSystemError, shown as "System message: %s").
struct HostDrives {
  DiskService& disks;
  DriveNumber system_drive;
  std::uint32_t& last_system_error;
};

}  // namespace kelvane
