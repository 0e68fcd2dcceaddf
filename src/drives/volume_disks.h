#pragma once
// Which disks a volume lies on, from the extents Windows gives for it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk.h"

namespace kelvane {

// The disks of a volume, each once, in the order of its extents; `error` is the code of the step
// that failed. A volume may lie on no disk at all (a RAM disk, or any volume under Wine).
struct VolumeDisks : DiskResult {
  std::vector<std::uint32_t> disks;
  bool OnlyOn(std::uint32_t disk) const { return disks.size() == 1 && disks[0] == disk; }
};

// IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS on an open volume, every extent: the buffer grows as long
// as the volume answers ERROR_MORE_DATA.
VolumeDisks GetVolumeDisks(DiskDevice& volume);

// The disks of a volume named by a device path ("\\?\Volume{…}\", "\\.\E:",
// "\\?\GLOBALROOT\Device\HarddiskVolume3"), or of the volume that holds any other path
// ("C:\pagefile.sys", "D:\Images\setup.iso"): through its mount point and volume name. The volume
// is opened with access 0 and closed again.
VolumeDisks DisksOf(DiskService& disks, const std::wstring& volume_or_path);

// "\\.\PHYSICALDRIVE<n>", as the messages name a disk.
std::wstring PhysicalDrivePath(std::uint32_t disk);

}  // namespace kelvane
