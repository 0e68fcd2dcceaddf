#include "start/qemu_sequence.h"

#include <chrono>
#include <vector>

#include "drives/cdrom_letter.h"
#include "drives/file_drives.h"
#include "drives/resolve_drives.h"
#include "lang/messages.h"
#include "platform/disk_ioctl.h"
#include "qemu/qemu_command_line.h"
#include "start/hypervisor_process.h"
#include "start/launch_and_wait.h"
#include "start/start_log.h"
#include "text/utf.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

// The last lines of what QEMU wrote to its standard error, shown with its failure.
constexpr std::size_t kQemuLinesShown = 8;

// QEMU's standard error as text: UTF-8 where it is, else the system's code page.
std::wstring OutputText(const StartContext& start, const std::string& bytes) {
  const std::wstring text = FromUtf8(bytes);
  const bool replaced = text.find(L'\xFFFD') != std::wstring::npos && bytes.find("\xEF\xBF\xBD") == std::string::npos;
  return replaced ? start.os.locale.FromCodePage(bytes) : text;
}

// A Yes/No question of the Start about `argument` (no owner: the main window is hidden); true
// for Yes.
bool GoOn(StartContext& start, Msg question, const std::wstring& argument) {
  return Ask(start.os.boxes, start.data.language, question, {argument}, kNoWindow);
}

// The -cdrom argument for the entry's CD/DVD device ("e:"), empty when the user goes on without
// it; nothing when the user chose to stop.
std::optional<std::wstring> CdromDevice(StartContext& start) {
  const std::wstring& name = start.entry.CDDVDName;
  const char letter = FindCdromLetter(start.os.cdrom_drives, start.os.locale.ToCodePage(name));
  if (letter == '0') {
    if (!GoOn(start, Msg::CDROMDoesntExist, name)) return std::nullopt;
    return std::wstring();
  }
  // The device must be there and hold a medium; the user may go on without either.
  DiskOpenResult opened = start.os.disks.OpenVolume(letter, DiskAccess::None);
  if (!opened.ok()) {
    if (!GoOn(start, Msg::CannotAccessCDROM, name)) return std::nullopt;
  } else {
    const bool medium =
        opened.device->Control(ioctl::kStorageCheckVerify2, nullptr, 0, nullptr, 0).ok();
    opened.device.reset();
    if (!medium && !GoOn(start, Msg::CannotAccessMedium, name)) return std::nullopt;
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
    } else if (!GoOn(start, Msg::UnableFindDevice, entry.InternalHDD)) {
      return std::nullopt;
    }
  }
  input.cd_dvd_named = !entry.CDDVDName.empty();
  if (input.cd_dvd_named) {
    if (entry.CDDVDType == CdDvdType::File) {
      if (start.os.files.FileExists(entry.CDDVDName)) {
        input.cdrom = L"\"" + entry.CDDVDName + L"\"";
      } else if (!GoOn(start, Msg::UnableFindDevice, entry.CDDVDName)) {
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
  const QemuLineRules rules = host.LineRules(start.data.settings.QemuPath);
  start.record.Line(L"QEMU " + host.HostPath(start.data.settings.QemuPath) + L", version " + VersionText(rules.version));
  return BuildQemuCommandLine(input, rules);
}

void RunQemuSequence(StartContext& start) {
  const VMentry& entry = start.entry;
  StartSession& session = start.session;
  // Missing firmware stops the Start before a drive or volume is touched.
  if (entry.Firmware == FirmwareType::Uefi) {
    session.uefi = PrepareUefiFirmware(start.os.qemu_host.UefiFiles(start.data.settings.QemuPath),
                                       start.data.data_folder, entry.Name, start.os.files,
                                       start.os.boxes, start.data.language, start.os.error_texts,
                                       [&](const std::wstring& vars) { start.record.UefiStoreCreating(vars); });
    if (!session.uefi) return;
    start.record.UefiStoreReady();
  }
  const std::optional<EntryDrives> drives =
      ResolveEntryDrives(start.host, entry, start.data.settings, start.os.boxes,
                         start.data.language, start.os.locale, start.os.error_texts);
  if (!drives) return;
  session.first = drives->first;
  session.second = drives->second;
  start.record.DrivesResolved(entry, session.first, session.second);
  if (!FilesOffTheVmDrives(start)) return;

  if (!CollectVolumes(start.volume_services, session.first, session.second, entry.FirstDriveName,
                      entry.SecondDriveName, session.volumes)) {
    return;
  }
  if (!PrepareVolumes(start.volume_services, start.data.settings, session.volumes)) return;
  CollectMountedPartitions(start.os.mounts, session.first, session.second, entry.FirstDriveName,
                           entry.SecondDriveName, session.mounted);
  if (!UnmountPartitions(start.volume_services, start.os.mounts, start.data.settings, session.mounted)) {
    return;
  }
  session.VolumesPrepared = true;

  const std::optional<std::wstring> line = ComposeQemuCommandLine(start);
  if (!line) return;
  const HypervisorRun run =
      LaunchAndWait(start, *line, WorkingFolderOf(start.data.settings.QemuPath),
                    {Msg::CommandLineTooLong, Msg::QEMUStartError, Msg::QemuWaitFailed});
  if (!run.ran) return;
  const std::uint32_t exit_code = run.exit_code.value_or(1);

  if (exit_code == 0) {
    start.os.clock.Sleep(200ms);
    return;
  }
  // The user can run the same line by hand (from a batch file) and read QEMU's own complaint.
  const std::wstring clip = start.os.qemu_host.RunByHandText(*line);
  const bool handed = start.os.clipboard.SetText(start.os.locale.ToCodePage(clip), clip);
  const Msg told = start.os.qemu_host.RunByHandWhere() == RunByHandPlace::Terminal ? Msg::QEMUErrorTerminal
                   : handed                                                      ? Msg::QEMUError
                                                                                 : Msg::QEMUErrorNoClipboard;
  std::wstring text = MessageText(start.data.language, told);
  const std::vector<std::wstring> said = LastLines(OutputText(start, run.error_output), kQemuLinesShown);
  if (!said.empty()) {
    std::wstring lines;
    for (const std::wstring& l : said) lines += (lines.empty() ? L"" : L"\r\n") + l;
    text += L"\r\n\r\n" + MessageText(start.data.language, Msg::QemuSaid, {lines});
  }
  TellText(start.os.boxes, start.data.language, told, std::move(text), kNoWindow);
}

}  // namespace kelvane
