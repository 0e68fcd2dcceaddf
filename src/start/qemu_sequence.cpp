#include "start/qemu_sequence.h"

#include <chrono>
#include <string_view>
#include <vector>

#include "drives/cdrom_letter.h"
#include "drives/file_drives.h"
#include "drives/resolve_drives.h"
#include "lang/messages.h"
#include "platform/disk_ioctl.h"
#include "qemu/qemu_command_line.h"
#include "start/hypervisor_process.h"
#include "start/launch_and_wait.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

struct Text {
  std::string_view key;
  std::string_view english;
};

constexpr Text kUnableFindDevice{"UnableFindDevice",
                                 "Unable to find \"%s\" !\r\n\r\nAre you sure you want to continue...?"};
constexpr Text kCdromDoesntExist{
    "CDROMDoesntExist",
    "\"%s\" doesn't exist on this system, it is not mounted or it is not accessible !\r\n\r\n"
    "Are you sure you want to continue...?"};
constexpr Text kCannotAccessCdrom{"CannotAccessCDROM",
                                  "Cannot access the \"%s\" !\r\n\r\nAre you sure you want to continue...?"};
constexpr Text kCannotAccessMedium{
    "CannotAccessMedium",
    "Cannot access the medium from \"%s\" !\r\n\r\nAre you sure you want to continue...?"};
constexpr Text kQemuStartError{"QEMUStartError", "Unable to launch QEMU !\r\n\r\nSystem message: %s"};
constexpr Text kQemuError{
    "QEMUError",
    "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see if "
    "any are missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou should "
    "adapt them to your QEMU version.\r\n\r\nTo get more informations the command line was "
    "copied into clipboard.\r\nCreate a new bat/cmd file, paste from clipboard and start it (as an "
    "administrator).\r\n\r\nOn QEMU newer versions you could check the content of the stderr.txt "
    "file from\r\nthe QEMU folder (where the QEMU exe file resides)."};
constexpr Text kCommandLineTooLong{
    "CommandLineTooLong",
    "The QEMU command line is too long: %d characters, Windows accepts at most %d !\r\n\r\n"
    "QEMU was not started. Shorten the parameters of this entry."};

// A Yes/No question of the Start (no owner: the main window is hidden); true for Yes.
bool GoOn(StartContext& start, const Text& text, const std::wstring& argument) {
  const Language& language = start.data.language;
  MessageBoxRequest request;
  request.text =
      language.GetLangTextFmt(LangSection::Main, {"Messages", text.key}, text.english, {argument});
  request.caption = language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
  request.buttons = MessageButtons::YesNo;
  request.icon = MessageIcon::Warning;
  request.default_button = 2;
  return start.os.boxes.Show(request) == MessageResult::Yes;
}

// A message with OK only; `kind` is "Error" or "Warning".
void Tell(StartContext& start, std::wstring text, std::string_view kind, MessageIcon icon) {
  MessageBoxRequest request;
  request.text = std::move(text);
  request.caption = start.data.language.GetLangText(LangSection::MessagesType, {kind}, kind);
  request.buttons = MessageButtons::Ok;
  request.icon = icon;
  start.os.boxes.Show(request);
}

// The -cdrom argument for the entry's CD/DVD device ("e:"), empty when the user goes on without
// it; nothing when the user chose to stop.
std::optional<std::wstring> CdromDevice(StartContext& start) {
  const std::wstring& name = start.entry.CDDVDName;
  const char letter = FindCdromLetter(start.os.cdrom_drives, start.os.locale.ToCodePage(name));
  if (letter == '0') {
    if (!GoOn(start, kCdromDoesntExist, name)) return std::nullopt;
    return std::wstring();
  }
  // The device must be there and hold a medium; the user may go on without either.
  DiskOpenResult opened = start.os.disks.OpenVolume(letter, DiskAccess::None);
  if (!opened.ok()) {
    if (!GoOn(start, kCannotAccessCdrom, name)) return std::nullopt;
  } else {
    const bool medium =
        opened.device->Control(ioctl::kStorageCheckVerify2, nullptr, 0, nullptr, 0).ok();
    opened.device.reset();
    if (!medium && !GoOn(start, kCannotAccessMedium, name)) return std::nullopt;
  }
  return std::wstring{static_cast<wchar_t>(letter - 'A' + 'a'), L':'};
}

// An image or ISO that lies on a drive the VM gets could no longer be read once that drive's
// volumes are taken from the host: told, and the Start ends, before anything is locked. True
// when every file of the entry lies elsewhere (or is missing: its question comes later).
bool FilesOffTheVmDrives(StartContext& start) {
  const VMentry& entry = start.entry;
  std::vector<std::wstring> files;
  if (!entry.InternalHDD.empty()) files.push_back(entry.InternalHDD);
  if (!entry.CDDVDName.empty() && entry.CDDVDType == CdDvdType::File) files.push_back(entry.CDDVDName);
  for (const std::wstring& file : files) {
    if (!start.os.files.FileExists(file)) continue;
    for (const DriveNumber drive : DrivesHoldingFile(start.os.disks, start.os.mounts, file)) {
      const std::string* name = drive == start.session.first    ? &entry.FirstDriveName
                                : drive == start.session.second ? &entry.SecondDriveName
                                                                : nullptr;
      if (drive.IsNone() || name == nullptr) continue;
      Tell(start.os.boxes, start.data.language, Msg::FileOnVmDrive, {file, start.os.locale.FromCodePage(*name)},
           kNoWindow);
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::wstring> ComposeQemuCommandLine(StartContext& start) {
  const VMentry& entry = start.entry;
  const QemuHost& host = start.os.qemu_host;
  QemuLineInput input;
  input.executable = start.data.settings.QemuPath;
  input.first_drive = host.DrivePath(start.session.first);
  if (!entry.SecondDriveName.empty()) input.second_drive = host.DrivePath(start.session.second);
  input.parameters = entry.ExeParams;
  if (!entry.InternalHDD.empty()) {
    if (start.os.files.FileExists(entry.InternalHDD)) {
      input.internal_hdd = entry.InternalHDD;
    } else if (!GoOn(start, kUnableFindDevice, entry.InternalHDD)) {
      return std::nullopt;
    }
  }
  input.cd_dvd_named = !entry.CDDVDName.empty();
  if (input.cd_dvd_named) {
    if (entry.CDDVDType == CdDvdType::File) {
      if (start.os.files.FileExists(entry.CDDVDName)) {
        input.cdrom = L"\"" + entry.CDDVDName + L"\"";
      } else if (!GoOn(start, kUnableFindDevice, entry.CDDVDName)) {
        return std::nullopt;
      }
    } else {
      std::optional<std::wstring> device = CdromDevice(start);
      if (!device) return std::nullopt;
      input.cdrom = std::move(*device);
    }
  }
  input.memory = entry.Memory;
  input.audio = entry.Audio;
  if (start.session.uefi) {
    input.uefi_code = start.session.uefi->code;
    input.uefi_vars = host.HostPath(start.session.uefi->vars);
  }
  return BuildQemuCommandLine(input, host.LineRules(start.data.settings.QemuPath));
}

void RunQemuSequence(StartContext& start) {
  const VMentry& entry = start.entry;
  StartSession& session = start.session;
  // Missing firmware stops the Start before a drive or volume is touched.
  if (entry.Firmware == FirmwareType::Uefi) {
    session.uefi = PrepareUefiFirmware(start.os.qemu_host.UefiFiles(start.data.settings.QemuPath),
                                       start.data.data_folder, entry.Name, start.os.files,
                                       start.os.boxes, start.data.language, start.os.error_texts);
    if (!session.uefi) return;
  }
  const std::optional<EntryDrives> drives =
      ResolveEntryDrives(start.host, entry, start.data.settings, start.os.boxes,
                         start.data.language, start.os.locale);
  if (!drives) return;
  session.first = drives->first;
  session.second = drives->second;
  if (!FilesOffTheVmDrives(start)) return;

  CollectVolumes(start.os.disks, session.first, session.second, entry.FirstDriveName,
                 entry.SecondDriveName, session.volumes);
  if (!PrepareVolumes(start.volume_services, start.data.settings, session.volumes)) return;
  CollectMountedPartitions(start.os.mounts, session.first, session.second, entry.FirstDriveName,
                           entry.SecondDriveName, session.mounted);
  if (!UnmountPartitions(start.volume_services, start.os.mounts, start.data.settings, session.mounted)) {
    return;
  }
  session.VolumesPrepared = true;

  const std::optional<std::wstring> line = ComposeQemuCommandLine(start);
  if (!line) return;
  const Language& language = start.data.language;
  const HypervisorRun run = LaunchAndWait(
      start, *line, WorkingFolderOf(start.data.settings.QemuPath),
      {[&](long long length, long long limit) {
         return language.GetLangTextFmt(LangSection::Additions, {"Qemu", kCommandLineTooLong.key},
                                        kCommandLineTooLong.english, {length, limit});
       },
       [&](const std::wstring& system_message) {
         return language.GetLangTextFmt(LangSection::Main, {"Messages", kQemuStartError.key},
                                        kQemuStartError.english, {system_message});
       },
       [&] { return MessageText(language, Msg::QemuWaitFailed); }});
  if (!run.ran) return;
  const std::uint32_t exit_code = run.exit_code.value_or(1);

  if (exit_code == 0) {
    start.os.clock.Sleep(200ms);
    return;
  }
  // The user can run the same line by hand (from a batch file) and read QEMU's own complaint.
  const std::wstring clip = start.os.qemu_host.RunByHandText(*line);
  if (!start.os.clipboard.SetText(start.os.locale.ToCodePage(clip), clip)) {
    Tell(start.os.boxes, language, Msg::QEMUErrorNoClipboard, {}, kNoWindow);
    return;
  }
  Tell(start,
       start.data.language.GetLangText(LangSection::Main, {"Messages", kQemuError.key},
                                       kQemuError.english),
       "Warning", MessageIcon::Warning);
}

}  // namespace kelvane
