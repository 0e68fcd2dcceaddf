/*
 * Turns the entry's stored drive names into drive numbers. Nothing is looked up until the system
 * disks are known. The user is asked before the Start goes on without a drive that is not
 * attached.
 */
#include "drives/resolve_drives.h"

#include "drives/find_drive.h"
#include "lang/messages.h"

namespace kelvane {
namespace {

// Asks whether to go on without the drive; true for Yes.
bool GoOnWithout(Msg question, const std::string& drive_name, MessageBoxes& boxes, const Language& language,
                 const Locale& locale) {
  return Ask(boxes, language, question, {locale.FromCodePage(drive_name)}, kNoWindow);
}

}  // namespace

std::optional<EntryDrives> ResolveEntryDrives(HostDrives& host, const VMentry& entry,
                                              const Settings& settings, MessageBoxes& boxes,
                                              const Language& language, const Locale& locale,
                                              const ErrorTexts& error_texts) {
  if (!host.system_disks.known()) {
    Tell(boxes, language, Msg::SystemDisksUnknown, {error_texts.Text(host.system_disks.error())}, kNoWindow);
    return std::nullopt;
  }
  const bool only_usb = settings.ListOnlyUSBDrives;
  EntryDrives drives;
  drives.first = FindDriveByName(host, entry.FirstDriveName, only_usb);
  if (drives.first.IsNone()) {
    // Four wordings: whether a second drive is offered at all, crossed with whether only USB
    // drives are listed.
    const Msg question = settings.ShowSecondDriveOption ? (only_usb ? Msg::FirstDriveWUsb : Msg::FirstDrive)
                                                        : (only_usb ? Msg::DriveWUsb : Msg::Drive);
    if (!GoOnWithout(question, entry.FirstDriveName, boxes, language, locale)) return std::nullopt;
  }
  // With the option off or no second name stored, second stays NoDrive and nothing is asked.
  if (settings.ShowSecondDriveOption && !entry.SecondDriveName.empty()) {
    drives.second = FindDriveByName(host, entry.SecondDriveName, only_usb);
    if (drives.second.IsNone()) {
      const Msg question = only_usb ? Msg::SecDriveWUsb : Msg::SecDrive;
      if (!GoOnWithout(question, entry.SecondDriveName, boxes, language, locale)) {
        return std::nullopt;
      }
    }
  }
  return drives;
}

}  // namespace kelvane
