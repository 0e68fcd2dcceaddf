#pragma once
#include "platform/linux/disk_linux.h"
#include "platform/mounts.h"

namespace kelvane::linux_host {

// The mounts of the disks' partitions from the mount table LinuxDisks read (matched by device
// number, or by a source /dev/<name>), and the system calls that take them off and put them
// back. The system disks' mounts are never listed. Partition numbers come from sysfs, file
// system UUIDs from udev's <dev_root>/disk/by-uuid links.
class LinuxPartitionMounts : public PartitionMounts {
 public:
  explicit LinuxPartitionMounts(const LinuxDisks& disks) : disks_(disks) {}

  std::vector<MountedPartition> Mounted() override;
  DiskResult Sync(const MountedPartition& mount) override;
  DiskResult Unmount(const MountedPartition& mount) override;
  // A mount point removed meanwhile (a desktop's automounter cleans up its folders) is made
  // again first, one level only.
  DiskResult Mount(const MountedPartition& mount) override;
  std::vector<DrivePartition> Partitions(DriveNumber drive) override;
  // The file's st_dev against the disks' and their partitions' device numbers, else against the
  // mount table's (a file system with a device number of its own, such as btrfs), whose source
  // names the partition.
  DriveNumber DriveHoldingFile(const std::wstring& path) override;

 private:
  const LinuxDisks& disks_;
};

}  // namespace kelvane::linux_host
