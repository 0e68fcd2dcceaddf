#pragma once
#include <string>

#include "platform/disk.h"

namespace kelvane {

// The number of the physical drive that holds the Windows system volume, from the value of the
// "SystemDrive" environment variable ("C:"). 0 when it cannot be determined, including when the
// value is empty or does not start with an upper-case letter A..Z.
DriveNumber DetermineSystemDriveNumber(DiskService& disks, const std::wstring& system_drive);

}  // namespace kelvane
