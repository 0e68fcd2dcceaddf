/*
 * Answers the disk seam's Windows-style requests from sysfs, the mount table and the device files.
 * LinuxDisks reads the disk list, the mounts and the swap areas once, in its constructor, and
 * keeps them. Drive numbers are indexes into that list. OpenPhysicalDrive and OpenVolumePath hand
 * out small device objects that answer a few control codes by filling Windows byte layouts, which
 * Answer copies into the caller's buffer as far as it fits. Volume lookups map a core path to the
 * mount point that holds it.
 */
#include "platform/linux/disk_linux.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/disk_ioctl.h"
#include "platform/linux/linux_error.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

// Windows error codes, in the form the seam's callers read, rather than errno values.
constexpr std::uint32_t kErrorInvalidFunction = 1;
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInsufficientBuffer = 122;
constexpr std::uint32_t kFileDeviceDisk = 7;  // FILE_DEVICE_DISK

// A file descriptor that is closed on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool IsBlockDevice(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

// A result that carries only an error code, with nothing copied out.
DiskControlResult Failed(std::uint32_t error) {
  DiskControlResult result;
  result.error = error;
  return result;
}

// Copies as many bytes as fit in out and reports that count. A short buffer truncates with no
// error, so callers that need the whole layout check out_size first. Example: a 12-byte answer
// into an 8-byte buffer returns 8.
DiskControlResult Answer(const std::vector<std::uint8_t>& bytes, void* out, std::size_t out_size) {
  DiskControlResult result;
  result.returned = static_cast<std::uint32_t>(std::min(bytes.size(), out_size));
  if (result.returned > 0) std::memcpy(out, bytes.data(), result.returned);
  return result;
}

// Linux knows no storage dependencies: no device stands on a virtual disk's file here.
VolumeNamesResult NoHostVolumes() {
  VolumeNamesResult result;
  result.error = kErrorInvalidFunction;
  return result;
}

class LinuxDiskDevice : public DiskDevice {
 public:
  // disk_ refers into LinuxDisks::disks_, so this device must not outlive the LinuxDisks that
  // opened it.
  LinuxDiskDevice(const SysfsDisk& disk, DriveNumber number, std::string device_path)
      : disk_(disk), number_(number), device_path_(std::move(device_path)) {}

  // The input buffer is ignored because none of the answered codes reads one.
  DiskControlResult Control(std::uint32_t code, const void*, std::size_t, void* out,
                            std::size_t out_size) override {
    switch (code) {
      // The descriptor is cut to out_size when the buffer is short, and no error is reported.
      case ioctl::kStorageQueryProperty: return Answer(DescriptorOf(disk_), out, out_size);
      case ioctl::kDiskGetLengthInfo: return Length(out, out_size);
      case ioctl::kStorageGetDeviceNumber: {
        std::vector<std::uint8_t> number(ioctl::device_number::kSize, 0);
        ioctl::WriteU32(number, ioctl::device_number::kDeviceType, kFileDeviceDisk);
        ioctl::WriteU32(number, ioctl::device_number::kDeviceNumber, number_.value());
        // The device-number layout is small and fixed, so a short buffer is refused rather than
        // truncated.
        if (out_size < number.size()) return Failed(kErrorInsufficientBuffer);
        return Answer(number, out, out_size);
      }
      case ioctl::kDiskUpdateProperties: return RereadPartitions();
      default: return Failed(kErrorInvalidFunction);
    }
  }

  // A whole disk has no file system of its own to flush.
  DiskResult Flush() override { return {}; }
  VolumeNamesResult HostVolumes() override { return NoHostVolumes(); }

 private:
  // BLKGETSIZE64 on the device file; sysfs's size when it is not a block device (the tests'
  // images) or may not be opened.
  DiskControlResult Length(void* out, std::size_t out_size) {
    // The length starts as sysfs's size. Only a successful BLKGETSIZE64 replaces it, so a failed
    // open or ioctl still answers with a length.
    if (out_size < ioctl::kLengthInfoSize) return Failed(kErrorInsufficientBuffer);
    std::int64_t length = static_cast<std::int64_t>(disk_.size);
    if (IsBlockDevice(device_path_)) {
      const Descriptor device(::open(device_path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
      std::uint64_t bytes = 0;
      if (device.ok() && ::ioctl(device.get(), BLKGETSIZE64, &bytes) == 0) {
        length = static_cast<std::int64_t>(bytes);
      }
    }
    // The length is the only field filled, at offset 0.
    std::vector<std::uint8_t> info(ioctl::kLengthInfoSize, 0);
    ioctl::WriteI64(info, 0, length);
    return Answer(info, out, out_size);
  }

  // BLKRRPART: the kernel reads the partition table the guest may have changed.
  DiskControlResult RereadPartitions() {
    // A regular image file has no partition table in the kernel, so nothing is re-read and success
    // is reported.
    if (!IsBlockDevice(device_path_)) return {};
    const Descriptor device(::open(device_path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!device.ok()) return Failed(ErrorFromErrno(errno));
    if (::ioctl(device.get(), BLKRRPART) != 0) return Failed(ErrorFromErrno(errno));
    return {};
  }

  const SysfsDisk& disk_;
  DriveNumber number_;
  std::string device_path_;
};

// A mounted file system, standing in for a volume: it answers which disks it lies on.
class LinuxMountDevice : public DiskDevice {
 public:
  // disks holds drive numbers, that is, positions in LinuxDisks::disks_.
  explicit LinuxMountDevice(std::vector<std::uint32_t> disks) : disks_(std::move(disks)) {}

  DiskControlResult Control(std::uint32_t code, const void*, std::size_t, void* out,
                            std::size_t out_size) override {
    namespace ext = ioctl::disk_extents;
    // Only the disk-extents query is answered; every other code gets ERROR_INVALID_FUNCTION.
    if (code != ioctl::kVolumeGetVolumeDiskExtents) return Failed(kErrorInvalidFunction);
    // The buffer is never smaller than the fixed header. A mount with no disks, such as tmpfs,
    // therefore still answers with a count of 0. Example: 2 disks need kExtents + 2 × kExtentSize
    // bytes.
    std::vector<std::uint8_t> bytes(std::max(ext::kSize, ext::kExtents + disks_.size() * ext::kExtentSize), 0);
    // The count is written before the size check, so a truncated answer still tells the caller how
    // many extents to make room for.
    ioctl::WriteU32(bytes, ext::kNumberOfDiskExtents, static_cast<std::uint32_t>(disks_.size()));
    if (out_size < bytes.size()) {
      if (out_size < ext::kSize) return Failed(kErrorInsufficientBuffer);
      // When the extents don't fit but the header does, only the bytes before the first extent are
      // copied, and kErrorMoreData tells the caller to retry with a larger buffer.
      DiskControlResult more = Answer({bytes.begin(), bytes.begin() + ext::kExtents}, out, out_size);
      more.error = ioctl::kErrorMoreData;
      return more;
    }
    // Only the disk numbers are written; the offset and length of each extent stay zero.
    for (std::size_t i = 0; i < disks_.size(); ++i) {
      ioctl::WriteU32(bytes, ext::kExtents + i * ext::kExtentSize + ext::kDiskNumber, disks_[i]);
    }
    return Answer(bytes, out, out_size);
  }
  DiskResult Flush() override { return {}; }
  VolumeNamesResult HostVolumes() override { return NoHostVolumes(); }

 private:
  std::vector<std::uint32_t> disks_;
};

// A core path (backslashes joined, as on Windows) as Linux writes it.
std::string UnixPath(const std::wstring& path) {
  // Example: \mnt\data becomes /mnt/data. Only the separators change.
  std::string unix_path = ToUtf8(path);
  std::replace(unix_path.begin(), unix_path.end(), '\\', '/');
  return unix_path;
}

bool IsFolderOf(const std::string& folder, const std::string& path) {
  // The root holds every absolute path. For any other folder, the trailing "/" keeps /mnt/a from
  // claiming /mnt/ab.
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path == folder || path.starts_with(folder + "/");
}

void AppendString(std::vector<std::uint8_t>& buffer, std::size_t offset_field,
                  const std::optional<std::string>& text) {
  // A missing string leaves its offset field at 0. Otherwise the offset is the buffer's current
  // end, where the text and its terminating zero are appended.
  if (!text) return;
  ioctl::WriteU32(buffer, offset_field, static_cast<std::uint32_t>(buffer.size()));
  buffer.insert(buffer.end(), text->begin(), text->end());
  buffer.push_back(0);
}

bool IsMountPoint(const std::vector<MountEntry>& mounts, const std::string& point) {
  return std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& m) { return m.mount_point == point; });
}

}  // namespace

std::vector<std::uint8_t> DescriptorOf(const SysfsDisk& disk) {
  namespace desc = ioctl::device_descriptor;
  // Version holds the fixed size. Size is written last, after the strings are appended, so it
  // covers the whole buffer.
  std::vector<std::uint8_t> buffer(desc::kFixedSize, 0);
  ioctl::WriteU32(buffer, desc::kVersion, desc::kFixedSize);
  buffer[desc::kRemovableMedia] = disk.removable ? 1 : 0;
  ioctl::WriteU32(buffer, desc::kBusType, disk.usb ? ioctl::kBusTypeUsb : 0);
  AppendString(buffer, desc::kVendorIdOffset, disk.vendor);
  AppendString(buffer, desc::kProductIdOffset, disk.model);
  ioctl::WriteU32(buffer, desc::kSize, static_cast<std::uint32_t>(buffer.size()));
  return buffer;
}

LinuxDisks::LinuxDisks(LinuxHostPaths paths) : paths_(std::move(paths)) {
  // The disk list is read here and never again, since drive numbers are positions in it.
  disks_ = ReadWholeDisks(paths_.sysfs_root);
  const std::optional<std::string> table = ReadSmallFile(paths_.mountinfo);
  // A missing mount table or swap file parses as empty text. These flags remember the failure, so
  // the system-disk checks count every disk then instead of none.
  mount_table_read_ = table.has_value();
  mounts_ = ParseMountInfo(table.value_or(""));
  const std::optional<std::string> swaps = ReadSmallFile(paths_.swaps);
  swaps_read_ = swaps.has_value();
  system_disks_ = SystemDiskNames(paths_, mounts_, ParseSwaps(swaps.value_or("")));
}

SystemDisks LinuxDisks::SystemDiskSet() const {
  // Without the mount table any disk may hold "/", without the swap areas any disk may hold
  // swap: none may be handed to a virtual machine.
  if (!mount_table_read_ || !swaps_read_) return SystemDisks::Unknown(kErrorFileNotFound);
  // A system disk's drive number is its index in disks_.
  std::vector<std::uint32_t> numbers;
  for (std::size_t n = 0; n < disks_.size(); ++n) {
    if (std::find(system_disks_.begin(), system_disks_.end(), disks_[n].name) != system_disks_.end()) {
      numbers.push_back(static_cast<std::uint32_t>(n));
    }
  }
  return SystemDisks::Of(std::move(numbers));
}

bool LinuxDisks::IsSystemDisk(DriveNumber number) const {
  const SysfsDisk* disk = Disk(number);
  // Without both tables, every existing disk counts as a system disk. A number with no disk still
  // gives false.
  if (disk && (!mount_table_read_ || !swaps_read_)) return true;
  return disk && std::find(system_disks_.begin(), system_disks_.end(), disk->name) !=
                     system_disks_.end();
}

const SysfsDisk* LinuxDisks::Disk(DriveNumber number) const {
  // Both NoDrive and a number past the end give null.
  if (number.IsNone() || number.value() >= disks_.size()) return nullptr;
  return &disks_[number.value()];
}

std::string LinuxDisks::DevicePath(const std::string& name) const {
  return paths_.dev_root + "/" + name;
}

DiskOpenResult LinuxDisks::OpenPhysicalDrive(DriveNumber number, DiskAccess) {
  DiskOpenResult result;
  // The checks run in order: no number, no such disk, system disk, then the device file's
  // presence. Each gives its own error code.
  if (number.IsNone()) {
    result.error = kErrorInvalidParameter;
    return result;
  }
  const SysfsDisk* disk = Disk(number);
  if (!disk) {
    result.error = kErrorFileNotFound;
    return result;
  }
  // The system's own disk is never handed out, whatever the caller checked before.
  if (IsSystemDisk(number)) {
    result.error = kErrorAccessDenied;
    return result;
  }
  const std::string path = DevicePath(disk->name);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    result.error = ErrorFromErrno(errno);
    return result;
  }
  // The device keeps a reference to *disk, which lives in disks_.
  result.device = std::make_unique<LinuxDiskDevice>(*disk, number, path);
  return result;
}

DiskOpenResult LinuxDisks::OpenVolume(char, DiskAccess) {
  DiskOpenResult result;
  result.error = kErrorFileNotFound;
  return result;
}

DriveType LinuxDisks::RootDriveType(char) { return DriveType::NoRootDir; }

// An empty list, with no error.
VolumeNamesResult LinuxDisks::FindVolumes() { return {}; }

VolumeNamesResult LinuxDisks::VolumePathNames(const std::wstring&) {
  VolumeNamesResult result;
  result.error = kErrorFileNotFound;
  return result;
}

VolumeNameResult LinuxDisks::VolumePathOf(const std::wstring& path) {
  VolumeNameResult result;
  const std::string unix_path = UnixPath(path);
  const MountEntry* holder = nullptr;
  // The longest containing mount point wins. With >=, a later entry with the same mount point
  // replaces an earlier one. Example: for /home/u/x with mounts /, /home and /home/u, /home/u is
  // chosen.
  for (const MountEntry& mount : mounts_) {
    if (IsFolderOf(mount.mount_point, unix_path) &&
        (!holder || mount.mount_point.size() >= holder->mount_point.size())) {
      holder = &mount;
    }
  }
  if (!holder) {
    result.error = kErrorFileNotFound;
    return result;
  }
  // The volume name is the mount point itself.
  result.name = FromUtf8(holder->mount_point);
  return result;
}

VolumeNameResult LinuxDisks::VolumeNameOf(const std::wstring& mount_point) {
  VolumeNameResult result;
  const std::string point = UnixPath(mount_point);
  // Only an exact mount point is accepted, not a folder inside one.
  if (!IsMountPoint(mounts_, point)) {
    result.error = kErrorFileNotFound;
    return result;
  }
  result.name = FromUtf8(point);
  return result;
}

DiskOpenResult LinuxDisks::OpenVolumePath(const std::wstring& path, DiskAccess) {
  DiskOpenResult result;
  const std::string point = UnixPath(path);
  if (!IsMountPoint(mounts_, point)) {
    result.error = kErrorFileNotFound;
    return result;
  }
  std::vector<std::uint32_t> numbers;
  // Disk names that have no entry in the disk list are dropped, so the answer holds only drive
  // numbers the scans know.
  for (const std::string& name : DisksHoldingMount(paths_, mounts_, point)) {
    const auto disk = std::find_if(disks_.begin(), disks_.end(), [&](const SysfsDisk& d) { return d.name == name; });
    if (disk != disks_.end()) numbers.push_back(static_cast<std::uint32_t>(disk - disks_.begin()));
  }
  result.device = std::make_unique<LinuxMountDevice>(std::move(numbers));
  return result;
}

DriveType LinuxDisks::VolumeRootType(const std::wstring&) { return DriveType::NoRootDir; }

std::uint32_t LinuxDisks::SetErrorMode(std::uint32_t mode) {
  // Returns the previous mode, as Windows' SetErrorMode does; the first call returns 0.
  const std::uint32_t previous = error_mode_;
  error_mode_ = mode;
  return previous;
}

}  // namespace kelvane::linux_host
