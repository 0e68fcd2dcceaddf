#include "drives/volumes.h"

#include <chrono>
#include <functional>

#include "lang/messages.h"
#include "platform/disk_ioctl.h"
#include "platform/poll.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

constexpr int kLockSteps = 200;          // progress steps of 50 ms
constexpr int kLockRetryEvery = 10;      // steps between two attempts (500 ms)

std::wstring Letter(char letter) { return std::wstring(1, static_cast<wchar_t>(letter)); }

// A question formatted with the volume's letter, its drive's name and the system's text for
// LastSystemError; no owner (the main window is hidden). True for Yes.
bool GoOnAfter(VolumeServices& services, Msg question, const VolumeInfo& volume) {
  return Ask(services.boxes, services.language, question,
             {Letter(volume.letter), services.locale.FromCodePage(volume.drive_name),
              services.error_texts.Text(services.host.last_system_error)},
             kNoWindow);
}

// One FSCTL_LOCK_VOLUME; LastSystemError gets its outcome either way.
bool TryLock(DiskDevice& volume, std::uint32_t& last_system_error) {
  const DiskControlResult result = volume.Control(ioctl::kLockVolume, nullptr, 0, nullptr, 0);
  last_system_error = result.error;
  return result.ok();
}

}  // namespace

void CollectVolumes(DiskService& disks, DriveNumber first, DriveNumber second,
                    const std::string& first_name, const std::string& second_name,
                    VolumeList& volumes) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const DriveType type = disks.RootDriveType(letter);
    if (type != DriveType::Removable && type != DriveType::Fixed) continue;
    const DiskOpenResult opened = disks.OpenVolume(letter, DiskAccess::None);
    if (!opened.ok()) continue;
    std::uint8_t out[ioctl::device_number::kSize] = {};
    const DiskControlResult result =
        opened.device->Control(ioctl::kStorageGetDeviceNumber, nullptr, 0, out, sizeof(out));
    if (!result.ok() || result.returned < sizeof(out)) continue;
    const std::uint32_t number = ioctl::ReadU32(out, ioctl::device_number::kDeviceNumber);
    // NoDrive (255) stands for "none" and matches no volume.
    if (!first.IsNone() && number == first.value()) {
      volumes.push_back({letter, nullptr, first_name});
    } else if (!second.IsNone() && number == second.value()) {
      volumes.push_back({letter, nullptr, second_name});
    }
  }
}

bool PrepareVolumes(VolumeServices& services, const Settings& settings, VolumeList& volumes) {
  for (VolumeInfo& volume : volumes) {
    DiskOpenResult opened = services.host.disks.OpenVolume(volume.letter, DiskAccess::ReadWrite);
    if (!opened.ok()) {
      services.host.last_system_error = opened.error;
      if (!GoOnAfter(services, Msg::CantAccessVolume, volume)) {
        return false;
      }
      continue;  // Windows keeps using this volume
    }
    volume.handle = std::move(opened.device);
    FlushVolume(*volume.handle);
    if (settings.WaitTimeToFlush > 0) {
      services.clock.Sleep(std::chrono::milliseconds(settings.WaitTimeToFlush));
    }
    if (settings.LockTheVolumes && !LockVolumeWithProgress(services, volume) &&
        !services.progress.Flags().ProgressCancelled &&
        !GoOnAfter(services, Msg::CantLockVolume, volume)) {
      return false;
    }
    if (!DismountVolume(*volume.handle, services.host.last_system_error) &&
        !GoOnAfter(services, Msg::UnableDismVolume, volume)) {
      return false;
    }
  }
  return true;
}

bool AttemptWithProgress(VolumeServices& services, const std::wstring& message,
                         const std::function<bool()>& attempt) {
  if (attempt()) return true;
  ProgressWait wait(services.progress);
  wait.Show(message, MessageText(services.language, Msg::CancelLock), kLockSteps);
  const PollEnd end = PollUntil(services.clock, kLockSteps, 50ms, [&](int step) {
    if (!wait.Step(step)) return PollStep::GiveUp;
    return step % kLockRetryEvery == 1 && attempt() ? PollStep::Held : PollStep::Again;
  });
  if (end == PollEnd::GivenUp) services.clock.Sleep(100ms);
  return end == PollEnd::Held;
}

bool LockVolumeWithProgress(VolumeServices& services, VolumeInfo& volume) {
  std::uint32_t& error = services.host.last_system_error;
  return AttemptWithProgress(
      services,
      MessageText(services.language, Msg::TryLock,
                  {Letter(volume.letter), services.locale.FromCodePage(volume.drive_name)}),
      [&] { return TryLock(*volume.handle, error); });
}

void FlushVolume(DiskDevice& volume) { volume.Flush(); }

bool DismountVolume(DiskDevice& volume, std::uint32_t& last_system_error) {
  const DiskControlResult result = volume.Control(ioctl::kDismountVolume, nullptr, 0, nullptr, 0);
  if (!result.ok()) last_system_error = result.error;
  return result.ok();
}

void ReleaseVolumes(VolumeList& volumes) {
  for (VolumeInfo& volume : volumes) volume.handle.reset();
}

void UpdateDiskProperties(DiskService& disks, DriveNumber number) {
  // Drive 0 is left alone (it is normally the drive Windows runs from), and so is NoDrive.
  if (number.value() < 1 || number.value() > 127) return;
  const DiskOpenResult opened = disks.OpenPhysicalDrive(number, DiskAccess::None);
  if (opened.ok()) opened.device->Control(ioctl::kDiskUpdateProperties, nullptr, 0, nullptr, 0);
}

}  // namespace kelvane
