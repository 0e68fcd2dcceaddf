/*
 * Derives a raw-disk descriptor's sector and cylinder counts from a drive's byte length and fills
 * them, with the drive number and two identifiers, into fixed descriptor text. Cylinders come from
 * sectors, so sectors are computed first.
 */
#include "vbox/descriptor_text.h"

#include <algorithm>

namespace kelvane {

std::uint64_t DescriptorSectors(std::optional<std::uint64_t> drive_length) {
  // A 1 GiB drive of 1073741824 bytes gives 2097152 sectors; an unknown length gives 4294967296.
  return drive_length ? *drive_length / 512 : std::uint64_t{1} << 32;
}

std::uint64_t DescriptorCylinders(std::uint64_t sectors) {
  // 16 heads × 63 sectors make 1008 sectors per cylinder: 2097152 sectors give 2080 cylinders, and
  // anything from 16515072 sectors up is capped at 16383.
  return std::min<std::uint64_t>(sectors / (16 * 63), 16383);
}

std::string BuildDescriptorText(const DescriptorValues& v) {
  // Six fixed pieces with the five values between them.
  return "# Disk DescriptorFile\n"
         "version=1\n"
         "CID=" + v.cid + "\n"
         "parentCID=ffffffff\n"
         "createType=\"fullDevice\"\n"
         "\n"
         "# Extent description\n"
         "RW " + std::to_string(v.sectors) + " FLAT \"\\\\.\\PhysicalDrive" +
         std::to_string(v.drive_number) + "\" 0\n"
         "\n"
         "# The disk Data Base\n"
         "#DDB\n"
         "\n"
         "ddb.virtualHWVersion = \"4\"\n"
         "ddb.adapterType=\"ide\"\n"
         "ddb.geometry.cylinders=\"" + std::to_string(v.cylinders) + "\"\n"
         "ddb.geometry.heads=\"16\"\n"
         "ddb.geometry.sectors=\"63\"\n"
         "ddb.uuid.image=\"" + v.image_uuid + "\"\n"
         "ddb.uuid.parent=\"00000000-0000-0000-0000-000000000000\"\n"
         "ddb.uuid.modification=\"00000000-0000-0000-0000-000000000000\"\n"
         "ddb.uuid.parentmodification=\"00000000-0000-0000-0000-000000000000\"\n";
}

}  // namespace kelvane
