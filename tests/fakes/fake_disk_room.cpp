#include "fakes/fake_disk_room.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelvane::fakes {

namespace desc = ioctl::device_descriptor;

namespace {

DiskOpenResult OpenFailure(std::uint32_t error) {
  DiskOpenResult result;
  result.error = error;
  return result;
}

DiskControlResult Fail(std::uint32_t error) {
  DiskControlResult result;
  result.error = error;
  return result;
}

}  // namespace

class FakeDiskDevice : public DiskDevice {
 public:
  FakeDiskDevice(FakeDiskRoom& room, std::string path, std::optional<std::uint8_t> drive,
                 std::optional<char> volume)
      : room_(room), path_(std::move(path)), drive_(drive), volume_(volume) {}
  ~FakeDiskDevice() override { room_.Closed(); }

  DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size, void* out,
                            std::size_t out_size) override {
    return room_.Control(path_, drive_, volume_, code, in, in_size, out, out_size);
  }
  DiskResult Flush() override { return room_.Flush(path_, volume_); }

 private:
  FakeDiskRoom& room_;
  std::string path_;
  std::optional<std::uint8_t> drive_;
  std::optional<char> volume_;
};

FakeDiskRoom::~FakeDiskRoom() = default;

FakeDrive& FakeDiskRoom::AddDrive(std::uint8_t number, FakeDrive drive) {
  return drives_[number] = std::move(drive);
}

FakeVolume& FakeDiskRoom::AddVolume(char letter, FakeVolume volume) {
  return volumes_[letter] = volume;
}

void FakeDiskRoom::FailControl(std::uint32_t code, std::uint32_t error) {
  failing_codes_[code] = error;
}

std::vector<std::uint32_t> FakeDiskRoom::ControlCodes(const std::string& path) const {
  std::vector<std::uint32_t> codes;
  for (const DiskCall& call : calls_) {
    if (call.what == "ioctl" && call.path == path) codes.push_back(call.code);
  }
  return codes;
}

std::uint32_t FakeDiskRoom::SetErrorMode(std::uint32_t mode) {
  if (life) life->Check();
  ++error_mode_changes_;
  return std::exchange(error_mode_, mode);
}

void FakeDiskRoom::Record(std::string path, std::string what, std::uint32_t code) {
  if (life) life->Check();
  calls_.push_back({std::move(path), std::move(what), code,
                    (error_mode_ & kSemFailCriticalErrors) != 0});
}

std::vector<std::uint8_t> FakeDiskRoom::BuildDescriptor(const std::optional<std::string>& vendor,
                                                        const std::optional<std::string>& product,
                                                        std::uint32_t bus_type) {
  std::vector<std::uint8_t> bytes(desc::kFixedSize, 0);
  auto place = [&bytes](std::size_t field, const std::optional<std::string>& text) {
    if (!text) return;
    ioctl::WriteU32(bytes, field, static_cast<std::uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), text->begin(), text->end());
    bytes.push_back(0);
  };
  place(desc::kVendorIdOffset, vendor);
  place(desc::kProductIdOffset, product);
  place(desc::kProductRevisionOffset, std::string("1.00"));
  place(desc::kSerialNumberOffset, std::string("0123456789"));
  ioctl::WriteU32(bytes, desc::kVersion, static_cast<std::uint32_t>(desc::kFixedSize));
  ioctl::WriteU32(bytes, desc::kSize, static_cast<std::uint32_t>(bytes.size()));
  ioctl::WriteU32(bytes, desc::kBusType, bus_type);
  bytes[desc::kRemovableMedia] = bus_type == ioctl::kBusTypeUsb ? 1 : 0;
  return bytes;
}

DiskOpenResult FakeDiskRoom::OpenPhysicalDrive(DriveNumber number, DiskAccess access) {
  const std::string path = "\\\\.\\PHYSICALDRIVE" + std::to_string(number.value());
  Record(number.IsNone() ? "NoDrive" : path, "open", static_cast<std::uint32_t>(access));
  if (number.IsNone()) return OpenFailure(kErrorInvalidParameter);
  auto it = drives_.find(number.value());
  if (it == drives_.end() || it->second.open_fails) return OpenFailure(kErrorFileNotFound);
  if (access != DiskAccess::None && it->second.read_open_fails) {
    return OpenFailure(kErrorAccessDenied);
  }
  ++open_handles_;
  ++opens_;
  DiskOpenResult result;
  result.device = std::make_unique<FakeDiskDevice>(*this, path, number.value(), std::nullopt);
  return result;
}

DiskOpenResult FakeDiskRoom::OpenVolume(char letter, DiskAccess access) {
  const std::string path = std::string("\\\\.\\") + letter + ":";
  Record(path, "open", static_cast<std::uint32_t>(access));
  auto it = volumes_.find(letter);
  if (it == volumes_.end() || it->second.open_fails) return OpenFailure(kErrorFileNotFound);
  if (access == DiskAccess::ReadWrite && it->second.read_write_open_fails) {
    return OpenFailure(kErrorAccessDenied);
  }
  ++open_handles_;
  ++opens_;
  DiskOpenResult result;
  result.device = std::make_unique<FakeDiskDevice>(*this, path, std::nullopt, letter);
  return result;
}

DriveType FakeDiskRoom::RootDriveType(char letter) {
  Record(std::string(1, letter) + ":\\", "type", 0);
  auto it = volumes_.find(letter);
  return it == volumes_.end() ? DriveType::NoRootDir : it->second.type;
}

DiskControlResult FakeDiskRoom::Control(const std::string& path,
                                        std::optional<std::uint8_t> drive_number,
                                        std::optional<char> volume_letter, std::uint32_t code,
                                        const void* in, std::size_t in_size, void* out,
                                        std::size_t out_size) {
  Record(path, "ioctl", code);
  if (auto failing = failing_codes_.find(code); failing != failing_codes_.end()) {
    return Fail(failing->second);
  }
  const FakeDrive* drive = nullptr;
  FakeVolume* volume = nullptr;
  if (drive_number) {
    auto it = drives_.find(*drive_number);
    if (it == drives_.end()) return Fail(kErrorFileNotFound);  // unplugged while open
    drive = &it->second;
  } else if (volume_letter) {
    volume = &volumes_.at(*volume_letter);
  }
  auto answer = [&](const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = std::min(bytes.size(), out_size);
    if (n > 0) std::memcpy(out, bytes.data(), n);
    DiskControlResult result;
    result.returned = static_cast<std::uint32_t>(n);
    return result;
  };

  switch (code) {
    case ioctl::kStorageQueryProperty: {
      if (in_size < ioctl::property_query::kSize || in == nullptr) {
        return Fail(kErrorInvalidParameter);
      }
      if (out_size < 8) return Fail(kErrorInvalidParameter);
      if (drive) {
        if (drive->descriptor_fails) return Fail(kErrorInvalidFunction);
        if (drive->raw_descriptor) return answer(*drive->raw_descriptor);
        return answer(BuildDescriptor(drive->vendor, drive->product, drive->bus_type));
      }
      return answer(BuildDescriptor("Acme", "Volume", volume->bus_type));
    }
    case ioctl::kDiskGetLengthInfo: {
      if (!drive) return Fail(kErrorInvalidFunction);
      if (!drive->length) return Fail(drive->length_error);
      if (out_size < ioctl::kLengthInfoSize) return Fail(kErrorInvalidParameter);
      std::vector<std::uint8_t> bytes(ioctl::kLengthInfoSize);
      ioctl::WriteI64(bytes, 0, *drive->length);
      return answer(bytes);
    }
    case ioctl::kStorageGetDeviceNumber: {
      std::optional<std::uint32_t> number =
          drive ? std::optional<std::uint32_t>(*drive_number) : volume->device_number;
      if (!number) return Fail(kErrorInvalidFunction);
      if (out_size < ioctl::device_number::kSize) return Fail(kErrorInvalidParameter);
      std::vector<std::uint8_t> bytes(ioctl::device_number::kSize);
      ioctl::WriteU32(bytes, ioctl::device_number::kDeviceType, 7);  // FILE_DEVICE_DISK
      ioctl::WriteU32(bytes, ioctl::device_number::kDeviceNumber, *number);
      ioctl::WriteU32(bytes, ioctl::device_number::kPartitionNumber, drive ? 0 : 1);
      return answer(bytes);
    }
    case ioctl::kLockVolume: {
      if (!volume) return Fail(kErrorInvalidFunction);
      ++volume->lock_attempts;
      if (volume->lock_failures < 0 || volume->lock_attempts <= volume->lock_failures) {
        return Fail(kErrorAccessDenied);  // in use by another program
      }
      return answer({});
    }
    case ioctl::kDismountVolume:
      if (!volume) return Fail(kErrorInvalidFunction);
      ++volume->dismounts;
      return answer({});
    case ioctl::kStorageCheckVerify2:
      if (volume && !volume->has_medium) return Fail(kErrorNotReady);
      return answer({});
    case ioctl::kDiskUpdateProperties:
      if (!drive) return Fail(kErrorInvalidFunction);
      return answer({});
    default:
      return Fail(kErrorInvalidFunction);
  }
}

DiskResult FakeDiskRoom::Flush(const std::string& path, std::optional<char> volume_letter) {
  Record(path, "flush", 0);
  if (volume_letter) ++volumes_.at(*volume_letter).flushes;
  return {};
}

}  // namespace kelvane::fakes
