/*
 * Scans drive numbers 0..15 in order and returns the first whose display name matches, with
 * critical-error dialogs off for the whole scan.
 */
#include "drives/find_drive.h"

#include "drives/critical_errors_off.h"
#include "drives/drive_display_name.h"
#include "drives/drive_scan.h"

namespace kelvane {

DriveNumber FindDriveByName(HostDrives& host, const std::string& name, bool only_usb) {
  const CriticalErrorsOff errors_off(host.disks);
  for (int n = 0; n < kScannedDriveCount; ++n) {
    const DriveNumber number(static_cast<std::uint8_t>(n));
    auto drive = OpenScannedDrive(host, number, only_usb);
    // A drive the scan cannot open or does not offer is skipped.
    if (!drive) continue;
    const DriveIdentity identity =
        GetDriveDisplayName(std::move(drive), host, ModelFilter::BeginningOf(name));
    if (identity.DisplayName() == name) return number;
  }
  return NoDrive;
}

}  // namespace kelvane
