#include "drives/drive_queries.h"

#include <vector>

#include "platform/disk_ioctl.h"
#include "text/trim.h"

namespace kelvane {
namespace {

namespace desc = ioctl::device_descriptor;

constexpr std::size_t kModelBufferSize = 10'000;
constexpr std::size_t kBusTypeBufferSize = 1'024;

bool IsPrintable(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of the string at `offset`, up to its terminating zero (or the buffer's end, so a
// descriptor with a wild offset or no terminator cannot make us read past the buffer).
std::span<const std::uint8_t> StringAt(std::span<const std::uint8_t> buffer, std::uint32_t offset) {
  if (offset >= buffer.size()) return {};
  std::span<const std::uint8_t> rest = buffer.subspan(offset);
  std::size_t n = 0;
  while (n < rest.size() && rest[n] != 0) ++n;
  return rest.first(n);
}

std::optional<std::string> DecodeHex(std::span<const std::uint8_t> text) {
  std::string decoded;
  bool ended = false;  // a decoded zero byte ends the text, as in a C string
  int value = 0;
  bool high = true;
  for (std::uint8_t c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
    if (IsWhiteSpace(static_cast<char>(c))) c = 0;
    const int nibble = HexValue(c);
    if (nibble < 0) return std::nullopt;
    if (high) {
      value = nibble << 4;
    } else {
      value |= nibble;
      const auto byte = static_cast<std::uint8_t>(value);
      if (byte != 0 && !IsPrintable(byte)) return std::nullopt;
      if (byte == 0) ended = true;
      if (!ended) decoded += static_cast<char>(byte);
    }
    high = !high;
  }
  return decoded;  // an odd last character is dropped
}

std::optional<std::string> CopyPrintable(std::span<const std::uint8_t> text) {
  std::string copy;
  for (std::uint8_t c : text) {
    if (!IsPrintable(c)) return std::nullopt;
    copy += static_cast<char>(c);
  }
  return copy;
}

// IOCTL_STORAGE_QUERY_PROPERTY for the device descriptor into a zero-filled buffer.
DiskResult QueryDescriptor(DiskDevice& device, std::vector<std::uint8_t>& buffer) {
  std::vector<std::uint8_t> query(ioctl::property_query::kSize, 0);
  ioctl::WriteU32(query, ioctl::property_query::kPropertyId,
                  ioctl::property_query::kStorageDeviceProperty);
  ioctl::WriteU32(query, ioctl::property_query::kQueryType,
                  ioctl::property_query::kPropertyStandardQuery);
  return device.Control(ioctl::kStorageQueryProperty, query.data(), query.size(), buffer.data(),
                        buffer.size());
}

}  // namespace

std::string CleanIdString(std::span<const std::uint8_t> buffer, std::uint32_t offset) {
  if (offset == 0) return {};
  const std::span<const std::uint8_t> text = StringAt(buffer, offset);
  if (auto decoded = DecodeHex(text)) return std::string(TrimWhiteSpace(*decoded));
  if (auto copy = CopyPrintable(text)) return std::string(TrimWhiteSpace(*copy));
  return {};
}

std::string GetDriveModel(DiskDevice& drive) {
  std::vector<std::uint8_t> buffer(kModelBufferSize, 0);
  if (!QueryDescriptor(drive, buffer).ok()) return {};
  const std::string vendor = CleanIdString(buffer, ioctl::ReadU32(buffer, desc::kVendorIdOffset));
  const std::string product = CleanIdString(buffer, ioctl::ReadU32(buffer, desc::kProductIdOffset));
  // The blank is always there: names stored by earlier runs keep it for a drive without vendor.
  return vendor + " " + product;
}

std::int64_t GetDiskLength(DiskDevice& drive, std::uint32_t& last_system_error) {
  std::uint8_t info[ioctl::kLengthInfoSize] = {};
  const DiskControlResult result =
      drive.Control(ioctl::kDiskGetLengthInfo, nullptr, 0, info, sizeof info);
  last_system_error = result.error;
  if (!result.ok()) return -1;
  return ioctl::ReadI64(info, 0);
}

BusTypeResult GetBusType(DiskDevice& device) {
  std::vector<std::uint8_t> buffer(kBusTypeBufferSize, 0);
  BusTypeResult result;
  result.error = QueryDescriptor(device, buffer).error;
  if (result.ok()) result.bus_type = ioctl::ReadU32(buffer, desc::kBusType);
  return result;
}

bool IsUsbDrive(DiskDevice& device) {
  const BusTypeResult bus = GetBusType(device);
  return bus.ok() && bus.bus_type == ioctl::kBusTypeUsb;
}

}  // namespace kelvane
