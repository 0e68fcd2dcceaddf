#pragma once
// Windows hands its volumes over through the disk seam (disk.h, drives/volumes.h): no
// partition is mounted apart from them, so the mounted-partition steps of a Start find nothing
// to do. It calls no Windows function and also builds natively.
#include "platform/mounts.h"

namespace kelvane::win32 {

class Win32PartitionMounts : public PartitionMounts {
 public:
  std::vector<MountedPartition> Mounted() override { return {}; }
  // Never asked: there is nothing mounted to sync, unmount or mount back.
  DiskResult Sync(const MountedPartition&) override { return {kNotSupported}; }
  DiskResult Unmount(const MountedPartition&) override { return {kNotSupported}; }
  DiskResult Mount(const MountedPartition&) override { return {kNotSupported}; }
  std::vector<DrivePartition> Partitions(DriveNumber) override { return {}; }
  // A file's drive comes from its volume's letter (drives/file_drives.h).
  DriveNumber DriveHoldingFile(const std::wstring&) override { return NoDrive; }

 private:
  static constexpr std::uint32_t kNotSupported = 50;  // ERROR_NOT_SUPPORTED
};

}  // namespace kelvane::win32
