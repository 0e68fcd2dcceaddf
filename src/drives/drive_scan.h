#pragma once
#include <memory>

#include "drives/host_drives.h"
#include "platform/disk.h"

namespace kelvane {

// Opens drive `number` for reading as the scans do: never a system disk, and with
// `only_usb` only USB drives. Null when the drive is skipped; nothing stays open then.
std::unique_ptr<DiskDevice> OpenScannedDrive(HostDrives& host, DriveNumber number, bool only_usb);

}  // namespace kelvane
