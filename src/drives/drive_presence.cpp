/*
 * Clears every entry's presence flags, then opens each scanned drive number in turn, names it and
 * sets the flags of the entries that the index finds under that name. Entries whose drive cannot
 * be opened or named stay clear.
 */
#include "drives/drive_presence.h"

#include "drives/critical_errors_off.h"
#include "drives/drive_display_name.h"
#include "drives/drive_scan.h"

namespace kelvane {

void MarkPresentDrives(HostDrives& host, EntryList& entries, const DriveNameIndex& index,
                       const Settings& settings) {
  // An empty list returns before any drive is opened.
  if (entries.empty()) return;
  // Most flags are already clear: writing only the set ones spares a write to every entry.
  for (VMentry& entry : entries) {
    if (entry.FirstDrivePresent) entry.FirstDrivePresent = false;
    if (entry.SecondDrivePresent) entry.SecondDrivePresent = false;
  }
  // Critical-error dialogs are off only while the drives are scanned, not while the flags are
  // cleared.
  const CriticalErrorsOff errors_off(host.disks);
  for (int n = 0; n < kScannedDriveCount; ++n) {
    auto drive = OpenScannedDrive(host, DriveNumber(static_cast<std::uint8_t>(n)),
                                  settings.ListOnlyUSBDrives);
    if (!drive) continue;
    // NotEmpty skips the length query for a drive whose model cannot be read, so such a drive gets
    // no name and marks nothing.
    const auto name =
        GetDriveDisplayName(std::move(drive), host, ModelFilter::NotEmpty()).DisplayName();
    if (!name) continue;
    for (std::size_t i : index.Find(entries, *name, DriveKind::First)) {
      entries[i].FirstDrivePresent = true;
    }
    if (settings.ShowSecondDriveOption) {
      for (std::size_t i : index.Find(entries, *name, DriveKind::Second)) {
        entries[i].SecondDrivePresent = true;
      }
    }
  }
}

}  // namespace kelvane
