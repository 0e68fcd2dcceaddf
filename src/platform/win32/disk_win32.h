#pragma once
#include "platform/disk.h"

namespace kelvane::win32 {

// Drives and volumes through CreateFileA / DeviceIoControl / GetDriveTypeA / SetErrorMode.
class Win32DiskService : public DiskService {
 public:
  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override;
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override;
  DriveType RootDriveType(char letter) override;
  std::uint32_t SetErrorMode(std::uint32_t mode) override;
};

}  // namespace kelvane::win32
