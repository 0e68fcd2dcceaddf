#pragma once
// Which drives a file lies on. The QEMU road refuses an image or ISO on a drive it hands to the
// VM: once that drive's volumes are taken from the host the file could no longer be read.
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/mounts.h"

namespace kelvane {

// The physical drives that hold the file `path`: the disks of the volume that holds it (its
// extents: a volume mounted in a folder too), else the device number of the path's drive letter
// ("X:" or "\\?\X:", asked with IOCTL_STORAGE_GET_DEVICE_NUMBER), or, on a host
// whose volumes have no letters, the drive of the partition it lies on. Empty when none is
// known (a relative or network path, a volume that cannot be asked).
std::vector<DriveNumber> DrivesHoldingFile(DiskService& disks, PartitionMounts& mounts, const std::wstring& path);

}  // namespace kelvane
