#pragma once
#include "platform/disk.h"

namespace kelvane::win32 {

// Drives and volumes through CreateFileA/W, DeviceIoControl, GetDriveTypeA/W, SetErrorMode, the
// volume enumeration and mount-point calls, and GetStorageDependencyInformation.
class Win32DiskService : public DiskService {
 public:
  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override;
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override;
  DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override;
  VolumeNamesResult FindVolumes() override;
  VolumeNamesResult VolumePathNames(const std::wstring& volume_name) override;
  VolumeNameResult VolumePathOf(const std::wstring& path) override;
  VolumeNameResult VolumeNameOf(const std::wstring& mount_point) override;
  DriveType VolumeRootType(const std::wstring& root) override;
  DriveType RootDriveType(char letter) override;
  std::uint32_t SetErrorMode(std::uint32_t mode) override;
};

}  // namespace kelvane::win32
