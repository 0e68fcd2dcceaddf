#pragma once
// Control codes and the byte layouts of the structures they exchange, as Windows defines them.
// Portable code reads and writes these buffers by offset, so the same parsing runs on Windows and
// against the test fakes; the Win32 build checks every value against the system headers.
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvane::ioctl {

// IOCTL_STORAGE_QUERY_PROPERTY, IOCTL_DISK_GET_LENGTH_INFO, IOCTL_STORAGE_GET_DEVICE_NUMBER
inline constexpr std::uint32_t kStorageQueryProperty = 0x002D1400;
inline constexpr std::uint32_t kDiskGetLengthInfo = 0x0007405C;
inline constexpr std::uint32_t kStorageGetDeviceNumber = 0x002D1080;
// FSCTL_LOCK_VOLUME, FSCTL_DISMOUNT_VOLUME, IOCTL_DISK_UPDATE_PROPERTIES,
// IOCTL_STORAGE_CHECK_VERIFY2
inline constexpr std::uint32_t kLockVolume = 0x00090018;
inline constexpr std::uint32_t kDismountVolume = 0x00090020;
inline constexpr std::uint32_t kDiskUpdateProperties = 0x00070140;
inline constexpr std::uint32_t kStorageCheckVerify2 = 0x002D0800;
// IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS
inline constexpr std::uint32_t kVolumeGetVolumeDiskExtents = 0x00560000;

// ERROR_MORE_DATA: the extents do not fit; NumberOfDiskExtents says how many there are.
inline constexpr std::uint32_t kErrorMoreData = 234;

// STORAGE_PROPERTY_QUERY: PropertyId, QueryType, AdditionalParameters[1], padded to 12 bytes.
namespace property_query {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kPropertyId = 0;
inline constexpr std::size_t kQueryType = 4;
inline constexpr std::uint32_t kStorageDeviceProperty = 0;
inline constexpr std::uint32_t kPropertyStandardQuery = 0;
}  // namespace property_query

// STORAGE_DEVICE_DESCRIPTOR: the offsets of its fields; the strings follow the fixed part.
namespace device_descriptor {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kSize = 4;
inline constexpr std::size_t kDeviceType = 8;
inline constexpr std::size_t kRemovableMedia = 10;
inline constexpr std::size_t kVendorIdOffset = 12;
inline constexpr std::size_t kProductIdOffset = 16;
inline constexpr std::size_t kProductRevisionOffset = 20;
inline constexpr std::size_t kSerialNumberOffset = 24;
inline constexpr std::size_t kBusType = 28;
inline constexpr std::size_t kRawPropertiesLength = 32;
inline constexpr std::size_t kFixedSize = 40;  // sizeof(STORAGE_DEVICE_DESCRIPTOR)
}  // namespace device_descriptor

// STORAGE_BUS_TYPE values this program tells apart.
inline constexpr std::uint32_t kBusTypeScsi = 1;
inline constexpr std::uint32_t kBusTypeAta = 3;
inline constexpr std::uint32_t kBusTypeUsb = 7;
inline constexpr std::uint32_t kBusTypeSata = 11;
inline constexpr std::uint32_t kBusTypeFileBackedVirtual = 15;  // a virtual disk (VHD, VHDX)

// STORAGE_DEVICE_NUMBER: DeviceType, DeviceNumber, PartitionNumber.
namespace device_number {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kDeviceType = 0;
inline constexpr std::size_t kDeviceNumber = 4;
inline constexpr std::size_t kPartitionNumber = 8;
}  // namespace device_number

// VOLUME_DISK_EXTENTS: NumberOfDiskExtents, then the DISK_EXTENT array (DiskNumber,
// StartingOffset, ExtentLength), 8-byte aligned.
namespace disk_extents {
inline constexpr std::size_t kNumberOfDiskExtents = 0;
inline constexpr std::size_t kExtents = 8;
inline constexpr std::size_t kExtentSize = 24;  // sizeof(DISK_EXTENT)
inline constexpr std::size_t kDiskNumber = 0;   // within an extent
inline constexpr std::size_t kStartingOffset = 8;
inline constexpr std::size_t kExtentLength = 16;
inline constexpr std::size_t kSize = 32;  // sizeof(VOLUME_DISK_EXTENTS): room for one extent
}  // namespace disk_extents

// GET_LENGTH_INFORMATION: one LARGE_INTEGER.
inline constexpr std::size_t kLengthInfoSize = 8;

// Little-endian field access within a buffer; reads outside the buffer give 0.
inline std::uint32_t ReadU32(std::span<const std::uint8_t> buffer, std::size_t offset) {
  if (offset > buffer.size() || buffer.size() - offset < 4) return 0;
  const std::uint8_t* p = buffer.data() + offset;
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

inline std::int64_t ReadI64(std::span<const std::uint8_t> buffer, std::size_t offset) {
  if (offset > buffer.size() || buffer.size() - offset < 8) return 0;
  std::uint64_t value = 0;
  for (std::size_t i = 8; i-- > 0;) value = value << 8 | buffer[offset + i];
  return static_cast<std::int64_t>(value);
}

inline void WriteU32(std::span<std::uint8_t> buffer, std::size_t offset, std::uint32_t value) {
  if (offset > buffer.size() || buffer.size() - offset < 4) return;
  for (std::size_t i = 0; i < 4; ++i) {
    buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

inline void WriteI64(std::span<std::uint8_t> buffer, std::size_t offset, std::int64_t value) {
  if (offset > buffer.size() || buffer.size() - offset < 8) return;
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) {
    buffer[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

}  // namespace kelvane::ioctl
