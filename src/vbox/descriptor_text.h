#pragma once
// The text of a raw-disk VMDK descriptor: 21 ASCII lines with LF ends, whose single extent is
// a whole physical drive.
#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

// Sectors of 512 bytes: the drive's length with the remainder dropped, or 2^32 when the length
// could not be read.
std::uint64_t DescriptorSectors(std::optional<std::uint64_t> drive_length);
// Sectors / (16 heads x 63 sectors), at most 16383.
std::uint64_t DescriptorCylinders(std::uint64_t sectors);

struct DescriptorValues {
  std::string cid;         // 8 lower-case hex digits
  std::uint64_t sectors = 0;
  unsigned drive_number = 0;
  std::uint64_t cylinders = 0;
  std::string image_uuid;  // 36 characters without braces
};

std::string BuildDescriptorText(const DescriptorValues& values);

}  // namespace kelvane
