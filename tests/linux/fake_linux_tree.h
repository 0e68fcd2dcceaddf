#pragma once
// A small Linux host on disk for the tests: a sysfs tree, device files (plain files: images),
// a mount table and the swap areas, in a temporary folder that goes with the object. The command
// and the Linux services read it through --sysfs-root, --dev-root, --mountinfo and --swaps, so no
// test ever looks at a disk of the machine it runs on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/sysfs_disks.h"

namespace kelvane::testing {

struct FakeBlockPartition {
  std::string name;           // "sdb1"
  std::string device_number;  // "8:17"
};

struct FakeBlockDisk {
  std::string name;                 // "sdb"
  std::string device_number;        // "8:16"
  std::string device_dir;           // below sys/devices: where the disk's "device" is
  std::optional<std::string> vendor;
  std::optional<std::string> model;
  std::uint64_t sectors = 0;        // sysfs "size"
  bool removable = false;
  std::vector<FakeBlockPartition> partitions;
};

class FakeLinuxTree {
 public:
  FakeLinuxTree();
  ~FakeLinuxTree();
  FakeLinuxTree(const FakeLinuxTree&) = delete;
  FakeLinuxTree& operator=(const FakeLinuxTree&) = delete;

  const std::string& root() const { return root_; }
  linux_host::LinuxHostPaths paths() const;
  std::string DevPath(const std::string& name) const { return root_ + "/dev/" + name; }

  // A disk with its "device" folder (vendor, model) at sys/devices/<device_dir>, its block folder
  // below it, the link sys/block/<name>, and empty device files for it and its partitions.
  void AddDisk(const FakeBlockDisk& disk);
  // A block device without a "device" (loop, zram, device mapper), at sys/devices/virtual;
  // `slaves` name the devices it is built on.
  void AddVirtual(const std::string& name, const std::string& device_number,
                  const std::vector<std::string>& slaves = {});
  void SetMountInfo(const std::string& text);
  // The swap areas: /proc/swaps's header and `lines` (none at first).
  void SetSwaps(const std::string& lines);
  void WriteFile(const std::string& relative_path, const std::string& text) const;

  // The drives of the usual test host: "sda", a SATA disk of 500 GB whose second partition
  // holds "/"; "sdb", a USB stick "Acme Flash" of 14.9 GB with two partitions; "nvme0n1", an
  // NVMe disk "Samsung SSD 970" of 466 GB; and "loop0" and "zram0".
  static FakeBlockDisk SataDisk();
  static FakeBlockDisk UsbStick();
  static FakeBlockDisk NvmeDisk();
  void AddUsualHost();

 private:
  std::string root_;
};

// A /proc/swaps line: the area's path and its type ("partition" or "file").
std::string SwapLine(const std::string& path, const std::string& type);

// A mountinfo line: device number, mount point, type, source and options (mount's and the
// file system's).
std::string MountLine(int id, const std::string& device_number, const std::string& mount_point,
                      const std::string& type, const std::string& source,
                      const std::string& options = "rw,relatime",
                      const std::string& fs_options = "rw");

}  // namespace kelvane::testing
