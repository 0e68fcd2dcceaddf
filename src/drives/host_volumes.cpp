#include "drives/host_volumes.h"

#include <algorithm>

#include "drives/critical_errors_off.h"

namespace kelvane {
namespace {

// "E:\" gives 'E'.
std::optional<char> RootLetter(const std::wstring& mount_point) {
  if (mount_point.size() == 3 && mount_point[1] == L':' && mount_point[2] == L'\\' &&
      mount_point[0] >= L'A' && mount_point[0] <= L'Z') {
    return static_cast<char>(mount_point[0]);
  }
  return std::nullopt;
}

// Names the volume, and finds whether it counts (a removable or fixed root) and its disks.
std::optional<HostVolume> LookAt(DiskService& disks, const std::wstring& volume_name) {
  HostVolume volume;
  volume.volume_name = volume_name;
  // Without its mount points the volume is still there: it goes by its volume name then.
  const VolumeNamesResult mount_points = disks.VolumePathNames(volume_name);
  std::optional<std::wstring> folder;
  for (const std::wstring& point : mount_points.names) {
    const std::optional<char> letter = RootLetter(point);
    if (letter && (!volume.letter || *letter < *volume.letter)) volume.letter = letter;
    if (!letter && !folder) folder = point;
  }
  if (volume.letter) {
    volume.device_path = std::wstring(L"\\\\.\\") + static_cast<wchar_t>(*volume.letter) + L":";
    volume.label = std::wstring(1, static_cast<wchar_t>(*volume.letter));
  } else {
    volume.device_path = volume_name;
    volume.label = folder.value_or(volume_name);
  }
  const std::wstring root =
      volume.letter ? std::wstring{static_cast<wchar_t>(*volume.letter), L':', L'\\'} : volume_name;
  const DriveType type = disks.VolumeRootType(root);
  if (type != DriveType::Removable && type != DriveType::Fixed) return std::nullopt;
  const DiskOpenResult opened = disks.OpenVolumePath(volume.device_path, DiskAccess::None);
  if (!opened.ok()) return std::nullopt;
  volume.disks = GetVolumeDisks(*opened.device);
  return volume;
}

}  // namespace

HostVolumeList ListHostVolumes(DiskService& disks) {
  const CriticalErrorsOff errors_off(disks);
  HostVolumeList list;
  const VolumeNamesResult names = disks.FindVolumes();
  if (!names.ok()) {
    list.error = names.error;
    return list;
  }
  for (const std::wstring& name : names.names) {
    if (std::optional<HostVolume> volume = LookAt(disks, name)) list.volumes.push_back(std::move(*volume));
  }
  // Lettered first, by letter; the others keep the system's order.
  std::stable_sort(list.volumes.begin(), list.volumes.end(), [](const HostVolume& a, const HostVolume& b) {
    if (a.letter && b.letter) return *a.letter < *b.letter;
    return a.letter.has_value() && !b.letter.has_value();
  });
  return list;
}

}  // namespace kelvane
