#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// An open physical drive or volume. Destroying it closes the handle.
class DiskDevice {
 public:
  virtual ~DiskDevice() = default;
  // DeviceIoControl: sends `code` with the input bytes and fills at most `out_size` output bytes.
  virtual DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size,
                                    void* out, std::size_t out_size) = 0;
  // FlushFileBuffers: writes the host's cached data of a volume to the disk.
  virtual DiskResult Flush() = 0;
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
  // GetDriveType of the root "<letter>:\" (not named so: <windows.h> makes that a macro).
  // It has no error code: DRIVE_UNKNOWN and DRIVE_NO_ROOT_DIR are its failures.
  virtual DriveType RootDriveType(char letter) = 0;
  // SetErrorMode: sets the process's error mode and gives the previous one (it cannot fail).
  virtual std::uint32_t SetErrorMode(std::uint32_t mode) = 0;
};

}  // namespace kelvane
