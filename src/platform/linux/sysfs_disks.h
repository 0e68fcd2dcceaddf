#pragma once
// The host's whole disks as sysfs describes them, and which of them the system runs from.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/mount_table.h"
#include "platform/linux/swap_areas.h"

namespace kelvane::linux_host {

// Where the Linux host's disks are found. The tests point all three at a small fake tree.
struct LinuxHostPaths {
  std::string sysfs_root = "/sys";
  std::string dev_root = "/dev";
  std::string mountinfo = "/proc/self/mountinfo";
  std::string swaps = "/proc/swaps";  // the active swap areas
  std::string firmware_folder = "/usr/share/OVMF";  // the distribution's UEFI firmware
};

struct SysfsPartition {
  std::string name;           // "sdb1"
  std::string device_number;  // "8:17"
  unsigned number = 0;        // sysfs "partition": 1 for sdb1
};

struct SysfsDisk {
  std::string name;           // "sdb": /sys/block/sdb, /dev/sdb
  std::string device_number;  // "8:16"
  // device/vendor and device/model as the device reports them (blank padding and all; the
  // final line feed removed); nothing when the file is missing (NVMe disks have no vendor).
  std::optional<std::string> vendor;
  std::optional<std::string> model;
  bool usb = false;        // the device's sysfs path passes through a USB bus ("usb1")
  bool removable = false;  // sysfs "removable"
  std::uint64_t size = 0;  // bytes: sysfs "size" counts 512-byte sectors
  std::vector<SysfsPartition> partitions;
};

// The whole disks below <sysfs_root>/block in a stable order (shorter names first, then by
// name: sda, sdb, ..., sdz, sdaa, then nvme0n1, ...). Left out: loop, ram and zram devices,
// partitions, and block devices without a "device" (device mapper, software RAID), which are
// not drives one can hand to a virtual machine.
std::vector<SysfsDisk> ReadWholeDisks(const std::string& sysfs_root);

// The names of the disks that hold the file system mounted at `mount_point` (the last mount
// there): found by its device number or by its source below /dev, through partitions and through
// the "slaves" of a device-mapper or RAID device down to whole disks. Empty when nothing is
// mounted there or it is not on a disk (a container's overlay, say).
std::vector<std::string> DisksHoldingMount(const LinuxHostPaths& paths,
                                           const std::vector<MountEntry>& mounts,
                                           const std::string& mount_point);
inline std::vector<std::string> DisksHoldingRoot(const LinuxHostPaths& paths,
                                                 const std::vector<MountEntry>& mounts) {
  return DisksHoldingMount(paths, mounts, "/");
}

// The names of the disks that hold a file: those of the mount it lies in (the longest mount point
// that is a folder of its path).
std::vector<std::string> DisksHoldingFile(const LinuxHostPaths& paths,
                                          const std::vector<MountEntry>& mounts,
                                          const std::string& file);

// The names of the disks that hold a block device named by its path ("/dev/sda3",
// "/dev/mapper/swap").
std::vector<std::string> DisksHoldingDevice(const LinuxHostPaths& paths, const std::string& device);

// The disks the system runs from: those of "/", "/boot", "/boot/efi", "/usr" and "/var", and of
// every active swap area (a partition or device, or the file system holding a swap file), each
// once, by name.
std::vector<std::string> SystemDiskNames(const LinuxHostPaths& paths,
                                         const std::vector<MountEntry>& mounts,
                                         const std::vector<SwapArea>& swaps);

// The UUIDs of the file systems udev found, by the name of the device that holds each (its
// <dev_root>/disk/by-uuid links: "sdb1" -> "1234-ABCD").
std::map<std::string, std::string> FileSystemUuids(const std::string& dev_root);

// The text of a small sysfs or proc file without its final line feed; nothing when it cannot
// be read.
std::optional<std::string> ReadSmallFile(const std::string& path);

}  // namespace kelvane::linux_host
