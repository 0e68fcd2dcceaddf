#include "platform/linux/partition_mounts_linux.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/linux_error.h"

namespace kelvane::linux_host {
namespace {

DiskResult Outcome(int result) { return {result == 0 ? 0 : ErrorFromErrno(errno)}; }

// The drive of a mount's device; NoDrive when it is on none of the disks.
DriveNumber DriveOf(const LinuxDisks& disks, const MountEntry& entry) {
  const std::string source_name =
      entry.source.rfind("/dev/", 0) == 0 ? entry.source.substr(5) : std::string();
  const auto matches = [&](const std::string& name, const std::string& number) {
    return (!number.empty() && number == entry.device_number) || name == source_name;
  };
  for (std::size_t n = 0; n < disks.disks().size() && n < 255; ++n) {
    const SysfsDisk& disk = disks.disks()[n];
    bool on_disk = matches(disk.name, disk.device_number);
    for (const SysfsPartition& p : disk.partitions) on_disk = on_disk || matches(p.name, p.device_number);
    if (on_disk) return DriveNumber(static_cast<std::uint8_t>(n));
  }
  return NoDrive;
}

}  // namespace

std::vector<MountedPartition> LinuxPartitionMounts::Mounted() {
  std::vector<MountedPartition> mounted;
  for (const MountEntry& entry : disks_.mounts()) {
    const DriveNumber drive = DriveOf(disks_, entry);
    if (drive.IsNone() || disks_.IsSystemDisk(drive)) continue;
    mounted.push_back({drive, entry.source, entry.mount_point, entry.fs_type, entry.mount_options,
                       entry.super_options});
  }
  return mounted;
}

DiskResult LinuxPartitionMounts::Sync(const MountedPartition& mount) {
  const int fd = ::open(mount.mount_point.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Outcome(-1);
  const DiskResult result = Outcome(::syncfs(fd));
  ::close(fd);
  return result;
}

DiskResult LinuxPartitionMounts::Unmount(const MountedPartition& mount) {
  return Outcome(::umount2(mount.mount_point.c_str(), 0));
}

DiskResult LinuxPartitionMounts::Mount(const MountedPartition& mount) {
  struct stat st{};
  if (::stat(mount.mount_point.c_str(), &st) != 0 && errno == ENOENT) {
    ::mkdir(mount.mount_point.c_str(), 0755);
  }
  MountEntry entry;
  entry.mount_options = mount.mount_options;
  entry.super_options = mount.fs_options;
  const MountRequest request = MountRequestFor(entry);
  return Outcome(::mount(mount.device.c_str(), mount.mount_point.c_str(), mount.fs_type.c_str(),
                         request.flags, request.data.empty() ? nullptr : request.data.c_str()));
}

}  // namespace kelvane::linux_host
