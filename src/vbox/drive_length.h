#pragma once
// The one place where the VirtualBox road reads a physical drive: its length, for the size of
// the drive's descriptor.
#include <cstdint>
#include <optional>

#include "platform/disk.h"

namespace kelvane {

// Opens \\.\PHYSICALDRIVE<n> for reading, asks for its length and closes it; nullopt when the
// drive cannot be opened or the length cannot be read.
std::optional<std::uint64_t> ReadDriveLength(DiskService& disks, DriveNumber number);

}  // namespace kelvane
