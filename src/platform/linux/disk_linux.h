#pragma once
// The disk seam over sysfs and the device files. Drive numbers are positions in the list of
// whole disks (ReadWholeDisks), read once when the object is made, so a number means the
// same disk for the whole run. A disk device answers the control codes the drive scans send,
// in Windows' byte layout, from sysfs: the descriptor (vendor, product, USB bus), the length
// and the device number; so the scans, the names and the lookup are the same code as on
// Windows. The system's disks (those of "/", "/boot", "/boot/efi", "/usr", "/var" and of the swap
// areas) are never opened. A mounted file system stands in for a volume where the core asks which
// disks a path lies on; there are no lettered volumes, and none to lock.
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/linux/mount_table.h"
#include "platform/linux/sysfs_disks.h"

namespace kelvane::linux_host {

class LinuxDisks : public DiskService {
 public:
  // Reads the disks below `paths.sysfs_root`, the mount table at `paths.mountinfo` and the swap
  // areas at `paths.swaps`.
  explicit LinuxDisks(LinuxHostPaths paths);

  const LinuxHostPaths& paths() const { return paths_; }
  const std::vector<SysfsDisk>& disks() const { return disks_; }
  const std::vector<MountEntry>& mounts() const { return mounts_; }
  // False when the mount table could not be read: then no one knows which disk holds "/", and
  // every disk counts as a system disk.
  bool MountTableRead() const { return mount_table_read_; }
  // The drive numbers of the system's disks; not known (every disk counts) when the mount table
  // or the swap areas could not be read.
  SystemDisks SystemDiskSet() const;
  bool IsSystemDisk(DriveNumber number) const;
  // The disk of a drive number; nothing for NoDrive or a number without a disk.
  const SysfsDisk* Disk(DriveNumber number) const;
  // <dev_root>/<name> of a disk or partition name.
  std::string DevicePath(const std::string& name) const;

  // A disk of the list, unless it is a system disk (ERROR_ACCESS_DENIED) or its device file is
  // missing (ERROR_FILE_NOT_FOUND). Nothing is opened yet: the device file is opened for the
  // length and the re-reading of the partitions only, so a user who may not open the disk still
  // sees it listed.
  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override;
  // Linux has no lettered volumes: every letter is missing, and has no root directory.
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override;
  DriveType RootDriveType(char letter) override;
  // Volumes are not prepared on Linux (PartitionMounts unmounts what lies on a drive): none is
  // listed. A path's "volume" is the mount that holds it, named by its mount point; opened, it
  // answers the disk-extents query with the disks of that mount (none for tmpfs and the like).
  VolumeNamesResult FindVolumes() override;
  VolumeNamesResult VolumePathNames(const std::wstring& volume_name) override;
  VolumeNameResult VolumePathOf(const std::wstring& path) override;
  VolumeNameResult VolumeNameOf(const std::wstring& mount_point) override;
  DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override;
  DriveType VolumeRootType(const std::wstring& root) override;
  // Linux shows no critical-error dialogs; the mode is only kept.
  std::uint32_t SetErrorMode(std::uint32_t mode) override;

 private:
  LinuxHostPaths paths_;
  std::vector<SysfsDisk> disks_;
  std::vector<MountEntry> mounts_;
  bool mount_table_read_ = false;
  bool swaps_read_ = false;
  std::vector<std::string> system_disks_;
  std::uint32_t error_mode_ = 0;
};

// The STORAGE_DEVICE_DESCRIPTOR a disk's descriptor query answers with: the fixed part, then
// the vendor and the product as zero-terminated strings (an offset of 0 when sysfs has none);
// BusType 7 for USB, else 0 (unknown).
std::vector<std::uint8_t> DescriptorOf(const SysfsDisk& disk);

}  // namespace kelvane::linux_host
