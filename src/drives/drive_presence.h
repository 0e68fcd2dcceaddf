#pragma once
#include "drives/host_drives.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

// Sets FirstDrivePresent (and, while ShowSecondDriveOption is on, SecondDrivePresent) of every
// entry whose drive name is the display name of an attached drive 0..15 other than the system
// drive (with ListOnlyUSBDrives, USB drives only). Each drive's name is compared only with the
// entries of its bucket in `index`, which must have been built from `entries`.
void MarkPresentDrives(HostDrives& host, EntryList& entries, const DriveNameIndex& index,
                       const Settings& settings);

}  // namespace kelvane
