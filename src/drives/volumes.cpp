/*
 * Prepares Windows volumes before their drives go to a VM. CollectVolumes finds the volumes on the
 * first or second drive. PrepareVolumes opens each one for read-write, flushes it, optionally
 * locks it and dismounts it, keeping the handle in its VolumeInfo; ReleaseVolumes closes those
 * handles. AttemptWithProgress is the retry loop behind the lock here and the unmount in
 * mounted_partitions. Errors go to LastSystemError in services.host so the questions can quote the
 * system's text.
 */
#include "drives/volumes.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "drives/host_volumes.h"
#include "lang/messages.h"
#include "platform/disk_ioctl.h"
#include "platform/poll.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

constexpr int kLockSteps = 200;          // progress steps of 50 ms
constexpr int kLockRetryEvery = 10;      // steps between two attempts (500 ms)

// Extents that cannot be read for want of a medium (an empty card reader): such a volume holds
// nothing the host could write.
constexpr std::uint32_t kErrorNotReady = 21;
constexpr std::uint32_t kErrorNoMediaInDrive = 1112;

// A question formatted with the volume's name, its drive's name and the system's text for
// LastSystemError; no owner (the main window is hidden). True for Yes.
bool GoOnAfter(VolumeServices& services, Msg question, const VolumeInfo& volume) {
  return Ask(services.boxes, services.language, question,
             {volume.name, services.locale.FromCodePage(volume.drive_name),
              services.error_texts.Text(services.host.last_system_error)},
             kNoWindow);
}

bool Chosen(std::uint32_t disk, DriveNumber first, DriveNumber second) {
  return (!first.IsNone() && disk == first.value()) || (!second.IsNone() && disk == second.value());
}

// One FSCTL_LOCK_VOLUME; LastSystemError gets its outcome either way.
bool TryLock(DiskDevice& volume, std::uint32_t& last_system_error) {
  const DiskControlResult result = volume.Control(ioctl::kLockVolume, nullptr, 0, nullptr, 0);
  last_system_error = result.error;
  return result.ok();
}

}  // namespace

bool CollectVolumes(VolumeServices& services, DriveNumber first, DriveNumber second,
                    const std::string& first_name, const std::string& second_name,
                    VolumeList& volumes) {
  // With neither drive chosen nothing is listed, so a host whose volumes cannot be listed still
  // starts.
  if (first.IsNone() && second.IsNone()) return true;
  const HostVolumeList host = ListHostVolumes(services.host.disks);
  if (!host.ok()) {
    services.host.last_system_error = host.error;
    Tell(services.boxes, services.language, Msg::VolumesNotListed, {services.error_texts.Text(host.error)},
         kNoWindow);
    return false;
  }
  VolumeList found;
  for (const HostVolume& volume : host.volumes) {
    const std::vector<std::uint32_t>& disks = volume.disks.disks;
    if (!volume.disks.ok()) {
      const std::uint32_t error = volume.disks.error;
      if (error == kErrorNotReady || error == kErrorNoMediaInDrive) continue;
      services.host.last_system_error = error;
      Tell(services.boxes, services.language, Msg::VolumeDisksUnknown,
           {volume.label, services.error_texts.Text(error)}, kNoWindow);
      return false;
    }
    const auto on = [&](DriveNumber drive) {
      return !drive.IsNone() && std::find(disks.begin(), disks.end(), drive.value()) != disks.end();
    };
    if (!on(first) && !on(second)) continue;
    // A volume on both chosen drives is credited to the first.
    const DriveNumber chosen = on(first) ? first : second;
    const std::string& drive_name = on(first) ? first_name : second_name;
    // Any extent on a disk other than the chosen ones refuses the volume; the message names the
    // chosen drive and the first such disk.
    const auto other = std::find_if(disks.begin(), disks.end(),
                                    [&](std::uint32_t disk) { return !Chosen(disk, first, second); });
    if (other != disks.end()) {
      Tell(services.boxes, services.language, Msg::VolumeOnSeveralDisks,
           {volume.label, services.locale.FromCodePage(drive_name), PhysicalDrivePath(chosen.value()),
            PhysicalDrivePath(*other)},
           kNoWindow);
      return false;
    }
    found.push_back({volume.device_path, volume.label, nullptr, drive_name});
  }
  // Volumes are appended only after every volume has passed, so a failure leaves `volumes` as it
  // was.
  for (VolumeInfo& volume : found) volumes.push_back(std::move(volume));
  return true;
}

bool PrepareVolumes(VolumeServices& services, const Settings& settings, VolumeList& volumes) {
  for (VolumeInfo& volume : volumes) {
    DiskOpenResult opened = services.host.disks.OpenVolumePath(volume.device_path, DiskAccess::ReadWrite);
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
    // A failed lock is asked about only when the user did not cancel the progress dialog; a cancel
    // goes straight on to the dismount.
    if (settings.LockTheVolumes && !LockVolumeWithProgress(services, volume) &&
        !services.progress.Flags().ProgressCancelled &&
        !GoOnAfter(services, Msg::CantLockVolume, volume)) {
      return false;
    }
    // The dismount runs even on an unlocked volume; its failure asks UnableDismVolume with the
    // error DismountVolume recorded.
    if (!DismountVolume(*volume.handle, services.host.last_system_error) &&
        !GoOnAfter(services, Msg::UnableDismVolume, volume)) {
      return false;
    }
  }
  return true;
}

bool AttemptWithProgress(VolumeServices& services, const std::wstring& message,
                         const std::function<bool()>& attempt) {
  // One attempt before any dialog, so a volume that is free at once shows no progress.
  if (attempt()) return true;
  ProgressWait wait(services.progress);
  wait.Show(message, MessageText(services.language, Msg::CancelLock), kLockSteps);
  const PollEnd end = PollUntil(services.clock, kLockSteps, 50ms, [&](int step) {
    if (!wait.Step(step)) return PollStep::GiveUp;
    // Attempts again on steps 1, 11, 21 and so on: with 200 steps of 50 ms that is up to 20 more
    // attempts over about ten seconds.
    return step % kLockRetryEvery == 1 && attempt() ? PollStep::Held : PollStep::Again;
  });
  // Only a Held end counts as success; a cancel or running out of steps returns false, and a
  // cancel first pauses 100 ms.
  if (end == PollEnd::GivenUp) services.clock.Sleep(100ms);
  return end == PollEnd::Held;
}

bool LockVolumeWithProgress(VolumeServices& services, VolumeInfo& volume) {
  std::uint32_t& error = services.host.last_system_error;
  // The lambda uses volume.handle by reference, so the volume must already be open, as
  // PrepareVolumes ensures before calling.
  return AttemptWithProgress(
      services,
      MessageText(services.language, Msg::TryLock,
                  {volume.name, services.locale.FromCodePage(volume.drive_name)}),
      [&] { return TryLock(*volume.handle, error); });
}

void FlushVolume(DiskDevice& volume) { volume.Flush(); }

bool DismountVolume(DiskDevice& volume, std::uint32_t& last_system_error) {
  const DiskControlResult result = volume.Control(ioctl::kDismountVolume, nullptr, 0, nullptr, 0);
  if (!result.ok()) last_system_error = result.error;
  return result.ok();
}

void ReleaseVolumes(VolumeList& volumes) {
  // Resetting each handle gives up the open volume, and with it any lock taken through that
  // handle.
  for (VolumeInfo& volume : volumes) volume.handle.reset();
}

void UpdateDiskProperties(DiskService& disks, DriveNumber number) {
  // Drive 0 is left alone (it is normally the drive Windows runs from), and so is NoDrive.
  if (number.value() < 1 || number.value() > 127) return;
  // Opened with no access rights; a drive that cannot be opened is left as it is, and the
  // control's outcome is not looked at.
  const DiskOpenResult opened = disks.OpenPhysicalDrive(number, DiskAccess::None);
  if (opened.ok()) opened.device->Control(ioctl::kDiskUpdateProperties, nullptr, 0, nullptr, 0);
}

}  // namespace kelvane
