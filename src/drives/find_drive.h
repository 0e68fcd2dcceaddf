#pragma once
#include <string>

#include "drives/host_drives.h"
#include "platform/disk.h"

namespace kelvane {

// The lowest-numbered attached drive (0..15, never the system drive, with `only_usb` only USB
// drives) whose display name equals `name` byte for byte; NoDrive when none does.
// Drives of another model cost one descriptor query: their length is never asked.
DriveNumber FindDriveByName(HostDrives& host, const std::string& name, bool only_usb);

}  // namespace kelvane
