#include "drives/volume_disks.h"

#include <algorithm>

#include "platform/disk_ioctl.h"

namespace kelvane {
namespace {

namespace ext = ioctl::disk_extents;

// A volume spans at most a few disks; a count beyond this is not an answer to trust.
constexpr std::uint32_t kMostExtents = 4096;
constexpr std::uint32_t kErrorInvalidData = 13;  // ERROR_INVALID_DATA

bool IsDevicePath(const std::wstring& path) {
  return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

}  // namespace

VolumeDisks GetVolumeDisks(DiskDevice& volume) {
  VolumeDisks result;
  std::vector<std::uint8_t> buffer(ext::kSize, 0);
  // Extents may be added between two calls (a mirror being built): ask again a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DiskControlResult answer = volume.Control(ioctl::kVolumeGetVolumeDiskExtents, nullptr, 0,
                                                    buffer.data(), buffer.size());
    const std::uint32_t count = ioctl::ReadU32(buffer, ext::kNumberOfDiskExtents);
    if (count > kMostExtents) {
      result.error = kErrorInvalidData;
      return result;
    }
    const std::size_t needed = ext::kExtents + std::size_t{count} * ext::kExtentSize;
    if (answer.error == ioctl::kErrorMoreData && needed > buffer.size()) {
      buffer.assign(needed, 0);
      continue;
    }
    if (!answer.ok()) {
      result.error = answer.error;
      return result;
    }
    // An answer that names more extents than it holds would hide a disk.
    if (count > 0 && answer.returned < needed) {
      result.error = ioctl::kErrorMoreData;
      return result;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t disk =
          ioctl::ReadU32(buffer, ext::kExtents + i * ext::kExtentSize + ext::kDiskNumber);
      if (std::find(result.disks.begin(), result.disks.end(), disk) == result.disks.end()) {
        result.disks.push_back(disk);
      }
    }
    return result;
  }
  result.error = ioctl::kErrorMoreData;
  return result;
}

VolumeDisks DisksOf(DiskService& disks, const std::wstring& volume_or_path) {
  VolumeDisks result;
  std::wstring device = volume_or_path;
  if (!IsDevicePath(device)) {
    const VolumeNameResult mount_point = disks.VolumePathOf(volume_or_path);
    if (!mount_point.ok()) {
      result.error = mount_point.error;
      return result;
    }
    const VolumeNameResult name = disks.VolumeNameOf(mount_point.name);
    if (!name.ok()) {
      result.error = name.error;
      return result;
    }
    device = name.name;
  }
  const DiskOpenResult opened = disks.OpenVolumePath(device, DiskAccess::None);
  if (!opened.ok()) {
    result.error = opened.error;
    return result;
  }
  return GetVolumeDisks(*opened.device);
}

std::wstring PhysicalDrivePath(std::uint32_t disk) {
  return L"\\\\.\\PHYSICALDRIVE" + std::to_wstring(disk);
}

}  // namespace kelvane
