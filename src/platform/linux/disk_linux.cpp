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

namespace kelvane::linux_host {
namespace {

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

DiskControlResult Failed(std::uint32_t error) {
  DiskControlResult result;
  result.error = error;
  return result;
}

DiskControlResult Answer(const std::vector<std::uint8_t>& bytes, void* out, std::size_t out_size) {
  DiskControlResult result;
  result.returned = static_cast<std::uint32_t>(std::min(bytes.size(), out_size));
  if (result.returned > 0) std::memcpy(out, bytes.data(), result.returned);
  return result;
}

class LinuxDiskDevice : public DiskDevice {
 public:
  LinuxDiskDevice(const SysfsDisk& disk, DriveNumber number, std::string device_path)
      : disk_(disk), number_(number), device_path_(std::move(device_path)) {}

  DiskControlResult Control(std::uint32_t code, const void*, std::size_t, void* out,
                            std::size_t out_size) override {
    switch (code) {
      case ioctl::kStorageQueryProperty: return Answer(DescriptorOf(disk_), out, out_size);
      case ioctl::kDiskGetLengthInfo: return Length(out, out_size);
      case ioctl::kStorageGetDeviceNumber: {
        std::vector<std::uint8_t> number(ioctl::device_number::kSize, 0);
        ioctl::WriteU32(number, ioctl::device_number::kDeviceType, kFileDeviceDisk);
        ioctl::WriteU32(number, ioctl::device_number::kDeviceNumber, number_.value());
        if (out_size < number.size()) return Failed(kErrorInsufficientBuffer);
        return Answer(number, out, out_size);
      }
      case ioctl::kDiskUpdateProperties: return RereadPartitions();
      default: return Failed(kErrorInvalidFunction);
    }
  }

  // A whole disk has no file system of its own to flush.
  DiskResult Flush() override { return {}; }

 private:
  // BLKGETSIZE64 on the device file; sysfs's size when it is not a block device (the tests'
  // images) or may not be opened.
  DiskControlResult Length(void* out, std::size_t out_size) {
    if (out_size < ioctl::kLengthInfoSize) return Failed(kErrorInsufficientBuffer);
    std::int64_t length = static_cast<std::int64_t>(disk_.size);
    if (IsBlockDevice(device_path_)) {
      const Descriptor device(::open(device_path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
      std::uint64_t bytes = 0;
      if (device.ok() && ::ioctl(device.get(), BLKGETSIZE64, &bytes) == 0) {
        length = static_cast<std::int64_t>(bytes);
      }
    }
    std::vector<std::uint8_t> info(ioctl::kLengthInfoSize, 0);
    ioctl::WriteI64(info, 0, length);
    return Answer(info, out, out_size);
  }

  // BLKRRPART: the kernel reads the partition table the guest may have changed.
  DiskControlResult RereadPartitions() {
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

void AppendString(std::vector<std::uint8_t>& buffer, std::size_t offset_field,
                  const std::optional<std::string>& text) {
  if (!text) return;
  ioctl::WriteU32(buffer, offset_field, static_cast<std::uint32_t>(buffer.size()));
  buffer.insert(buffer.end(), text->begin(), text->end());
  buffer.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> DescriptorOf(const SysfsDisk& disk) {
  namespace desc = ioctl::device_descriptor;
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
  disks_ = ReadWholeDisks(paths_.sysfs_root);
  const std::optional<std::string> table = ReadSmallFile(paths_.mountinfo);
  mount_table_read_ = table.has_value();
  mounts_ = ParseMountInfo(table.value_or(""));
  system_disks_ = DisksHoldingRoot(paths_, mounts_);
}

DriveNumber LinuxDisks::SystemDrive() const {
  for (std::size_t n = 0; n < disks_.size() && n < 255; ++n) {
    if (IsSystemDisk(DriveNumber(static_cast<std::uint8_t>(n)))) {
      return DriveNumber(static_cast<std::uint8_t>(n));
    }
  }
  return NoDrive;
}

bool LinuxDisks::IsSystemDisk(DriveNumber number) const {
  const SysfsDisk* disk = Disk(number);
  // Without the mount table any disk may hold "/": none may be handed to a virtual machine.
  if (disk && !mount_table_read_) return true;
  return disk && std::find(system_disks_.begin(), system_disks_.end(), disk->name) !=
                     system_disks_.end();
}

const SysfsDisk* LinuxDisks::Disk(DriveNumber number) const {
  if (number.IsNone() || number.value() >= disks_.size()) return nullptr;
  return &disks_[number.value()];
}

std::string LinuxDisks::DevicePath(const std::string& name) const {
  return paths_.dev_root + "/" + name;
}

DiskOpenResult LinuxDisks::OpenPhysicalDrive(DriveNumber number, DiskAccess) {
  DiskOpenResult result;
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
  result.device = std::make_unique<LinuxDiskDevice>(*disk, number, path);
  return result;
}

DiskOpenResult LinuxDisks::OpenVolume(char, DiskAccess) {
  DiskOpenResult result;
  result.error = kErrorFileNotFound;
  return result;
}

DriveType LinuxDisks::RootDriveType(char) { return DriveType::NoRootDir; }

std::uint32_t LinuxDisks::SetErrorMode(std::uint32_t mode) {
  const std::uint32_t previous = error_mode_;
  error_mode_ = mode;
  return previous;
}

}  // namespace kelvane::linux_host
