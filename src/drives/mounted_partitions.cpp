/*
 * Tracks the mounts on the chosen drives through one Start: CollectMountedPartitions gathers them
 * from the mount table, UnmountPartitions takes them off last first and marks each success, and
 * MountPartitionsBack remounts only the marked ones. The `unmounted` flag is the state the last
 * two share, so MountPartitionsBack can follow a stopped or partial unmount and still put back
 * exactly what was taken off.
 */
#include "drives/mounted_partitions.h"

#include <chrono>

#include "lang/messages.h"

namespace kelvane {
namespace {

bool Unmount(PartitionMounts& mounts, const MountedVolume& volume, std::uint32_t& last_system_error) {
  const DiskResult result = mounts.Unmount(volume.mount);
  // The error is recorded on success too, so LastSystemError holds the outcome of this latest
  // attempt.
  last_system_error = result.error;
  return result.ok();
}

}  // namespace

void CollectMountedPartitions(PartitionMounts& mounts, DriveNumber first, DriveNumber second,
                              const std::string& first_name, const std::string& second_name,
                              MountedVolumeList& volumes) {
  for (MountedPartition& mount : mounts.Mounted()) {
    // The NoDrive guard keeps a missing drive from matching any mount, and the else keeps a mount
    // on the first drive from also being taken for the second.
    if (!first.IsNone() && mount.drive == first) {
      volumes.push_back({std::move(mount), first_name});
    } else if (!second.IsNone() && mount.drive == second) {
      volumes.push_back({std::move(mount), second_name});
    }
  }
}

bool UnmountPartitions(VolumeServices& services, PartitionMounts& mounts,
                       const Settings& settings, MountedVolumeList& volumes) {
  std::uint32_t& error = services.host.last_system_error;
  for (auto volume = volumes.rbegin(); volume != volumes.rend(); ++volume) {
    mounts.Sync(volume->mount);  // unmounting writes the rest; a failure changes nothing
    if (settings.WaitTimeToFlush > 0) {
      services.clock.Sleep(std::chrono::milliseconds(settings.WaitTimeToFlush));
    }
    const std::wstring mount_point = services.locale.FromCodePage(volume->mount.mount_point);
    const std::wstring drive_name = services.locale.FromCodePage(volume->drive_name);
    bool unmounted = false;
    if (settings.LockTheVolumes) {
      unmounted = AttemptWithProgress(
          services,
          MessageText(services.language, Msg::TryUnmount, {mount_point, drive_name}),
          [&] { return Unmount(mounts, *volume, error); });
    } else {
      unmounted = Unmount(mounts, *volume, error);
    }
    if (unmounted) {
      volume->unmounted = true;
      continue;
    }
    // Yes goes on to the next mount, leaving this one mounted and unmarked, so MountPartitionsBack
    // will not try to mount it again.
    if (!Ask(services.boxes, services.language, Msg::UnableDismVolume,
             {mount_point, drive_name, services.error_texts.Text(error)}, kNoWindow)) {
      return false;
    }
  }
  return true;
}

void MountPartitionsBack(VolumeServices& services, PartitionMounts& mounts,
                         MountedVolumeList& volumes) {
  for (MountedVolume& volume : volumes) {
    // Cleared before mounting, so a second call does not mount the same partition again, even when
    // this attempt fails.
    if (!volume.unmounted) continue;
    volume.unmounted = false;
    const DiskResult result = mounts.Mount(volume.mount);
    if (result.ok()) continue;
    services.host.last_system_error = result.error;
    Tell(services.boxes, services.language, Msg::CantMountBack,
         {services.locale.FromCodePage(volume.mount.device), services.locale.FromCodePage(volume.mount.mount_point),
          services.error_texts.Text(result.error)},
         kNoWindow);
  }
}

}  // namespace kelvane
