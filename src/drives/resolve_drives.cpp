#include "drives/resolve_drives.h"

#include <string_view>

#include "drives/find_drive.h"

namespace kelvane {
namespace {

struct Question {
  std::string_view key;
  std::string_view english;
};

constexpr Question kFirstDriveWUsb{
    "FirstDriveWUsb",
    "The first drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a "
    "USB drive !\r\n\r\nAre you sure you want to continue...?"};
constexpr Question kFirstDrive{
    "FirstDrive",
    "The first drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
    "Are you sure you want to continue...?"};
constexpr Question kDriveWUsb{
    "DriveWUsb",
    "The drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a USB "
    "drive !\r\n\r\nAre you sure you want to continue...?"};
constexpr Question kDrive{
    "Drive",
    "The drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
    "Are you sure you want to continue...?"};
constexpr Question kSecDriveWUsb{
    "SecDriveWUsb",
    "The second drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a "
    "USB drive !\r\n\r\nAre you sure you want to continue...?"};
constexpr Question kSecDrive{
    "SecDrive",
    "The second drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
    "Are you sure you want to continue...?"};

// Asks whether to go on without the drive; true for Yes.
bool GoOnWithout(const Question& question, const std::string& drive_name, MessageBoxes& boxes,
                 const Language& language, const Locale& locale) {
  MessageBoxRequest request;
  request.text = language.GetLangTextFmt(LangSection::Main, {"Messages", question.key},
                                         question.english, {locale.FromCodePage(drive_name)});
  request.caption = language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
  request.buttons = MessageButtons::YesNo;
  request.icon = MessageIcon::Warning;
  request.default_button = 2;
  request.owner = kNoWindow;
  return boxes.Show(request) == MessageResult::Yes;
}

}  // namespace

std::optional<EntryDrives> ResolveEntryDrives(HostDrives& host, const VMentry& entry,
                                              const Settings& settings, MessageBoxes& boxes,
                                              const Language& language, const Locale& locale) {
  const bool only_usb = settings.ListOnlyUSBDrives;
  EntryDrives drives;
  drives.first = FindDriveByName(host, entry.FirstDriveName, only_usb);
  if (drives.first.IsNone()) {
    const Question& question = settings.ShowSecondDriveOption
                                   ? (only_usb ? kFirstDriveWUsb : kFirstDrive)
                                   : (only_usb ? kDriveWUsb : kDrive);
    if (!GoOnWithout(question, entry.FirstDriveName, boxes, language, locale)) return std::nullopt;
  }
  if (settings.ShowSecondDriveOption && !entry.SecondDriveName.empty()) {
    drives.second = FindDriveByName(host, entry.SecondDriveName, only_usb);
    if (drives.second.IsNone()) {
      const Question& question = only_usb ? kSecDriveWUsb : kSecDrive;
      if (!GoOnWithout(question, entry.SecondDriveName, boxes, language, locale)) {
        return std::nullopt;
      }
    }
  }
  return drives;
}

}  // namespace kelvane
