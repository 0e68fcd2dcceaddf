#pragma once
// Volume preparation for Start: every volume on the drives handed to a virtual machine (with a
// letter, mounted in a folder, or neither) is flushed, locked and dismounted, and its handle stays
// open (keeping it so) until the Start's clean-up releases it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drives/host_drives.h"
#include "lang/language.h"
#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/error_text.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "store/settings.h"

namespace kelvane {

// One volume to prepare.
struct VolumeInfo {
  std::wstring device_path;  // what opens it: "\\.\E:", or its volume name "\\?\Volume{…}\"
  std::wstring name;         // in messages: "E", else its first mount folder, else its volume name
  std::unique_ptr<DiskDevice> handle;  // open from PrepareVolumes until ReleaseVolumes; none
                                       // before, and none when opening failed
  std::string drive_name;              // FirstDriveName or SecondDriveName, for the messages
};
using VolumeList = std::vector<VolumeInfo>;

// What the preparation reaches the user and the system through.
struct VolumeServices {
  HostDrives& host;  // the disks and LastSystemError
  MessageBoxes& boxes;
  const Language& language;
  const Locale& locale;
  const ErrorTexts& error_texts;
  Clock& clock;
  ProgressDialog& progress;
};

// Appends a record for every removable or fixed volume that lies on the first or the second drive
// (NoDrive matches nothing): lettered volumes in the order of their letters, then the others in
// the order the system lists them; a volume on both drives once, with the first drive's name.
// Nothing is opened for writing. False, after an error message, when a volume cannot be handed
// over safely, so that the Start stops before anything is locked:
// - it lies on a chosen drive and on a disk that is not handed over (a spanned, striped or
//   mirrored volume, a volume of a storage pool): the guest and the host would share it;
// - its disks cannot be found out (its extents cannot be read, except for want of a medium, or
//   the volumes cannot be listed): it may lie on a chosen drive, and the host would keep writing
//   to it while the guest does.
bool CollectVolumes(VolumeServices& services, DriveNumber first, DriveNumber second,
                    const std::string& first_name, const std::string& second_name,
                    VolumeList& volumes);

// Opens, flushes, waits WaitTimeToFlush, locks (with LockTheVolumes) and dismounts each volume
// in list order, asking the user whether to go on whenever a step fails. False when the user
// chose to stop; the handles opened so far stay in the list for ReleaseVolumes.
bool PrepareVolumes(VolumeServices& services, const Settings& settings, VolumeList& volumes);

// Tries `attempt` at once; when it fails, shows the progress dialog with `message` and the
// button "Cancel (unsafe)" and tries 20 more times over about ten seconds (after 50 ms, then
// every 500 ms). False when every attempt failed or the user pressed the dialog's button
// (ProgressCancelled tells the two apart).
bool AttemptWithProgress(VolumeServices& services, const std::wstring& message,
                         const std::function<bool()>& attempt);

// FSCTL_LOCK_VOLUME at once, then, behind the progress dialog, 20 more attempts over about ten
// seconds; false when every attempt failed or the user pressed the dialog's button
// (ProgressCancelled tells the two apart).
bool LockVolumeWithProgress(VolumeServices& services, VolumeInfo& volume);

// FlushFileBuffers; a failure changes nothing.
void FlushVolume(DiskDevice& volume);

// FSCTL_DISMOUNT_VOLUME; on failure the error goes into LastSystemError.
bool DismountVolume(DiskDevice& volume, std::uint32_t& last_system_error);

// Closes every open handle, which ends the locks.
void ReleaseVolumes(VolumeList& volumes);

// Asks Windows to re-read drive `number`'s partition table (IOCTL_DISK_UPDATE_PROPERTIES), for
// drives 1..127 only; failures are ignored.
void UpdateDiskProperties(DiskService& disks, DriveNumber number);

}  // namespace kelvane
