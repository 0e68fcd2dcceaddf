#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/process_life.h"
#include "platform/disk.h"
#include "platform/disk_ioctl.h"

namespace kelvane::fakes {

// Windows error codes the room reports.
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidFunction = 1;
inline constexpr std::uint32_t kErrorNotReady = 21;
inline constexpr std::uint32_t kErrorNotSupported = 50;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;

// A physical drive as a test describes it.
struct FakeDrive {
  // Identification strings as the device reports them (padding, hex encoding and all);
  // nullopt leaves the descriptor's offset at 0.
  std::optional<std::string> vendor = "Acme";
  std::optional<std::string> product = "Flash";
  std::uint32_t bus_type = ioctl::kBusTypeUsb;
  // Length in bytes; nullopt makes the length query fail with `length_error`.
  std::optional<std::int64_t> length = 16'008'609'792;
  std::uint32_t length_error = kErrorNotSupported;
  // When set, the descriptor query answers with exactly these bytes instead.
  std::optional<std::vector<std::uint8_t>> raw_descriptor;
  bool descriptor_fails = false;
  // Opening with GENERIC_READ fails while access 0 still opens (a drive held by another program).
  bool read_open_fails = false;
  bool open_fails = false;
};

// One extent of a volume: a stretch of a disk.
struct FakeExtent {
  std::uint32_t disk = 0;
  std::int64_t offset = 1 << 20;
  std::int64_t length = std::int64_t{1} << 30;
};

// A volume, with what was done to it. A volume added with a letter is mounted at "<letter>:\",
// one added without at its folders only, or nowhere.
struct FakeVolume {
  DriveType type = DriveType::Removable;
  // The disk of its one extent. Without it (and without `extents`) the disk-extents query fails:
  // with ERROR_NOT_READY when there is no medium, else with ERROR_INVALID_FUNCTION.
  std::optional<std::uint32_t> device_number{};
  std::uint32_t bus_type = ioctl::kBusTypeUsb;
  bool open_fails = false;
  // Opening for reading and writing fails (access denied) while access 0 still opens.
  bool read_write_open_fails = false;
  // Lock attempts that fail (access denied: the volume is in use) before one succeeds; -1: all.
  int lock_failures = 0;
  // IOCTL_STORAGE_CHECK_VERIFY2 finds a medium (a CD/DVD drive's disc).
  bool has_medium = true;
  // Folders it is mounted in ("C:\Mount\Stick\"), listed after its letter's root.
  std::vector<std::wstring> folders{};
  // Every extent, for a volume on several disks or with several stretches of one; replaces
  // `device_number`'s one extent.
  std::optional<std::vector<FakeExtent>> extents{};
  std::uint32_t extents_error = 0;  // the disk-extents query fails with it
  // For a volume on a virtual disk: the volumes that hold the disk's file (the storage
  // dependency query answers them, or fails with `host_volumes_error`).
  std::vector<std::wstring> host_volumes{};
  std::uint32_t host_volumes_error = 0;

  // Set by the room: "\\?\Volume{…}\" and "\Device\HarddiskVolume<n>".
  std::wstring name{};
  std::wstring nt_name{};

  int lock_attempts = 0;
  int flushes = 0;
  int dismounts = 0;
};

// One call that reached the room.
struct DiskCall {
  // "\\.\PHYSICALDRIVE3", "\\.\E:", a volume name, or "E:\" for GetDriveType
  std::string path;
  std::string what;          // "open", "ioctl", "flush", "type", "dependency"
  std::uint32_t code = 0;    // access for "open", control code for "ioctl"
  bool critical_errors_off = false;
  friend bool operator==(const DiskCall&, const DiskCall&) = default;
};

// The host's drives and volumes for the tests: descriptors are built in Windows' byte layout,
// every call is recorded, and open devices are counted.
class FakeDiskRoom : public DiskService {
 public:
  FakeDiskRoom() = default;
  FakeDiskRoom(const FakeDiskRoom&) = delete;
  FakeDiskRoom& operator=(const FakeDiskRoom&) = delete;
  ~FakeDiskRoom() override;

  FakeDrive& AddDrive(std::uint8_t number, FakeDrive drive = {});
  // Volumes are listed in the order they were added; adding a letter again replaces its volume.
  FakeVolume& AddVolume(char letter, FakeVolume volume);
  FakeVolume& AddUnletteredVolume(FakeVolume volume);
  void RemoveDrive(std::uint8_t number) { drives_.erase(number); }
  FakeDrive& drive(std::uint8_t number) { return drives_.at(number); }
  FakeVolume& volume(char letter);
  // The volume enumeration fails with this code (0: it works).
  void FailFindVolumes(std::uint32_t error) { find_volumes_error_ = error; }

  // Makes every control call with this code fail (with `error`) until cleared.
  void FailControl(std::uint32_t code, std::uint32_t error = kErrorInvalidFunction);
  void ClearFailures() { failing_codes_.clear(); }

  int open_handles() const { return open_handles_; }
  int opens() const { return opens_; }
  const std::vector<DiskCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Control codes sent to one device path, in order.
  std::vector<std::uint32_t> ControlCodes(const std::string& path) const;
  std::uint32_t error_mode() const { return error_mode_; }
  int error_mode_changes() const { return error_mode_changes_; }

  // The descriptor bytes the room answers for a drive (exposed for parser tests).
  static std::vector<std::uint8_t> BuildDescriptor(const std::optional<std::string>& vendor,
                                                   const std::optional<std::string>& product,
                                                   std::uint32_t bus_type);

  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override;
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override;
  DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override;
  VolumeNamesResult FindVolumes() override;
  VolumeNamesResult VolumePathNames(const std::wstring& volume_name) override;
  VolumeNameResult VolumePathOf(const std::wstring& path) override;
  VolumeNameResult VolumeNameOf(const std::wstring& mount_point) override;
  DriveType VolumeRootType(const std::wstring& root) override;
  DriveType RootDriveType(char letter) override;
  std::uint32_t SetErrorMode(std::uint32_t mode) override;

  // A killed program reaches no drive (see process_life.h).
  const ProcessLife* life = nullptr;

 private:
  friend class FakeDiskDevice;
  struct MountedVolume {
    std::optional<char> letter;
    FakeVolume volume;
    std::vector<std::wstring> MountPoints() const;
  };

  MountedVolume* Find(const std::wstring& path_or_name);
  DiskOpenResult OpenMounted(MountedVolume* mounted, const std::string& path, DiskAccess access);
  DiskControlResult Control(const std::string& path, std::optional<std::uint8_t> drive,
                            FakeVolume* volume, std::uint32_t code, const void* in,
                            std::size_t in_size, void* out, std::size_t out_size);
  DiskResult Flush(const std::string& path, FakeVolume* volume);
  VolumeNamesResult HostVolumes(const std::string& path, FakeVolume* volume);
  void Closed() { --open_handles_; }
  void Record(std::string path, std::string what, std::uint32_t code);

  std::map<std::uint8_t, FakeDrive> drives_;
  std::deque<MountedVolume> volumes_;  // a deque: references stay valid as volumes are added
  std::uint32_t find_volumes_error_ = 0;
  std::map<std::uint32_t, std::uint32_t> failing_codes_;
  std::vector<DiskCall> calls_;
  std::uint32_t error_mode_ = 0;
  int error_mode_changes_ = 0;
  int open_handles_ = 0;
  int opens_ = 0;
};

}  // namespace kelvane::fakes
