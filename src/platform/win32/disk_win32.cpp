#include "platform/win32/disk_win32.h"

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <limits>
#include <string>

#include "platform/disk_ioctl.h"
#include "platform/win32/unique_handle.h"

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
static_assert(static_cast<DWORD>(DiskAccess::Read) == GENERIC_READ);
static_assert(static_cast<DWORD>(DiskAccess::ReadWrite) == (GENERIC_READ | GENERIC_WRITE));
static_assert(static_cast<UINT>(DriveType::Removable) == DRIVE_REMOVABLE);
static_assert(static_cast<UINT>(DriveType::Fixed) == DRIVE_FIXED);
static_assert(kSemFailCriticalErrors == SEM_FAILCRITICALERRORS);

namespace {

// The code of the call that just failed; a failure always reports one, even if the system left
// none behind.
std::uint32_t FailedCallError() {
  const DWORD code = ::GetLastError();
  return code != 0 ? code : ERROR_GEN_FAILURE;
}

DiskOpenResult Refused() {
  DiskOpenResult result;
  result.error = ERROR_INVALID_PARAMETER;
  return result;
}

class Win32DiskDevice : public DiskDevice {
 public:
  explicit Win32DiskDevice(UniqueFile handle) : handle_(std::move(handle)) {}

  DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size, void* out,
                            std::size_t out_size) override {
    DiskControlResult result;
    constexpr std::size_t kMax = std::numeric_limits<DWORD>::max();
    if (in_size > kMax || out_size > kMax) {
      result.error = ERROR_INVALID_PARAMETER;
      return result;
    }
    DWORD bytes = 0;
    const BOOL ok = ::DeviceIoControl(handle_.get(), code, const_cast<void*>(in),
                                      static_cast<DWORD>(in_size), out,
                                      static_cast<DWORD>(out_size), &bytes, nullptr);
    if (!ok) result.error = FailedCallError();
    result.returned = bytes;
    return result;
  }

  DiskResult Flush() override {
    DiskResult result;
    if (!::FlushFileBuffers(handle_.get())) result.error = FailedCallError();
    return result;
  }

 private:
  UniqueFile handle_;
};

DiskOpenResult Open(const std::string& path, DiskAccess access) {
  DiskOpenResult result;
  UniqueFile handle(::CreateFileA(path.c_str(), static_cast<DWORD>(access),
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
  if (!handle) {
    result.error = FailedCallError();
    return result;
  }
  result.device = std::make_unique<Win32DiskDevice>(std::move(handle));
  return result;
}

bool IsLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

}  // namespace

DiskOpenResult Win32DiskService::OpenPhysicalDrive(DriveNumber number, DiskAccess access) {
  // NoDrive stands for "none" everywhere; it must never turn into a device path.
  if (number.IsNone()) return Refused();
  return Open("\\\\.\\PHYSICALDRIVE" + std::to_string(number.value()), access);
}

DiskOpenResult Win32DiskService::OpenVolume(char letter, DiskAccess access) {
  if (!IsLetter(letter)) return Refused();
  return Open(std::string("\\\\.\\") + letter + ":", access);
}

DriveType Win32DiskService::RootDriveType(char letter) {
  if (!IsLetter(letter)) return DriveType::NoRootDir;
  const std::string root = std::string(1, letter) + ":\\";
  return static_cast<DriveType>(::GetDriveTypeA(root.c_str()));
}

std::uint32_t Win32DiskService::SetErrorMode(std::uint32_t mode) {
  return ::SetErrorMode(static_cast<UINT>(mode));
}

}  // namespace kelvane::win32
