/*
 * Maps the SystemDrive letter to a physical drive number, giving 0 on any failure.
 */
#include "drives/system_drive.h"

#include "drives/critical_errors_off.h"
#include "drives/drive_queries.h"

namespace kelvane {

DriveNumber DetermineSystemDriveNumber(DiskService& disks, const std::wstring& system_drive) {
  const DriveNumber undetermined(0);
  if (system_drive.empty() || system_drive[0] < L'A' || system_drive[0] > L'Z') {
    return undetermined;
  }
  const CriticalErrorsOff errors_off(disks);
  const auto volume =
      disks.OpenVolume(static_cast<char>(system_drive[0]), DiskAccess::None).device;
  if (!volume) return undetermined;
  const auto number = GetDeviceNumber(*volume);
  if (!number) return undetermined;
  // Only the low eight bits of the device number are kept, so the value fits DriveNumber's byte.
  return DriveNumber(static_cast<std::uint8_t>(*number & 0xFF));
}

}  // namespace kelvane
