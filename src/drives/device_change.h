#pragma once
// Windows' device notifications for disks and volumes, turned into the entries' presence marks.
#include <cstdint>
#include <optional>
#include <span>

#include "drives/host_drives.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

// WM_DEVICECHANGE events and DEV_BROADCAST_HDR device types the handler looks at.
inline constexpr std::uint32_t kDbtDeviceArrival = 0x8000;
inline constexpr std::uint32_t kDbtDeviceRemoveComplete = 0x8004;
inline constexpr std::uint32_t kDbtDevtypVolume = 2;
inline constexpr std::uint32_t kDbtDevtypDeviceInterface = 5;

// Byte sizes of the broadcast structures as Windows lays them out (x86 and x64 alike).
inline constexpr std::size_t kDevBroadcastHeaderSize = 12;  // DEV_BROADCAST_HDR
inline constexpr std::size_t kDevBroadcastVolumeSize = 20;  // DEV_BROADCAST_VOLUME, padded

// What the handler reads of a broadcast header.
struct DeviceBroadcast {
  std::uint32_t device_type = 0;   // dbch_devicetype
  std::uint32_t unit_mask = 0;     // dbcv_unitmask, volumes only (bit 0 = A:)
  std::uint16_t volume_flags = 0;  // dbcv_flags, volumes only (DBTF_MEDIA 1, DBTF_NET 2)
  friend bool operator==(const DeviceBroadcast&, const DeviceBroadcast&) = default;
};

// Reads a DEV_BROADCAST_HDR (and, for a volume, the rest of DEV_BROADCAST_VOLUME) from the first
// bytes of the header the message points at (the caller copies no more than a volume's fields).
// Nothing when the bytes, or the size the header gives itself, are too short for its type.
std::optional<DeviceBroadcast> ParseDeviceBroadcast(std::span<const std::uint8_t> bytes);

// What a notification did.
enum class DeviceChangeOutcome {
  Ignored,    // not a disk removal or a plain volume arrival
  Noted,      // the main window is hidden: DeviceChangeNoted is set, the marks wait for the Start
  Unchanged,  // handled, the marks stay as they are (filtered, system drive, unreadable drive)
  Marked,     // the marks were recomputed or added to: the list's images must follow
};

// The program's state a notification works on.
struct DeviceChangeTarget {
  HostDrives& host;
  EntryList& entries;
  const DriveNameIndex& index;  // built from `entries`
  const Settings& settings;
  bool& device_change_noted;    // DeviceChangeNoted
};

// The handler of WM_DEVICECHANGE. A disk that left recomputes every mark (MarkPresentDrives);
// a volume that arrived is looked at alone: its first drive letter leads to its physical drive,
// whose display name marks the entries naming it (an arrival only adds marks). While the main
// window is not showing, a handled notification only sets DeviceChangeNoted. Every handle opened
// here is closed before it returns.
DeviceChangeOutcome HandleDeviceChange(DeviceChangeTarget& target, bool main_window_showing,
                                       std::uint32_t event, std::span<const std::uint8_t> header);

}  // namespace kelvane
