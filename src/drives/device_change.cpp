#include "drives/device_change.h"

#include <bit>

#include "drives/critical_errors_off.h"
#include "drives/drive_display_name.h"
#include "drives/drive_presence.h"
#include "drives/drive_queries.h"
#include "drives/volume_disks.h"

namespace kelvane {
namespace {

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

DeviceChangeOutcome MarkAll(DeviceChangeTarget& t) {
  MarkPresentDrives(t.host, t.entries, t.index, t.settings);
  return DeviceChangeOutcome::Marked;
}

// The entries naming the drive behind volume `letter` get their marks.
DeviceChangeOutcome MarkArrivedVolume(DeviceChangeTarget& t, char letter) {
  DiskService& disks = t.host.disks;
  const CriticalErrorsOff errors_off(disks);
  DiskOpenResult volume = disks.OpenVolume(letter, DiskAccess::None);
  if (!volume.ok()) return MarkAll(t);
  if (t.settings.ListOnlyUSBDrives && !IsUsbDrive(*volume.device)) return DeviceChangeOutcome::Unchanged;
  const VolumeDisks on = GetVolumeDisks(*volume.device);
  // A volume on several disks (or none) names no one drive: every mark is computed again.
  if (!on.ok() || on.disks.size() != 1) return MarkAll(t);
  const std::uint32_t number = on.disks[0];
  if (t.host.system_disks.Holds(number)) return DeviceChangeOutcome::Unchanged;
  // A drive beyond the numbers every scan looks at is never marked (MarkPresentDrives would
  // take the mark away again, and Start would not find the drive).
  if (number >= static_cast<std::uint32_t>(kScannedDriveCount)) return DeviceChangeOutcome::Unchanged;
  DiskOpenResult drive = disks.OpenPhysicalDrive(DriveNumber(static_cast<std::uint8_t>(number)), DiskAccess::Read);
  if (!drive.ok()) return DeviceChangeOutcome::Unchanged;
  // Identified as MarkPresentDrives identifies it, so that both mark the same drives.
  const std::optional<std::string> name =
      GetDriveDisplayName(std::move(drive.device), t.host, ModelFilter::NotEmpty()).DisplayName();
  if (!name) return DeviceChangeOutcome::Unchanged;
  for (std::size_t i : t.index.Find(t.entries, *name, DriveKind::First)) t.entries[i].FirstDrivePresent = true;
  if (t.settings.ShowSecondDriveOption) {
    for (std::size_t i : t.index.Find(t.entries, *name, DriveKind::Second)) t.entries[i].SecondDrivePresent = true;
  }
  return DeviceChangeOutcome::Marked;
}

}  // namespace

std::optional<DeviceBroadcast> ParseDeviceBroadcast(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kDevBroadcastHeaderSize) return std::nullopt;
  const std::uint32_t size = ReadU32(bytes, 0);
  if (size < kDevBroadcastHeaderSize) return std::nullopt;
  DeviceBroadcast broadcast;
  broadcast.device_type = ReadU32(bytes, 4);
  if (broadcast.device_type == kDbtDevtypVolume) {
    // dbcv_flags is a WORD at 16; the structure is padded to 20 bytes.
    constexpr std::size_t kVolumeFields = 18;
    if (size < kVolumeFields || bytes.size() < kVolumeFields) return std::nullopt;
    broadcast.unit_mask = ReadU32(bytes, 12);
    broadcast.volume_flags = ReadU16(bytes, 16);
  }
  return broadcast;
}

DeviceChangeOutcome HandleDeviceChange(DeviceChangeTarget& target, bool main_window_showing,
                                       std::uint32_t event, std::span<const std::uint8_t> header) {
  const std::optional<DeviceBroadcast> broadcast = ParseDeviceBroadcast(header);
  if (!broadcast) return DeviceChangeOutcome::Ignored;
  const bool disk_removed =
      event == kDbtDeviceRemoveComplete && broadcast->device_type == kDbtDevtypDeviceInterface;
  const bool volume_arrived = event == kDbtDeviceArrival && broadcast->device_type == kDbtDevtypVolume &&
                              broadcast->volume_flags == 0;
  if (!disk_removed && !volume_arrived) return DeviceChangeOutcome::Ignored;
  if (!main_window_showing) {
    target.device_change_noted = true;
    return DeviceChangeOutcome::Noted;
  }
  if (disk_removed) return MarkAll(target);
  // Only the first letter: every volume of the drive leads to the same marks.
  const std::uint32_t letters = broadcast->unit_mask & 0x03FFFFFFu;
  if (letters == 0) return MarkAll(target);
  return MarkArrivedVolume(target, static_cast<char>('A' + std::countr_zero(letters)));
}

}  // namespace kelvane
