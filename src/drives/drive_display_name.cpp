/*
 * Builds a drive's display name from an open disk device: its model as ModelInName gives it, a
 * comma, then its size text. The model filter decides whether the size is read at all.
 */
#include "drives/drive_display_name.h"

#include "drives/drive_queries.h"
#include "drives/drive_size.h"

namespace kelvane {

std::optional<std::string> DriveIdentity::DisplayName() const {
  if (!size) return std::nullopt;
  return std::string(ModelInName(model)) + ", " + *size;
}

std::optional<std::string> DriveDisplayName(const std::string& model, std::int64_t length) {
  return DriveIdentity{model, DriveSizeText(length)}.DisplayName();
}

DriveIdentity GetDriveDisplayName(std::unique_ptr<DiskDevice> drive, HostDrives& host,
                                  ModelFilter filter) {
  DriveIdentity identity;
  if (!drive) return identity;
  identity.model = GetDriveModel(*drive);
  if (!filter.Accepts(identity.model)) return identity;
  const std::int64_t length = GetDiskLength(*drive, host.last_system_error);
  identity.length_error = host.last_system_error;
  // The device is released once its length is known. A model the filter rejects leaves size empty,
  // so DisplayName then gives nothing.
  drive.reset();
  identity.size = DriveSizeText(length);
  return identity;
}

}  // namespace kelvane
