/*
 * Lists the mounts and partitions of the disks LinuxDisks found, skipping system disks, and syncs,
 * unmounts and remounts them with system calls. A mount or file is tied to a disk by comparing
 * major:minor numbers, or the name after /dev/ in a mount's source, with each disk and its
 * partitions. The disk's index is its DriveNumber, and failures return errno through
 * ErrorFromErrno.
 */
#include "platform/linux/partition_mounts_linux.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/linux/linux_error.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

DiskResult Outcome(int result) { return {result == 0 ? 0 : ErrorFromErrno(errno)}; }

// Where a device is: its drive (NoDrive when it is on none of the disks) and its partition
// (0 for a whole disk).
struct Place {
  DriveNumber drive;
  unsigned partition = 0;
  std::string name;  // the device's name ("sdb1")
};

// The place of the disk, or partition, with the device number `device_number` ("8:17") or the
// name `device_name` ("sdb1").
Place PlaceOfDevice(const LinuxDisks& disks, const std::string& device_number,
                    const std::string& device_name) {
  const auto matches = [&](const std::string& name, const std::string& number) {
    return (!number.empty() && number == device_number) || (!device_name.empty() && name == device_name);
  };
  // Drives are numbered by their index among the disks, so only the first 255 can be found. Each
  // disk's own number or name is tried before its partitions', which give their sysfs numbers.
  for (std::size_t n = 0; n < disks.disks().size() && n < 255; ++n) {
    const SysfsDisk& disk = disks.disks()[n];
    const DriveNumber drive(static_cast<std::uint8_t>(n));
    if (matches(disk.name, disk.device_number)) return {drive, 0, disk.name};
    for (const SysfsPartition& p : disk.partitions) {
      if (matches(p.name, p.device_number)) return {drive, p.number, p.name};
    }
  }
  return {};
}

std::string UuidOf(const std::map<std::string, std::string>& uuids, const std::string& name) {
  const auto found = uuids.find(name);
  return found == uuids.end() ? std::string() : found->second;
}

// The place of a mount's device.
Place PlaceOf(const LinuxDisks& disks, const MountEntry& entry) {
  // Only a source under /dev/ gives a name: "/dev/sdb1" becomes "sdb1", while a source such as
  // "tmpfs" gives none and leaves the device number alone to match.
  const std::string source_name =
      entry.source.rfind("/dev/", 0) == 0 ? entry.source.substr(5) : std::string();
  return PlaceOfDevice(disks, entry.device_number, source_name);
}

}  // namespace

std::vector<MountedPartition> LinuxPartitionMounts::Mounted() {
  std::vector<MountedPartition> mounted;
  const std::map<std::string, std::string> uuids = FileSystemUuids(disks_.paths().dev_root);
  for (const MountEntry& entry : disks_.mounts()) {
    const Place place = PlaceOf(disks_, entry);
    // Mounts of other devices and of system disks are skipped; a partition mounted in several
    // places yields one item per mount entry.
    if (place.drive.IsNone() || disks_.IsSystemDisk(place.drive)) continue;
    mounted.push_back({place.drive, entry.source, entry.mount_point, entry.fs_type, entry.mount_options,
                       entry.super_options, place.partition, UuidOf(uuids, place.name)});
  }
  return mounted;
}

std::vector<DrivePartition> LinuxPartitionMounts::Partitions(DriveNumber drive) {
  const SysfsDisk* disk = disks_.Disk(drive);
  if (!disk || disks_.IsSystemDisk(drive)) return {};
  const std::map<std::string, std::string> uuids = FileSystemUuids(disks_.paths().dev_root);
  std::vector<DrivePartition> partitions;
  // A disk with no partitions is offered whole, as partition 0.
  if (disk->partitions.empty()) {
    partitions.push_back({disks_.DevicePath(disk->name), 0, UuidOf(uuids, disk->name)});
  }
  for (const SysfsPartition& p : disk->partitions) {
    partitions.push_back({disks_.DevicePath(p.name), p.number, UuidOf(uuids, p.name)});
  }
  // Sorting by number puts partitions in ascending order, whatever order the disk held them in.
  std::sort(partitions.begin(), partitions.end(),
            [](const DrivePartition& a, const DrivePartition& b) { return a.number < b.number; });
  return partitions;
}

DriveNumber LinuxPartitionMounts::DriveHoldingFile(const std::wstring& path) {
  std::string file = ToUtf8(path);
  // The core joins folders with backslashes; they become slashes before stat.
  std::replace(file.begin(), file.end(), '\\', '/');
  struct stat st{};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return NoDrive;
  // The number is written as major:minor, the form sysfs and mountinfo use, e.g. "8:17".
  const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  const DriveNumber drive = PlaceOfDevice(disks_, device, {}).drive;
  if (!drive.IsNone()) return drive;
  for (const MountEntry& entry : disks_.mounts()) {
    if (entry.device_number == device) return PlaceOf(disks_, entry).drive;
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
  // Only a missing mount point is recreated; mkdir's result is not checked, and the mount call's
  // outcome is what returns.
  if (::stat(mount.mount_point.c_str(), &st) != 0 && errno == ENOENT) {
    ::mkdir(mount.mount_point.c_str(), 0755);
  }
  // MountRequestFor reads only the two option fields, so a bare entry carrying them yields the
  // flags and data.
  MountEntry entry;
  entry.mount_options = mount.mount_options;
  entry.super_options = mount.fs_options;
  const MountRequest request = MountRequestFor(entry);
  return Outcome(::mount(mount.device.c_str(), mount.mount_point.c_str(), mount.fs_type.c_str(),
                         request.flags, request.data.empty() ? nullptr : request.data.c_str()));
}

}  // namespace kelvane::linux_host
