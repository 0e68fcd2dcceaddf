#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/disk.h"

namespace kelvane {

// One identification string of a STORAGE_DEVICE_DESCRIPTOR at `offset` in `buffer`, tidied:
// hex-encoded text (as some USB bridges report it) is decoded, plain text is copied while
// printable, and surrounding white space is removed. Empty for offset 0 or unusable text.
std::string CleanIdString(std::span<const std::uint8_t> buffer, std::uint32_t offset);

// Vendor + " " + product of a drive; empty when the descriptor query fails.
std::string GetDriveModel(DiskDevice& drive);

// The drive's length in bytes, -1 on failure. Records the error code of the query in
// `last_system_error` whether it succeeded or not (0 after a success).
std::int64_t GetDiskLength(DiskDevice& drive, std::uint32_t& last_system_error);

// The STORAGE_BUS_TYPE of a drive or volume, from its descriptor.
struct BusTypeResult : DiskResult {
  std::uint32_t bus_type = 0;
};
BusTypeResult GetBusType(DiskDevice& device);

// True when the drive or volume sits on the USB bus; false on failure.
bool IsUsbDrive(DiskDevice& device);

}  // namespace kelvane
