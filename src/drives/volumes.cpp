#include "drives/volumes.h"

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/disk_ioctl.h"
#include "platform/poll.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

constexpr int kLockSteps = 200;          // progress steps of 50 ms
constexpr int kLockRetryEvery = 10;      // steps between two attempts (500 ms)

std::wstring Letter(char letter) { return std::wstring(1, static_cast<wchar_t>(letter)); }

// A Yes/No question with No as the default and no owner (the main window is hidden); true for Yes.
bool GoOn(VolumeServices& services, std::wstring text) {
  MessageBoxRequest request;
  request.text = std::move(text);
  request.caption = services.language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
  request.buttons = MessageButtons::YesNo;
  request.icon = MessageIcon::Warning;
  request.default_button = 2;
  return services.boxes.Show(request) == MessageResult::Yes;
}

// A question of section Main, path Messages, formatted with the volume's letter, its drive's
// name and the system's text for LastSystemError.
bool GoOnAfter(VolumeServices& services, std::string_view key, std::string_view english,
               const VolumeInfo& volume) {
  return GoOn(services, services.language.GetLangTextFmt(
                            LangSection::Main, {"Messages", key}, english,
                            {Letter(volume.letter), services.locale.FromCodePage(volume.drive_name),
                             services.error_texts.Text(services.host.last_system_error)}));
}

// The lock question is not in the language documents: its text is built here, in English.
std::wstring LockQuestion(VolumeServices& services, const VolumeInfo& volume) {
  return L"Unable to lock volume '" + Letter(volume.letter) + L"' on \"" +
         services.locale.FromCodePage(volume.drive_name) + L"\" !\r\n\r\nSystem message: " +
         services.error_texts.Text(services.host.last_system_error) +
         L"\r\n\r\nAre you sure you want to continue...?";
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
      if (!GoOnAfter(services, "CantAccessVolume",
                     "Unable to access volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
                     "Are you sure you want to continue...?",
                     volume)) {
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
        !GoOn(services, LockQuestion(services, volume))) {
      return false;
    }
    if (!DismountVolume(*volume.handle, services.host.last_system_error) &&
        !GoOnAfter(services, "UnableDismVolume",
                   "Unable to dismount volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
                   "Are you sure you want to continue...?",
                   volume)) {
      return false;
    }
  }
  return true;
}

bool AttemptWithProgress(VolumeServices& services, const std::wstring& message,
                         const std::function<bool()>& attempt) {
  if (attempt()) return true;
  ProgressWait wait(services.progress);
  wait.Show(message,
            services.language.GetLangText(LangSection::Main, {"Messages", "CancelLock"},
                                          "Cancel (unsafe)"),
            kLockSteps);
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
      services.language.GetLangTextFmt(LangSection::Main, {"Messages", "TryLock"},
                                       "Trying to lock volume '%s' on \"%s\"...",
                                       {Letter(volume.letter),
                                        services.locale.FromCodePage(volume.drive_name)}),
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
