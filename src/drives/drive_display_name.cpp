#include "drives/drive_display_name.h"

#include "drives/drive_queries.h"
#include "drives/drive_size.h"

namespace kelvane {

std::optional<std::string> DriveDisplayName(const std::string& model, std::int64_t length) {
  const auto size = DriveSizeText(length);
  if (!size) return std::nullopt;
  return model + ", " + *size;
}

std::optional<std::string> GetDriveDisplayName(std::unique_ptr<DiskDevice> drive,
                                               HostDrives& host) {
  if (!drive) return std::nullopt;
  const std::string model = GetDriveModel(*drive);
  const std::int64_t length = GetDiskLength(*drive, host.last_system_error);
  drive.reset();
  return DriveDisplayName(model, length);
}

}  // namespace kelvane
