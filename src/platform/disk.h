#pragma once
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvane {

// A physical drive number, as in \\.\PHYSICALDRIVE<n>. A default-constructed value is NoDrive
// (255), never 0: a forgotten initialisation must not address drive 0, which is normally the
// drive Windows runs from. The disk service refuses to open NoDrive.
class DriveNumber {
 public:
  constexpr DriveNumber() = default;
  explicit constexpr DriveNumber(std::uint8_t value) : value_(value) {}

  constexpr std::uint8_t value() const { return value_; }
  constexpr bool IsNone() const { return value_ == 255; }
  friend constexpr auto operator<=>(DriveNumber, DriveNumber) = default;

 private:
  std::uint8_t value_ = 255;
};

inline constexpr DriveNumber NoDrive{};

// The disks the running system needs: they are never offered, matched, dropped or opened for
// writing. A default-constructed set is not known, and then every disk counts as one of them
// (nothing is offered): a forgotten or failed determination must not hand the system's disk to a
// virtual machine.
class SystemDisks {
 public:
  SystemDisks() = default;
  // Not known; `error` is the Windows code of the step that failed, for the message.
  static SystemDisks Unknown(std::uint32_t error) {
    SystemDisks set;
    set.error_ = error;
    return set;
  }
  static SystemDisks Of(std::vector<std::uint32_t> disks) {
    SystemDisks set;
    set.known_ = true;
    for (std::uint32_t disk : disks) set.Add(disk);
    return set;
  }

  bool known() const { return known_; }
  std::uint32_t error() const { return error_; }
  // Sorted, each once; empty when not known.
  const std::vector<std::uint32_t>& disks() const { return disks_; }
  bool Holds(std::uint32_t disk) const {
    return !known_ || std::find(disks_.begin(), disks_.end(), disk) != disks_.end();
  }
  bool Holds(DriveNumber number) const { return Holds(std::uint32_t{number.value()}); }
  void Add(std::uint32_t disk) {
    const auto at = std::lower_bound(disks_.begin(), disks_.end(), disk);
    if (at == disks_.end() || *at != disk) disks_.insert(at, disk);
  }
  friend bool operator==(const SystemDisks&, const SystemDisks&) = default;

 private:
  bool known_ = false;
  std::uint32_t error_ = 0;
  std::vector<std::uint32_t> disks_;
};

// Access rights for CreateFile (0 opens a device for control codes only).
enum class DiskAccess : std::uint32_t {
  None = 0,
  Read = 0x80000000u,        // GENERIC_READ
  ReadWrite = 0xC0000000u,   // GENERIC_READ | GENERIC_WRITE
};

// GetDriveType results.
enum class DriveType : std::uint32_t {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

// SetErrorMode flag that keeps Windows from asking the user about unreadable media.
inline constexpr std::uint32_t kSemFailCriticalErrors = 0x0001;

// Outcome of a disk call: 0 or the Windows error code of the call that failed. The code travels
// with the result, so no caller has to read a thread's last error "right after" the call.
struct DiskResult {
  std::uint32_t error = 0;
  bool ok() const { return error == 0; }
};

struct DiskControlResult : DiskResult {
  std::uint32_t returned = 0;  // output bytes written
};

// Names a volume call gives: volume names ("\\?\Volume{…}\"), or the roots and folders a volume
// is mounted at ("E:\", "C:\Mount\Stick\").
struct VolumeNamesResult : DiskResult {
  std::vector<std::wstring> names;
};

struct VolumeNameResult : DiskResult {
  std::wstring name;
};

// An open physical drive or volume. Destroying it closes the handle.
class DiskDevice {
 public:
  virtual ~DiskDevice() = default;
  // DeviceIoControl: sends `code` with the input bytes and fills at most `out_size` output bytes.
  virtual DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size,
                                    void* out, std::size_t out_size) = 0;
  // FlushFileBuffers: writes the host's cached data of a volume to the disk.
  virtual DiskResult Flush() = 0;
  // GetStorageDependencyInformation with GET_STORAGE_DEPENDENCY_FLAG_HOST_VOLUMES, for a volume on
  // a virtual disk: the HostVolumeName of every entry, the volumes that hold the virtual disk's
  // file. The buffer grows as the call asks.
  virtual VolumeNamesResult HostVolumes() = 0;
};

struct DiskOpenResult : DiskResult {
  std::unique_ptr<DiskDevice> device;  // set exactly when ok()
};

// Raw access to the host's drives and volumes. Every device is opened as an existing device that
// others may keep reading and writing (FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING).
class DiskService {
 public:
  virtual ~DiskService() = default;

  // \\.\PHYSICALDRIVE<n>. NoDrive is refused (ERROR_INVALID_PARAMETER).
  virtual DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) = 0;
  // \\.\<letter>: for a letter A..Z (any other: ERROR_INVALID_PARAMETER).
  virtual DiskOpenResult OpenVolume(char letter, DiskAccess access) = 0;
  // A volume by a path that names its device: "\\.\E:", a volume name as FindVolumes gives it
  // ("\\?\Volume{…}\") or "\\?\GLOBALROOT\Device\HarddiskVolume3". A final backslash is left
  // out of the open: with it, CreateFileW would open the volume's root folder, not the volume.
  virtual DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) = 0;
  // FindFirstVolumeW, FindNextVolumeW up to ERROR_NO_MORE_FILES, FindVolumeClose: the name of
  // every volume, in the system's order.
  virtual VolumeNamesResult FindVolumes() = 0;
  // GetVolumePathNamesForVolumeNameW: the drive-letter roots and folders the volume is mounted
  // at, as the system lists them (none for a volume without either).
  virtual VolumeNamesResult VolumePathNames(const std::wstring& volume_name) = 0;
  // GetVolumePathNameW: the mount point of the volume that holds `path` ("C:\", "C:\Mount\Stick\").
  virtual VolumeNameResult VolumePathOf(const std::wstring& path) = 0;
  // GetVolumeNameForVolumeMountPointW: the volume name of a mount point ("E:\", a folder).
  virtual VolumeNameResult VolumeNameOf(const std::wstring& mount_point) = 0;
  // GetDriveTypeW of a root: "E:\", a mount folder or a volume name.
  virtual DriveType VolumeRootType(const std::wstring& root) = 0;
  // GetDriveType of the root "<letter>:\" (not named so: <windows.h> makes that a macro).
  // It has no error code: DRIVE_UNKNOWN and DRIVE_NO_ROOT_DIR are its failures.
  virtual DriveType RootDriveType(char letter) = 0;
  // SetErrorMode: sets the process's error mode and gives the previous one (it cannot fail).
  virtual std::uint32_t SetErrorMode(std::uint32_t mode) = 0;
};

}  // namespace kelvane
