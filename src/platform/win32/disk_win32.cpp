/*
 * Gives the portable disk layer its Windows implementation: opening physical drives and volumes,
 * sending device controls, and listing volumes, their mount points and host volumes. The
 * static_asserts tie the portable ioctl codes, structure layouts and enum values to the system
 * headers. The portable code can then lay out the buffers itself, and this file can hand those
 * enums to the system by plain cast. Each open yields a Win32DiskDevice holding the handle, on
 * which Control, Flush and HostVolumes act. Each result carries a system error code on failure:
 * ERROR_GEN_FAILURE when the system left none, and ERROR_INVALID_PARAMETER for arguments rejected
 * here.
 */
#include "platform/win32/disk_win32.h"

#include <windows.h>
#include <winioctl.h>
#include <virtdisk.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/disk_ioctl.h"
#include "platform/win32/unique_handle.h"
#include "text/multi_string.h"

namespace kelvane::win32 {

// The portable layouts must be the system's own.
static_assert(ioctl::kStorageQueryProperty == IOCTL_STORAGE_QUERY_PROPERTY);
static_assert(ioctl::kDiskGetLengthInfo == IOCTL_DISK_GET_LENGTH_INFO);
static_assert(ioctl::kStorageGetDeviceNumber == IOCTL_STORAGE_GET_DEVICE_NUMBER);
static_assert(ioctl::kLockVolume == FSCTL_LOCK_VOLUME);
static_assert(ioctl::kDismountVolume == FSCTL_DISMOUNT_VOLUME);
static_assert(ioctl::kDiskUpdateProperties == IOCTL_DISK_UPDATE_PROPERTIES);
static_assert(ioctl::kStorageCheckVerify2 == IOCTL_STORAGE_CHECK_VERIFY2);
static_assert(ioctl::property_query::kSize == sizeof(STORAGE_PROPERTY_QUERY));
static_assert(ioctl::property_query::kQueryType == offsetof(STORAGE_PROPERTY_QUERY, QueryType));
static_assert(ioctl::device_descriptor::kFixedSize == sizeof(STORAGE_DEVICE_DESCRIPTOR));
static_assert(ioctl::device_descriptor::kVendorIdOffset ==
              offsetof(STORAGE_DEVICE_DESCRIPTOR, VendorIdOffset));
static_assert(ioctl::device_descriptor::kProductIdOffset ==
              offsetof(STORAGE_DEVICE_DESCRIPTOR, ProductIdOffset));
static_assert(ioctl::device_descriptor::kSerialNumberOffset ==
              offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset));
static_assert(ioctl::device_descriptor::kBusType == offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType));
static_assert(ioctl::kBusTypeUsb == BusTypeUsb);
static_assert(ioctl::device_number::kSize == sizeof(STORAGE_DEVICE_NUMBER));
static_assert(ioctl::device_number::kDeviceNumber == offsetof(STORAGE_DEVICE_NUMBER, DeviceNumber));
static_assert(ioctl::kLengthInfoSize == sizeof(GET_LENGTH_INFORMATION));
static_assert(ioctl::kVolumeGetVolumeDiskExtents == IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS);
static_assert(ioctl::kErrorMoreData == ERROR_MORE_DATA);
static_assert(ioctl::kBusTypeFileBackedVirtual == BusTypeFileBackedVirtual);
static_assert(ioctl::disk_extents::kSize == sizeof(VOLUME_DISK_EXTENTS));
static_assert(ioctl::disk_extents::kExtents == offsetof(VOLUME_DISK_EXTENTS, Extents));
static_assert(ioctl::disk_extents::kExtentSize == sizeof(DISK_EXTENT));
static_assert(ioctl::disk_extents::kStartingOffset == offsetof(DISK_EXTENT, StartingOffset));
static_assert(ioctl::disk_extents::kExtentLength == offsetof(DISK_EXTENT, ExtentLength));
// DiskAccess and DriveType go to the system and come back by plain cast, so their numbers must
// equal the Windows constants.
static_assert(static_cast<DWORD>(DiskAccess::Read) == GENERIC_READ);
static_assert(static_cast<DWORD>(DiskAccess::ReadWrite) == (GENERIC_READ | GENERIC_WRITE));
static_assert(static_cast<UINT>(DriveType::Removable) == DRIVE_REMOVABLE);
static_assert(static_cast<UINT>(DriveType::Fixed) == DRIVE_FIXED);
static_assert(static_cast<UINT>(DriveType::CdRom) == DRIVE_CDROM);
static_assert(kSemFailCriticalErrors == SEM_FAILCRITICALERRORS);

namespace {

// The code of the call that just failed; a failure always reports one, even if the system left
// none behind.
std::uint32_t FailedCallError() {
  const DWORD code = ::GetLastError();
  return code != 0 ? code : ERROR_GEN_FAILURE;
}

// The answer for arguments rejected before any system call: no device, ERROR_INVALID_PARAMETER.
DiskOpenResult Refused() {
  DiskOpenResult result;
  result.error = ERROR_INVALID_PARAMETER;
  return result;
}

void CloseVolumeSearch(HANDLE h) { ::FindVolumeClose(h); }
using UniqueVolumeSearch = UniqueHandle<HANDLE, CloseVolumeSearch, -1>;

// A volume name holds "\\?\Volume{GUID}\" and its terminator: 50 characters are the documented
// size; the rest is room.
constexpr DWORD kVolumeNameChars = MAX_PATH;

// An opened drive or volume; every call acts directly on the handle it was given.
class Win32DiskDevice : public DiskDevice {
 public:
  explicit Win32DiskDevice(UniqueFile handle) : handle_(std::move(handle)) {}

  DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size, void* out,
                            std::size_t out_size) override {
    DiskControlResult result;
    constexpr std::size_t kMax = std::numeric_limits<DWORD>::max();
    // DeviceIoControl takes 32-bit sizes; larger buffers are refused instead of being cut by the
    // casts below.
    if (in_size > kMax || out_size > kMax) {
      result.error = ERROR_INVALID_PARAMETER;
      return result;
    }
    DWORD bytes = 0;
    const BOOL ok = ::DeviceIoControl(handle_.get(), code, const_cast<void*>(in),
                                      static_cast<DWORD>(in_size), out,
                                      static_cast<DWORD>(out_size), &bytes, nullptr);
    if (!ok) result.error = FailedCallError();
    // The byte count is passed back even when the call fails, so a caller can use an output that
    // was only partly filled.
    result.returned = bytes;
    return result;
  }

  DiskResult Flush() override {
    DiskResult result;
    if (!::FlushFileBuffers(handle_.get())) result.error = FailedCallError();
    return result;
  }

  VolumeNamesResult HostVolumes() override {
    VolumeNamesResult result;
    // The entries point at strings later in the same buffer; 8-byte units keep it aligned.
    std::vector<std::uint64_t> buffer(512);
    // Up to four tries; each short buffer with a larger `used` grows the buffer to `used` rounded
    // up to whole 8-byte units, e.g. used 4100 gives 513 units (4104 bytes).
    for (int attempt = 0; attempt < 4; ++attempt) {
      auto* info = reinterpret_cast<STORAGE_DEPENDENCY_INFO*>(buffer.data());
      // Set on every try, since regrowing with assign zeroes the whole buffer.
      info->Version = STORAGE_DEPENDENCY_INFO_VERSION_2;
      ULONG used = 0;
      const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
      const DWORD code = ::GetStorageDependencyInformation(
          handle_.get(), GET_STORAGE_DEPENDENCY_FLAG_HOST_VOLUMES, size, info, &used);
      // A short-buffer answer whose `used` is not larger than the buffer cannot be helped by
      // growing, so it is returned as an error.
      if (code == ERROR_INSUFFICIENT_BUFFER && used > size) {
        buffer.assign(used / sizeof(std::uint64_t) + 1, 0);
        continue;
      }
      if (code != ERROR_SUCCESS) {
        result.error = code;
        return result;
      }
      // Entries with no host volume name are left out of the list.
      for (ULONG i = 0; i < info->NumberEntries; ++i) {
        const PWSTR host = info->Version2Entries[i].HostVolumeName;
        if (host != nullptr && *host != L'\0') result.names.emplace_back(host);
      }
      return result;
    }
    // After four regrowths the buffer is still reported too small.
    result.error = ERROR_INSUFFICIENT_BUFFER;
    return result;
  }

 private:
  UniqueFile handle_;
};

// What CreateFileA or CreateFileW just gave: the device, or the code of the failed open.
DiskOpenResult Opened(HANDLE opened) {
  DiskOpenResult result;
  UniqueFile handle(opened);
  if (!handle) {
    result.error = FailedCallError();
    return result;
  }
  result.device = std::make_unique<Win32DiskDevice>(std::move(handle));
  return result;
}

// Other openers may still read and write the same drive; delete sharing is not granted.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

DiskOpenResult Open(const std::string& path, DiskAccess access) {
  return Opened(::CreateFileA(path.c_str(), static_cast<DWORD>(access), kShareReadWrite, nullptr,
                              OPEN_EXISTING, 0, nullptr));
}

DiskOpenResult OpenWide(const std::wstring& path, DiskAccess access) {
  return Opened(::CreateFileW(path.c_str(), static_cast<DWORD>(access), kShareReadWrite, nullptr,
                              OPEN_EXISTING, 0, nullptr));
}

// Only upper-case letters pass, so 'e' is refused while 'E' is accepted.
bool IsLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

}  // namespace

DiskOpenResult Win32DiskService::OpenPhysicalDrive(DriveNumber number, DiskAccess access) {
  // NoDrive stands for "none" everywhere; it must never turn into a device path.
  if (number.IsNone()) return Refused();
  // Drive 2 opens "\\.\PHYSICALDRIVE2".
  return Open("\\\\.\\PHYSICALDRIVE" + std::to_string(number.value()), access);
}

DiskOpenResult Win32DiskService::OpenVolume(char letter, DiskAccess access) {
  if (!IsLetter(letter)) return Refused();
  // 'E' opens "\\.\E:", the volume itself rather than its root directory.
  return Open(std::string("\\\\.\\") + letter + ":", access);
}

DriveType Win32DiskService::RootDriveType(char letter) {
  // A non-letter gets NoRootDir without asking the system.
  if (!IsLetter(letter)) return DriveType::NoRootDir;
  const std::string root = std::string(1, letter) + ":\\";
  // Results the asserts do not cover, such as DRIVE_REMOTE, pass through as their raw numbers.
  return static_cast<DriveType>(::GetDriveTypeA(root.c_str()));
}

DiskOpenResult Win32DiskService::OpenVolumePath(const std::wstring& path, DiskAccess access) {
  if (path.empty()) return Refused();
  std::wstring device = path;
  if (device.back() == L'\\') device.pop_back();
  return OpenWide(device, access);
}

VolumeNamesResult Win32DiskService::FindVolumes() {
  VolumeNamesResult result;
  wchar_t name[kVolumeNameChars] = {};
  UniqueVolumeSearch search(::FindFirstVolumeW(name, kVolumeNameChars));
  if (!search) {
    const DWORD code = ::GetLastError();
    // No volume at all is an empty list, not a failure.
    if (code != ERROR_NO_MORE_FILES) result.error = code != 0 ? code : ERROR_GEN_FAILURE;
    return result;
  }
  // The first name came from FindFirstVolumeW; each further call overwrites the same buffer after
  // it has been copied.
  do {
    result.names.emplace_back(name);
  } while (::FindNextVolumeW(search.get(), name, kVolumeNameChars));
  // The loop ends on any failure; only ERROR_NO_MORE_FILES means the list is complete, otherwise
  // the names found so far come back with the error.
  const DWORD code = ::GetLastError();
  if (code != ERROR_NO_MORE_FILES) result.error = code != 0 ? code : ERROR_GEN_FAILURE;
  return result;
}

VolumeNamesResult Win32DiskService::VolumePathNames(const std::wstring& volume_name) {
  VolumeNamesResult result;
  std::vector<wchar_t> buffer(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD needed = 0;
    if (::GetVolumePathNamesForVolumeNameW(volume_name.c_str(), buffer.data(),
                                           static_cast<DWORD>(buffer.size()), &needed)) {
      result.names = SplitMultiString({buffer.data(), buffer.size()});
      return result;
    }
    const DWORD code = FailedCallError();
    // Only ERROR_MORE_DATA with a larger `needed` is retried; e.g. needed 600 against 260 grows
    // the buffer to 600 characters.
    if (code != ERROR_MORE_DATA || needed <= buffer.size()) {
      result.error = code;
      return result;
    }
    buffer.assign(needed, L'\0');  // a mount point may have been added meanwhile: try again
  }
  // Four shortfalls in a row end with ERROR_MORE_DATA.
  result.error = ERROR_MORE_DATA;
  return result;
}

VolumeNameResult Win32DiskService::VolumePathOf(const std::wstring& path) {
  VolumeNameResult result;
  // The mount point is a beginning of the path, plus a final backslash.
  std::vector<wchar_t> buffer(std::max<std::size_t>(path.size() + 2, MAX_PATH), L'\0');
  if (!::GetVolumePathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()))) {
    result.error = FailedCallError();
    return result;
  }
  result.name = buffer.data();
  return result;
}

// GetVolumeNameForVolumeMountPointW expects the mount point with its final backslash, e.g. C:\, as
// VolumePathOf returns it.
VolumeNameResult Win32DiskService::VolumeNameOf(const std::wstring& mount_point) {
  VolumeNameResult result;
  wchar_t name[kVolumeNameChars] = {};
  if (!::GetVolumeNameForVolumeMountPointW(mount_point.c_str(), name, kVolumeNameChars)) {
    result.error = FailedCallError();
    return result;
  }
  result.name = name;
  return result;
}

DriveType Win32DiskService::VolumeRootType(const std::wstring& root) {
  // Unlike RootDriveType, the root goes to the system unchecked; GetDriveTypeW answers
  // DRIVE_NO_ROOT_DIR for one that is not a valid root.
  return static_cast<DriveType>(::GetDriveTypeW(root.c_str()));
}

// Returns the previous mode, so a caller can restore it; kSemFailCriticalErrors suppresses the
// system's error boxes, e.g. for a drive with no medium.
std::uint32_t Win32DiskService::SetErrorMode(std::uint32_t mode) {
  return ::SetErrorMode(static_cast<UINT>(mode));
}

}  // namespace kelvane::win32
