/*
 * Serves the drives and volumes a test adds from in-memory maps. Opening a physical drive or a
 * volume yields a FakeDiskDevice that forwards each control, flush and storage-dependency call
 * back to the room, along with its path, its drive number or volume pointer. Every call first goes
 * through Record, which calls life->Check() when set and logs the path, kind, code and the
 * critical-errors bit of the current error mode. Handles raise open_handles_ on open and lower it
 * when destroyed, so the room must outlive every device it hands out.
 */
#include "fakes/fake_disk_room.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <stdexcept>
#include <utility>

#include "text/utf.h"

namespace kelvane::fakes {

namespace desc = ioctl::device_descriptor;

namespace {

// Builds a failed open: only the error is set and no device is attached.
DiskOpenResult OpenFailure(std::uint32_t error) {
  DiskOpenResult result;
  result.error = error;
  return result;
}

// Builds a failed control result: only the error is set and no bytes are returned.
DiskControlResult Fail(std::uint32_t error) {
  DiskControlResult result;
  result.error = error;
  return result;
}

// Upper-cases each code unit with std::towupper, so path matching ignores case.
std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// Drops a single trailing backslash, so "E:\" and "E:" compare equal.
std::wstring WithoutFinalBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// The disks a volume's extents name, in Windows' byte layout; nothing when the query fails.
std::optional<std::vector<FakeExtent>> ExtentsOf(const FakeVolume& volume) {
  // Precedence: extents_error beats explicit extents, which beat device_number's single default
  // extent (offset 1 << 20, length 1 << 30). With none of them set there is no answer.
  if (volume.extents_error != 0) return std::nullopt;
  if (volume.extents) return *volume.extents;
  if (volume.device_number) return std::vector<FakeExtent>{{*volume.device_number}};
  return std::nullopt;
}

}  // namespace

// Keeps no state of its own; the drive is looked up again on each call, so a drive removed while
// open is noticed. A volume device points into the room's deque.
class FakeDiskDevice : public DiskDevice {
 public:
  FakeDiskDevice(FakeDiskRoom& room, std::string path, std::optional<std::uint8_t> drive,
                 FakeVolume* volume)
      : room_(room), path_(std::move(path)), drive_(drive), volume_(volume) {}
  // Balances the ++open_handles_ made when the room created this device.
  ~FakeDiskDevice() override { room_.Closed(); }

  DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size, void* out,
                            std::size_t out_size) override {
    return room_.Control(path_, drive_, volume_, code, in, in_size, out, out_size);
  }
  DiskResult Flush() override { return room_.Flush(path_, volume_); }
  VolumeNamesResult HostVolumes() override { return room_.HostVolumes(path_, volume_); }

 private:
  FakeDiskRoom& room_;
  std::string path_;
  std::optional<std::uint8_t> drive_;
  FakeVolume* volume_;  // null for a physical drive
};

FakeDiskRoom::~FakeDiskRoom() = default;

// Replaces any drive already at this number; the reference stays valid until RemoveDrive erases
// it.
FakeDrive& FakeDiskRoom::AddDrive(std::uint8_t number, FakeDrive drive) {
  return drives_[number] = std::move(drive);
}

// Replacing a lettered volume keeps its name and nt_name, and assigns in place, so devices opened
// earlier see the new settings.
FakeVolume& FakeDiskRoom::AddVolume(char letter, FakeVolume volume) {
  for (MountedVolume& mounted : volumes_) {
    if (mounted.letter == letter) {
      volume.name = mounted.volume.name;
      volume.nt_name = mounted.volume.nt_name;
      return mounted.volume = std::move(volume);
    }
  }
  // Appends the volume with fresh names, then gives the newly added back element the letter.
  FakeVolume& added = AddUnletteredVolume(std::move(volume));
  volumes_.back().letter = letter;
  return added;
}

FakeVolume& FakeDiskRoom::AddUnletteredVolume(FakeVolume volume) {
  // n is the volume's 1-based position, so the second volume added gets a name ending in
  // "000000000002}\" and "\Device\HarddiskVolume2". Replacing a letter adds nothing, so the
  // numbers stay distinct.
  const std::size_t n = volumes_.size() + 1;
  wchar_t guid[64];
  std::swprintf(guid, 64, L"\\\\?\\Volume{00000000-0000-0000-0000-%012zu}\\", n);
  volume.name = guid;
  volume.nt_name = L"\\Device\\HarddiskVolume" + std::to_wstring(n);
  volumes_.push_back({std::nullopt, std::move(volume)});
  return volumes_.back().volume;
}

// Throws std::out_of_range for a letter that has no volume.
FakeVolume& FakeDiskRoom::volume(char letter) {
  for (MountedVolume& mounted : volumes_) {
    if (mounted.letter == letter) return mounted.volume;
  }
  throw std::out_of_range(std::string("no volume ") + letter + ":");
}

// The letter's root comes first, then the folders in the order they were given.
std::vector<std::wstring> FakeDiskRoom::MountedVolume::MountPoints() const {
  std::vector<std::wstring> points;
  if (letter) points.push_back(std::wstring{static_cast<wchar_t>(*letter), L':', L'\\'});
  points.insert(points.end(), volume.folders.begin(), volume.folders.end());
  return points;
}

// Matching ignores case and one trailing backslash. It accepts the volume name, "\\?\GLOBALROOT"
// plus the NT name, "\\.\X:" for a lettered volume, or any mount point. The first volume in add
// order that matches wins.
FakeDiskRoom::MountedVolume* FakeDiskRoom::Find(const std::wstring& path_or_name) {
  const std::wstring wanted = Upper(WithoutFinalBackslash(path_or_name));
  for (MountedVolume& mounted : volumes_) {
    if (wanted == Upper(WithoutFinalBackslash(mounted.volume.name)) ||
        wanted == Upper(L"\\\\?\\GLOBALROOT" + mounted.volume.nt_name)) {
      return &mounted;
    }
    if (mounted.letter && wanted == std::wstring{L'\\', L'\\', L'.', L'\\',
                                                 static_cast<wchar_t>(*mounted.letter), L':'}) {
      return &mounted;
    }
    for (const std::wstring& point : mounted.MountPoints()) {
      if (wanted == Upper(WithoutFinalBackslash(point))) return &mounted;
    }
  }
  return nullptr;
}

// A later call for the same code overwrites the earlier error.
void FakeDiskRoom::FailControl(std::uint32_t code, std::uint32_t error) {
  failing_codes_[code] = error;
}

// Works from the recorded calls, so ClearCalls also empties this list.
std::vector<std::uint32_t> FakeDiskRoom::ControlCodes(const std::string& path) const {
  std::vector<std::uint32_t> codes;
  for (const DiskCall& call : calls_) {
    if (call.what == "ioctl" && call.path == path) codes.push_back(call.code);
  }
  return codes;
}

// Returns the previous mode. Every call is counted, even one that sets the same mode again.
std::uint32_t FakeDiskRoom::SetErrorMode(std::uint32_t mode) {
  if (life) life->Check();
  ++error_mode_changes_;
  return std::exchange(error_mode_, mode);
}

// critical_errors_off captures the error mode at the moment of the call, not at the end of the
// test.
void FakeDiskRoom::Record(std::string path, std::string what, std::uint32_t code) {
  if (life) life->Check();
  calls_.push_back({std::move(path), std::move(what), code,
                    (error_mode_ & kSemFailCriticalErrors) != 0});
}

// The fixed part starts zeroed. Each present string is appended, NUL-terminated, and its offset
// field is set to where it starts. For example, vendor "Acme" lands at kFixedSize and product at
// kFixedSize + 5. A missing string leaves its offset at 0. kSize is written after all strings so
// it covers them.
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
  // Only a USB bus reports removable media.
  bytes[desc::kRemovableMedia] = bus_type == ioctl::kBusTypeUsb ? 1 : 0;
  return bytes;
}

// The path is built before the IsNone check; for no drive, the call is recorded as "NoDrive".
DiskOpenResult FakeDiskRoom::OpenPhysicalDrive(DriveNumber number, DiskAccess access) {
  const std::string path = "\\\\.\\PHYSICALDRIVE" + std::to_string(number.value());
  Record(number.IsNone() ? "NoDrive" : path, "open", static_cast<std::uint32_t>(access));
  // Checks run in this order: no drive gives invalid parameter; an unknown drive or open_fails
  // gives file not found; read_open_fails refuses only opens whose access is not None.
  if (number.IsNone()) return OpenFailure(kErrorInvalidParameter);
  auto it = drives_.find(number.value());
  if (it == drives_.end() || it->second.open_fails) return OpenFailure(kErrorFileNotFound);
  if (access != DiskAccess::None && it->second.read_open_fails) {
    return OpenFailure(kErrorAccessDenied);
  }
  ++open_handles_;
  ++opens_;
  DiskOpenResult result;
  // The device holds the drive number and a null volume, so Control treats it as a physical drive.
  result.device = std::make_unique<FakeDiskDevice>(*this, path, number.value(), nullptr);
  return result;
}

// The last volume with this letter is used; none gives file not found in OpenMounted.
DiskOpenResult FakeDiskRoom::OpenVolume(char letter, DiskAccess access) {
  const std::string path = std::string("\\\\.\\") + letter + ":";
  Record(path, "open", static_cast<std::uint32_t>(access));
  MountedVolume* mounted = nullptr;
  for (MountedVolume& v : volumes_) {
    if (v.letter == letter) mounted = &v;
  }
  return OpenMounted(mounted, path, access);
}

// Paths are recorded in UTF-8.
DiskOpenResult FakeDiskRoom::OpenVolumePath(const std::wstring& path, DiskAccess access) {
  const std::string recorded = ToUtf8(path);
  Record(recorded, "open", static_cast<std::uint32_t>(access));
  // Only device paths open a volume: its mount points are folders.
  const bool device_path = path.starts_with(L"\\\\.\\") || path.starts_with(L"\\\\?\\");
  return OpenMounted(device_path ? Find(path) : nullptr, recorded, access);
}

// A null volume and open_fails both give file not found. read_write_open_fails refuses only
// ReadWrite access.
DiskOpenResult FakeDiskRoom::OpenMounted(MountedVolume* mounted, const std::string& path,
                                         DiskAccess access) {
  if (!mounted || mounted->volume.open_fails) return OpenFailure(kErrorFileNotFound);
  if (access == DiskAccess::ReadWrite && mounted->volume.read_write_open_fails) {
    return OpenFailure(kErrorAccessDenied);
  }
  ++open_handles_;
  ++opens_;
  DiskOpenResult result;
  result.device = std::make_unique<FakeDiskDevice>(*this, path, std::nullopt, &mounted->volume);
  return result;
}

// A set find_volumes_error_ returns the error with no names; otherwise names come in add order.
VolumeNamesResult FakeDiskRoom::FindVolumes() {
  VolumeNamesResult result;
  result.error = find_volumes_error_;
  if (!result.ok()) return result;
  for (const MountedVolume& mounted : volumes_) result.names.push_back(mounted.volume.name);
  return result;
}

// Uses Find, so any name form Find accepts works. The answer lists the letter root first, then the
// folders.
VolumeNamesResult FakeDiskRoom::VolumePathNames(const std::wstring& volume_name) {
  VolumeNamesResult result;
  const MountedVolume* mounted = Find(volume_name);
  if (!mounted) {
    result.error = kErrorFileNotFound;
    return result;
  }
  result.names = mounted->MountPoints();
  return result;
}

// Picks the longest mount point that is a case-insensitive prefix of the path. Given "E:\" and
// "E:\Mount\Stick\", the path "e:\mount\stick\a.txt" yields "E:\Mount\Stick\". Among equal
// lengths, the first found is kept.
VolumeNameResult FakeDiskRoom::VolumePathOf(const std::wstring& path) {
  VolumeNameResult result;
  const std::wstring wanted = Upper(path);
  for (const MountedVolume& mounted : volumes_) {
    for (const std::wstring& point : mounted.MountPoints()) {
      if (wanted.starts_with(Upper(point)) && point.size() > result.name.size()) result.name = point;
    }
  }
  if (result.name.empty()) result.error = kErrorFileNotFound;
  return result;
}

// Needs an exact case-insensitive match, trailing backslash included; if several match, the last
// one wins.
VolumeNameResult FakeDiskRoom::VolumeNameOf(const std::wstring& mount_point) {
  VolumeNameResult result;
  const std::wstring wanted = Upper(mount_point);
  for (const MountedVolume& mounted : volumes_) {
    for (const std::wstring& point : mounted.MountPoints()) {
      if (wanted == Upper(point)) result.name = mounted.volume.name;
    }
  }
  if (result.name.empty()) result.error = kErrorFileNotFound;
  return result;
}

// Records the call before the lookup, so unknown roots are logged too; they answer NoRootDir.
DriveType FakeDiskRoom::VolumeRootType(const std::wstring& root) {
  Record(ToUtf8(root), "type", 0);
  const MountedVolume* mounted = Find(root);
  return mounted ? mounted->volume.type : DriveType::NoRootDir;
}

// Logged as "X:\"; only the letter is compared, not the folders.
DriveType FakeDiskRoom::RootDriveType(char letter) {
  Record(std::string(1, letter) + ":\\", "type", 0);
  for (const MountedVolume& mounted : volumes_) {
    if (mounted.letter == letter) return mounted.volume.type;
  }
  return DriveType::NoRootDir;
}

// The call is recorded first. An injected failure for the code then beats everything else, even a
// drive removed while open.
DiskControlResult FakeDiskRoom::Control(const std::string& path,
                                        std::optional<std::uint8_t> drive_number,
                                        FakeVolume* volume, std::uint32_t code,
                                        const void* in, std::size_t in_size, void* out,
                                        std::size_t out_size) {
  Record(path, "ioctl", code);
  if (auto failing = failing_codes_.find(code); failing != failing_codes_.end()) {
    return Fail(failing->second);
  }
  const FakeDrive* drive = nullptr;
  if (drive_number) {
    auto it = drives_.find(*drive_number);
    // A volume device has no drive number, so this lookup happens only for physical drives.
    if (it == drives_.end()) return Fail(kErrorFileNotFound);  // unplugged while open
    drive = &it->second;
  }
  // Copies at most out_size bytes and reports how many were copied; anything longer is cut off
  // without an error.
  auto answer = [&](const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = std::min(bytes.size(), out_size);
    if (n > 0) std::memcpy(out, bytes.data(), n);
    DiskControlResult result;
    result.returned = static_cast<std::uint32_t>(n);
    return result;
  };

  switch (code) {
    case ioctl::kStorageQueryProperty: {
      // Needs a full property query in and at least 8 bytes out.
      if (in_size < ioctl::property_query::kSize || in == nullptr) {
        return Fail(kErrorInvalidParameter);
      }
      if (out_size < 8) return Fail(kErrorInvalidParameter);
      if (drive) {
        if (drive->descriptor_fails) return Fail(kErrorInvalidFunction);
        // raw_descriptor bytes go out unchanged, apart from truncation to out_size.
        if (drive->raw_descriptor) return answer(*drive->raw_descriptor);
        return answer(BuildDescriptor(drive->vendor, drive->product, drive->bus_type));
      }
      // Reached only from a volume device, which always has a volume. It answers fixed strings
      // with the volume's bus type.
      return answer(BuildDescriptor("Acme", "Volume", volume->bus_type));
    }
    case ioctl::kDiskGetLengthInfo: {
      if (!drive) return Fail(kErrorInvalidFunction);
      // With no length set, the drive's configured length_error is returned.
      if (!drive->length) return Fail(drive->length_error);
      if (out_size < ioctl::kLengthInfoSize) return Fail(kErrorInvalidParameter);
      std::vector<std::uint8_t> bytes(ioctl::kLengthInfoSize);
      ioctl::WriteI64(bytes, 0, *drive->length);
      return answer(bytes);
    }
    case ioctl::kStorageGetDeviceNumber: {
      // A drive reports its own number with partition 0; a volume reports its device_number with
      // partition 1, or fails when it has none.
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
      // Every attempt is counted. With lock_failures 2, attempts 1 and 2 are refused and the third
      // succeeds; -1 refuses them all.
      ++volume->lock_attempts;
      if (volume->lock_failures < 0 || volume->lock_attempts <= volume->lock_failures) {
        return Fail(kErrorAccessDenied);  // in use by another program
      }
      return answer({});
    }
    case ioctl::kDismountVolume:
      if (!volume) return Fail(kErrorInvalidFunction);
      // Dismounting always succeeds on a volume and only raises its counter.
      ++volume->dismounts;
      return answer({});
    case ioctl::kStorageCheckVerify2:
      // On a physical drive this always succeeds; only a volume without a medium reports not
      // ready.
      if (volume && !volume->has_medium) return Fail(kErrorNotReady);
      return answer({});
    case ioctl::kDiskUpdateProperties:
      if (!drive) return Fail(kErrorInvalidFunction);
      return answer({});
    case ioctl::kVolumeGetVolumeDiskExtents: {
      namespace ext = ioctl::disk_extents;
      // Failure order: extents_error, then no medium (not ready), then invalid function.
      if (!volume) return Fail(kErrorInvalidFunction);
      const std::optional<std::vector<FakeExtent>> extents = ExtentsOf(*volume);
      if (!extents) {
        if (volume->extents_error != 0) return Fail(volume->extents_error);
        return Fail(volume->has_medium ? kErrorInvalidFunction : kErrorNotReady);
      }
      // The buffer must hold at least the fixed-size answer. If the full extent array does not
      // fit, only the header with the count goes out, with more data.
      if (out_size < ext::kSize) return Fail(kErrorInvalidParameter);
      std::vector<std::uint8_t> bytes(ext::kExtents + extents->size() * ext::kExtentSize, 0);
      ioctl::WriteU32(bytes, ext::kNumberOfDiskExtents, static_cast<std::uint32_t>(extents->size()));
      if (bytes.size() > out_size) {
        // As Windows does: the count is filled in, the extents are not.
        std::memcpy(out, bytes.data(), ext::kExtents);
        DiskControlResult more = Fail(ioctl::kErrorMoreData);
        more.returned = static_cast<std::uint32_t>(ext::kExtents);
        return more;
      }
      for (std::size_t i = 0; i < extents->size(); ++i) {
        const std::size_t at = ext::kExtents + i * ext::kExtentSize;
        ioctl::WriteU32(bytes, at + ext::kDiskNumber, (*extents)[i].disk);
        ioctl::WriteI64(bytes, at + ext::kStartingOffset, (*extents)[i].offset);
        ioctl::WriteI64(bytes, at + ext::kExtentLength, (*extents)[i].length);
      }
      // Pads an answer with zero extents up to kSize, so the minimum answer is always full size.
      if (bytes.size() < ext::kSize) bytes.resize(ext::kSize, 0);
      return answer(bytes);
    }
    default:
      return Fail(kErrorInvalidFunction);
  }
}

// Always succeeds; only a volume counts its flushes.
DiskResult FakeDiskRoom::Flush(const std::string& path, FakeVolume* volume) {
  Record(path, "flush", 0);
  if (volume) ++volume->flushes;
  return {};
}

// A physical drive has no storage dependency and gets invalid function. A volume answers its
// host_volumes_error if set, else its host_volumes.
VolumeNamesResult FakeDiskRoom::HostVolumes(const std::string& path, FakeVolume* volume) {
  Record(path, "dependency", 0);
  VolumeNamesResult result;
  if (!volume) {
    result.error = kErrorInvalidFunction;
  } else if (volume->host_volumes_error != 0) {
    result.error = volume->host_volumes_error;
  } else {
    result.names = volume->host_volumes;
  }
  return result;
}

}  // namespace kelvane::fakes
