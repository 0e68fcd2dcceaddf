#include "platform/linux/partition_mounts_linux.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/linux/linux_error.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

DiskResult Outcome(int result) { return {result == 0 ? 0 : ErrorFromErrno(errno)}; }

// The drive whose disk, or one of whose partitions, has the device number `device_number`
// ("8:17") or the name `device_name` ("sdb1"); NoDrive when it is on none of the disks.
DriveNumber DriveOfDevice(const LinuxDisks& disks, const std::string& device_number,
                          const std::string& device_name) {
  const auto matches = [&](const std::string& name, const std::string& number) {
    return (!number.empty() && number == device_number) || (!device_name.empty() && name == device_name);
  };
  for (std::size_t n = 0; n < disks.disks().size() && n < 255; ++n) {
    const SysfsDisk& disk = disks.disks()[n];
    bool on_disk = matches(disk.name, disk.device_number);
    for (const SysfsPartition& p : disk.partitions) on_disk = on_disk || matches(p.name, p.device_number);
    if (on_disk) return DriveNumber(static_cast<std::uint8_t>(n));
  }
  return NoDrive;
}

// The drive of a mount's device.
DriveNumber DriveOf(const LinuxDisks& disks, const MountEntry& entry) {
  const std::string source_name =
      entry.source.rfind("/dev/", 0) == 0 ? entry.source.substr(5) : std::string();
  return DriveOfDevice(disks, entry.device_number, source_name);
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

DriveNumber LinuxPartitionMounts::DriveHoldingFile(const std::wstring& path) {
  std::string file = ToUtf8(path);
  std::replace(file.begin(), file.end(), '\\', '/');
  struct stat st{};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return NoDrive;
  const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  const DriveNumber drive = DriveOfDevice(disks_, device, {});
  if (!drive.IsNone()) return drive;
  for (const MountEntry& entry : disks_.mounts()) {
    if (entry.device_number == device) return DriveOf(disks_, entry);
  }
  return NoDrive;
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
