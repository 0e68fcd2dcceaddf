#pragma once
// Mounted partitions without a kernel: the mounts a test describes, what was done to them in
// order, and unmounts that fail while a program "uses" the file system.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/process_life.h"
#include "platform/mounts.h"

namespace kelvane::fakes {

inline constexpr std::uint32_t kBusyError = 0x20000000u | 16u;   // EBUSY, as the Linux seam codes it
inline constexpr std::uint32_t kNoDeviceError = 0x20000000u | 19u;  // ENODEV

struct FakeMount {
  MountedPartition mount;
  int busy_unmounts = 0;     // unmounts that fail before one succeeds; -1: all
  bool mount_fails = false;  // mounting it back fails
  bool mounted = true;
};

class FakePartitionMounts : public PartitionMounts {
 public:
  FakeMount& Add(MountedPartition mount) {
    mounts_.push_back({std::move(mount)});
    return mounts_.back();
  }

  std::vector<MountedPartition> Mounted() override {
    if (life) life->Check();
    std::vector<MountedPartition> mounted;
    for (const FakeMount& m : mounts_) {
      if (m.mounted) mounted.push_back(m.mount);
    }
    return mounted;
  }
  DiskResult Sync(const MountedPartition& mount) override {
    if (life) life->Check();
    Log("sync", mount);
    return {};
  }
  DiskResult Unmount(const MountedPartition& mount) override {
    if (life) life->Check();
    Log("unmount", mount);
    FakeMount& m = Find(mount);
    if (!m.mounted) return {22};
    if (m.busy_unmounts != 0) {
      if (m.busy_unmounts > 0) --m.busy_unmounts;
      return {kBusyError};
    }
    m.mounted = false;
    return {};
  }
  DiskResult Mount(const MountedPartition& mount) override {
    if (life) life->Check();
    Log("mount", mount);
    FakeMount& m = Find(mount);
    if (m.mount_fails) return {kNoDeviceError};
    m.mounted = true;
    return {};
  }
  std::vector<DrivePartition> Partitions(DriveNumber drive) override {
    if (life) life->Check();
    const auto found = partitions.find(drive.value());
    return found == partitions.end() ? std::vector<DrivePartition>() : found->second;
  }

  // Each drive's partitions, by drive number.
  std::map<std::uint8_t, std::vector<DrivePartition>> partitions;
  // A killed program reaches no mount (see process_life.h).
  const ProcessLife* life = nullptr;
  // The mount as the test described it (to move it to another drive and device, as a reboot may).
  FakeMount& mount(const std::string& mount_point) {
    for (FakeMount& m : mounts_) {
      if (m.mount.mount_point == mount_point) return m;
    }
    throw std::logic_error("no such mount: " + mount_point);
  }

  // The drive of the mount whose mount point is the longest to begin the path (as st_dev would
  // tell for a file below it); whether it is mounted now is not asked.
  DriveNumber DriveHoldingFile(const std::wstring& path) override {
    const std::string file(path.begin(), path.end());
    const MountedPartition* holder = nullptr;
    for (const FakeMount& m : mounts_) {
      const std::string& point = m.mount.mount_point;
      if (file.rfind(point + "/", 0) == 0 && (!holder || point.size() > holder->mount_point.size())) {
        holder = &m.mount;
      }
    }
    return holder ? holder->drive : NoDrive;
  }

  // "sync /media/a", "unmount /media/a", "mount /media/a", in order.
  const std::vector<std::string>& calls() const { return calls_; }
  bool IsMounted(const std::string& mount_point) const {
    for (const FakeMount& m : mounts_) {
      if (m.mount.mount_point == mount_point) return m.mounted;
    }
    return false;
  }

 private:
  void Log(const char* what, const MountedPartition& mount) {
    calls_.push_back(std::string(what) + " " + mount.mount_point);
  }
  // The mount the call names, whole: a mount put back with other options is a fault.
  FakeMount& Find(const MountedPartition& mount) {
    for (FakeMount& m : mounts_) {
      if (m.mount == mount) return m;
    }
    throw std::logic_error("no such mount: " + mount.mount_point);
  }

  std::vector<FakeMount> mounts_;
  std::vector<std::string> calls_;
};

}  // namespace kelvane::fakes
