#pragma once
#include <cstdint>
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

// A lettered volume, with what was done to it.
struct FakeVolume {
  DriveType type = DriveType::Removable;
  // STORAGE_DEVICE_NUMBER.DeviceNumber; nullopt makes the query fail.
  std::optional<std::uint32_t> device_number;
  std::uint32_t bus_type = ioctl::kBusTypeUsb;
  bool open_fails = false;
  // Opening for reading and writing fails (access denied) while access 0 still opens.
  bool read_write_open_fails = false;
  // Lock attempts that fail (access denied: the volume is in use) before one succeeds; -1: all.
  int lock_failures = 0;
  // IOCTL_STORAGE_CHECK_VERIFY2 finds a medium (a CD/DVD drive's disc).
  bool has_medium = true;

  int lock_attempts = 0;
  int flushes = 0;
  int dismounts = 0;
};

// One call that reached the room.
struct DiskCall {
  std::string path;          // "\\.\PHYSICALDRIVE3", "\\.\E:" or "E:\" for GetDriveType
  std::string what;          // "open", "ioctl", "flush", "type"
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
  FakeVolume& AddVolume(char letter, FakeVolume volume);
  void RemoveDrive(std::uint8_t number) { drives_.erase(number); }
  FakeDrive& drive(std::uint8_t number) { return drives_.at(number); }
  FakeVolume& volume(char letter) { return volumes_.at(letter); }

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
  DriveType RootDriveType(char letter) override;
  std::uint32_t SetErrorMode(std::uint32_t mode) override;

  // A killed program reaches no drive (see process_life.h).
  const ProcessLife* life = nullptr;

 private:
  friend class FakeDiskDevice;
  DiskControlResult Control(const std::string& path, std::optional<std::uint8_t> drive,
                            std::optional<char> volume, std::uint32_t code, const void* in,
                            std::size_t in_size, void* out, std::size_t out_size);
  DiskResult Flush(const std::string& path, std::optional<char> volume);
  void Closed() { --open_handles_; }
  void Record(std::string path, std::string what, std::uint32_t code);

  std::map<std::uint8_t, FakeDrive> drives_;
  std::map<char, FakeVolume> volumes_;
  std::map<std::uint32_t, std::uint32_t> failing_codes_;
  std::vector<DiskCall> calls_;
  std::uint32_t error_mode_ = 0;
  int error_mode_changes_ = 0;
  int open_handles_ = 0;
  int opens_ = 0;
};

}  // namespace kelvane::fakes
