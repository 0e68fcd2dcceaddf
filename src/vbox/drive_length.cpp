/*
 * Opens the physical drive through the disk service only to query its byte length; an open failure
 * or a negative length yields nullopt.
 */
#include "vbox/drive_length.h"

#include "drives/drive_queries.h"

namespace kelvane {

std::optional<std::uint64_t> ReadDriveLength(DiskService& disks, DriveNumber number) {
  const DiskOpenResult opened = disks.OpenPhysicalDrive(number, DiskAccess::Read);
  if (!opened.ok()) return std::nullopt;
  std::uint32_t error = 0;
  const std::int64_t length = GetDiskLength(*opened.device, error);
  if (length < 0) return std::nullopt;
  return static_cast<std::uint64_t>(length);
}

}  // namespace kelvane
