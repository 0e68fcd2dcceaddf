#pragma once
// Mounted file systems on a host whose volumes have no letters (Linux): the partitions of a
// drive that are mounted somewhere are taken off before a virtual machine gets the drive and
// put back afterwards. Windows does this through its volumes, lettered or not (disk.h), and has
// no such service.
#include <string>
#include <vector>

#include "platform/disk.h"

namespace kelvane {

// One mount of a partition, or of a whole drive without a partition table. Texts are 8-bit, as
// the host names them.
struct MountedPartition {
  DriveNumber drive;          // the drive that holds it
  std::string device;         // "/dev/sdb1"
  std::string mount_point;    // "/media/ann/STICK"
  std::string fs_type;        // "vfat"
  std::string mount_options;  // the mount's own options ("rw,nosuid,nodev,relatime")
  std::string fs_options;     // the file system's options ("rw,fmask=0022,errors=remount-ro")
  // How the partition is found again when device names have moved (after a reboot, say):
  // its number on its drive (0: the whole drive) and its file system's UUID (empty: none).
  unsigned partition = 0;
  std::string uuid;
  friend bool operator==(const MountedPartition&, const MountedPartition&) = default;
};

// A partition of a drive, mounted or not.
struct DrivePartition {
  std::string device;  // "/dev/sdc1"
  unsigned number = 0;
  std::string uuid;    // empty when its file system has none (or it has none)
  friend bool operator==(const DrivePartition&, const DrivePartition&) = default;
};

class PartitionMounts {
 public:
  virtual ~PartitionMounts() = default;
  // Every mount of a partition (or a whole drive) of the host's drives other than the system
  // drive, in the order of the mount table.
  virtual std::vector<MountedPartition> Mounted() = 0;
  // Writes the host's cached data of the mounted file system to the disk (syncfs).
  virtual DiskResult Sync(const MountedPartition& mount) = 0;
  // Unmounts it (umount2, not forced): this fails while a program uses the file system.
  virtual DiskResult Unmount(const MountedPartition& mount) = 0;
  // Mounts it again at its mount point with its type and options (mount(2)).
  virtual DiskResult Mount(const MountedPartition& mount) = 0;
  // The partitions of a drive other than the system drive, in the order of their numbers
  // (the whole drive as number 0 when it has no partition table).
  virtual std::vector<DrivePartition> Partitions(DriveNumber drive) = 0;
  // The drive that holds the file `path` (folders joined by "/" or "\"): the drive whose disk,
  // or one of whose partitions, is the device of the file's file system (stat's st_dev); NoDrive
  // when the file is on none of the drives or cannot be asked.
  virtual DriveNumber DriveHoldingFile(const std::wstring& path) = 0;
};

}  // namespace kelvane
