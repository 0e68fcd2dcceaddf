#include "drives/file_drives.h"

#include <optional>
#include <string_view>

#include "drives/volume_disks.h"
#include "platform/disk_ioctl.h"

namespace kelvane {
namespace {

// The drive letter a path names ("e:\x.iso", "\\?\E:\x.iso"), upper case.
std::optional<char> LetterOf(std::wstring_view path) {
  constexpr std::wstring_view kLongPath = L"\\\\?\\";
  if (path.starts_with(kLongPath)) path.remove_prefix(kLongPath.size());
  if (path.size() < 2 || path[1] != L':') return std::nullopt;
  const wchar_t c = path[0];
  if (c >= L'a' && c <= L'z') return static_cast<char>(c - L'a' + 'A');
  if (c >= L'A' && c <= L'Z') return static_cast<char>(c);
  return std::nullopt;
}

// The device number of a lettered volume's disk.
std::optional<DriveNumber> VolumeDrive(DiskService& disks, char letter) {
  const DiskOpenResult opened = disks.OpenVolume(letter, DiskAccess::None);
  if (!opened.ok()) return std::nullopt;
  std::uint8_t out[ioctl::device_number::kSize] = {};
  const DiskControlResult result =
      opened.device->Control(ioctl::kStorageGetDeviceNumber, nullptr, 0, out, sizeof(out));
  if (!result.ok() || result.returned < sizeof(out)) return std::nullopt;
  const std::uint32_t number = ioctl::ReadU32(out, ioctl::device_number::kDeviceNumber);
  if (number >= NoDrive.value()) return std::nullopt;
  return DriveNumber(static_cast<std::uint8_t>(number));
}

}  // namespace

std::vector<DriveNumber> DrivesHoldingFile(DiskService& disks, PartitionMounts& mounts, const std::wstring& path) {
  std::vector<DriveNumber> drives;
  // The extents of the volume that holds the file find it also on a volume mounted in a folder;
  // a volume that lies on no disk (a RAM disk) still has its letter's device number.
  std::wstring_view local = path;
  if (local.starts_with(L"\\\\?\\") && local.size() > 5 && local[5] == L':') local.remove_prefix(4);
  const VolumeDisks extents = DisksOf(disks, std::wstring(local));
  if (extents.ok()) {
    for (const std::uint32_t disk : extents.disks) {
      if (disk < NoDrive.value()) drives.push_back(DriveNumber(static_cast<std::uint8_t>(disk)));
    }
  }
  if (drives.empty()) {
    if (const std::optional<char> letter = LetterOf(path)) {
      if (const std::optional<DriveNumber> drive = VolumeDrive(disks, *letter)) drives.push_back(*drive);
    }
  }
  if (const DriveNumber drive = mounts.DriveHoldingFile(path); !drive.IsNone()) drives.push_back(drive);
  return drives;
}

}  // namespace kelvane
