/*
 * Applies the scans' shared skip rules in order: system disk first, then the open, then the USB
 * check, which needs the open drive.
 */
#include "drives/drive_scan.h"

#include "drives/drive_queries.h"

namespace kelvane {

std::unique_ptr<DiskDevice> OpenScannedDrive(HostDrives& host, DriveNumber number, bool only_usb) {
  if (host.system_disks.Holds(number)) return nullptr;
  auto drive = host.disks.OpenPhysicalDrive(number, DiskAccess::Read).device;
  if (!drive) return nullptr;
  if (only_usb && !IsUsbDrive(*drive)) return nullptr;
  return drive;
}

}  // namespace kelvane
