#pragma once
#include <optional>

#include "drives/host_drives.h"
#include "lang/language.h"
#include "platform/disk.h"
#include "platform/error_text.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

struct EntryDrives {
  DriveNumber first;   // NoDrive when missing and the user chose to go on
  DriveNumber second;  // NoDrive as well when the entry has none
};

// The drive numbers of the entry being started. For each stored name that no attached drive
// carries, the user is asked (Yes/No, no owner: the main window is hidden during Start) whether
// to go on without it; nullopt when the user declines, which stops the Start. While the system's
// disks are not known nothing is looked up: the user is told so and the Start stops.
std::optional<EntryDrives> ResolveEntryDrives(HostDrives& host, const VMentry& entry,
                                              const Settings& settings, MessageBoxes& boxes,
                                              const Language& language, const Locale& locale,
                                              const ErrorTexts& error_texts);

}  // namespace kelvane
