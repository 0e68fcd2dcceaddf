#include "drives/system_disks.h"

#include "drives/critical_errors_off.h"
#include "drives/drive_queries.h"
#include "drives/volume_disks.h"
#include "platform/disk_ioctl.h"

namespace kelvane {
namespace {

constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorInvalidDrive = 15;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorEnvvarNotFound = 203;

// The device path of the volume, or the path a DOS program would use, for a page file as the
// memory manager lists it: "\??\C:\pagefile.sys" is "C:\pagefile.sys", and
// "\Device\HarddiskVolume3\pagefile.sys" lies on "\\?\GLOBALROOT\Device\HarddiskVolume3".
std::wstring PageFilePath(const std::wstring& listed) {
  if (listed.starts_with(L"\\??\\")) return listed.substr(4);
  if (listed.starts_with(L"\\Device\\")) {
    const std::size_t volume_end = listed.find(L'\\', 8);
    return L"\\\\?\\GLOBALROOT" + listed.substr(0, volume_end);
  }
  return listed;
}

// Adds the disks of a volume or path; false (with the set made unknown) when they cannot be told.
bool AddDisksOf(DiskService& disks, const std::wstring& volume_or_path, SystemDisks& set) {
  const VolumeDisks found = DisksOf(disks, volume_or_path);
  if (!found.ok()) {
    set = SystemDisks::Unknown(found.error);
    return false;
  }
  for (std::uint32_t disk : found.disks) set.Add(disk);
  return true;
}

// Whether one of the Windows volume's disks is a virtual disk (VHD, VHDX), whose file lies on
// another volume.
BusTypeResult OnVirtualDisk(DiskService& disks, const VolumeDisks& windows) {
  BusTypeResult virtual_disk;
  for (std::uint32_t disk : windows.disks) {
    if (disk >= NoDrive.value()) {
      virtual_disk.error = kErrorInvalidParameter;  // no drive number can address it
      return virtual_disk;
    }
    const DiskOpenResult drive =
        disks.OpenPhysicalDrive(DriveNumber(static_cast<std::uint8_t>(disk)), DiskAccess::None);
    if (!drive.ok()) {
      virtual_disk.error = drive.error;
      return virtual_disk;
    }
    const BusTypeResult bus = GetBusType(*drive.device);
    if (!bus.ok() || bus.bus_type == ioctl::kBusTypeFileBackedVirtual) return bus;
  }
  return virtual_disk;
}

}  // namespace

SystemDisks DetermineSystemDisks(DiskService& disks, MachineRegistry& registry,
                                 const std::wstring& system_drive) {
  if (system_drive.empty()) return SystemDisks::Unknown(kErrorEnvvarNotFound);
  const wchar_t letter = system_drive[0];
  if (letter < L'A' || letter > L'Z') return SystemDisks::Unknown(kErrorInvalidDrive);
  const CriticalErrorsOff errors_off(disks);

  // The Windows volume, opened for reading: the storage dependency query reads through it.
  const DiskOpenResult windows_volume =
      disks.OpenVolumePath(std::wstring(L"\\\\.\\") + letter + L":", DiskAccess::Read);
  if (!windows_volume.ok()) return SystemDisks::Unknown(windows_volume.error);
  const VolumeDisks windows = GetVolumeDisks(*windows_volume.device);
  if (!windows.ok()) return SystemDisks::Unknown(windows.error);
  SystemDisks set = SystemDisks::Of(windows.disks);

  const BusTypeResult virtual_disk = OnVirtualDisk(disks, windows);
  if (!virtual_disk.ok()) return SystemDisks::Unknown(virtual_disk.error);
  if (virtual_disk.bus_type == ioctl::kBusTypeFileBackedVirtual) {
    const VolumeNamesResult hosts = windows_volume.device->HostVolumes();
    if (!hosts.ok()) return SystemDisks::Unknown(hosts.error);
    for (const std::wstring& host : hosts.names) {
      if (!AddDisksOf(disks, host, set)) return set;
    }
  }

  // Windows writes where it booted from at every start; without it the boot partition is unknown.
  const RegistryStrings system_partition = registry.Strings(kSetupKey, kSystemPartitionValue);
  if (!system_partition.ok()) return SystemDisks::Unknown(system_partition.error);
  if (system_partition.strings.empty() || system_partition.strings[0].empty()) {
    return SystemDisks::Unknown(kErrorFileNotFound);
  }
  if (!AddDisksOf(disks, L"\\\\?\\GLOBALROOT" + system_partition.strings[0], set)) return set;

  // No list means no page file.
  const RegistryStrings page_files = registry.Strings(kMemoryManagementKey, kExistingPageFilesValue);
  if (!page_files.ok() && page_files.error != kErrorFileNotFound) {
    return SystemDisks::Unknown(page_files.error);
  }
  for (const std::wstring& page_file : page_files.strings) {
    if (!page_file.empty() && !AddDisksOf(disks, PageFilePath(page_file), set)) return set;
  }
  return set;
}

}  // namespace kelvane
