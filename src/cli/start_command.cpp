// kelvane start: the Windows program's Start of a QEMU entry, from a terminal.
#include <unistd.h>

#include <filesystem>

#include "cli/commands.h"
#include "cli/device_access.h"
#include "cli/entry_names.h"
#include "drives/find_drive.h"
#include "qemu/uefi_firmware.h"
#include "start/finish_start.h"
#include "start/start_frame.h"

namespace kelvane::cli {
namespace {

namespace fs = std::filesystem;

constexpr char kQemuProgram[] = "qemu-system-x86_64";

// QemuPath when it names an existing file here (a configuration from Windows names a Windows
// path), else qemu-system-x86_64 from PATH; the bare name when PATH has none, whose start then
// fails and says so.
std::wstring QemuExecutable(const Program& p) {
  if (!p.settings.QemuPath.empty() && p.files.FileExists(p.settings.QemuPath)) return p.settings.QemuPath;
  const std::string path = ToUtf8(p.environment.Get(L"PATH"));
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    const fs::path candidate = fs::absolute(fs::path(folder.empty() ? "." : folder) / kQemuProgram);
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return FromUtf8(candidate.lexically_normal().string());
    }
    start = end + 1;
  }
  return FromUtf8(kQemuProgram);
}

// The drives and files the entry's QEMU line will open, as far as they exist now (the Start
// asks about the missing ones).
std::vector<LineFile> FilesOfTheLine(Program& p, const VMentry& entry) {
  std::vector<LineFile> files;
  HostDrives host{p.disks, p.disks.SystemDiskSet(), p.last_system_error};
  for (const std::string* name : {&entry.FirstDriveName, &entry.SecondDriveName}) {
    if (name->empty()) continue;
    const DriveNumber drive = FindDriveByName(host, *name, p.settings.ListOnlyUSBDrives);
    if (drive.IsNone()) continue;
    files.push_back({ToUtf8(p.qemu_host.DrivePath(drive)), "the drive \"" + *name + "\"", true, true});
  }
  const auto existing = [&](const std::wstring& path, const char* what, bool write) {
    if (!path.empty() && p.files.FileExists(path)) files.push_back({ToUtf8(p.qemu_host.HostPath(path)), what, write});
  };
  existing(entry.InternalHDD, "the disk image", true);
  if (entry.CDDVDType == CdDvdType::File) existing(entry.CDDVDName, "the CD/DVD image", false);
  if (entry.Firmware == FirmwareType::Uefi) {
    const UefiFirmwareFiles firmware = p.qemu_host.UefiFiles(p.settings.QemuPath);
    existing(firmware.code, "the UEFI firmware", false);
    const std::wstring vars = UefiVarsPath(p.DataFolder(), entry.Name);
    if (p.files.FileExists(vars)) {
      existing(vars, "the entry's UEFI variable store", true);
    } else {
      existing(firmware.vars_template, "the UEFI variable store's template", false);
    }
  }
  return files;
}

// The exit code of a Start that ran to its end: QEMU's result, unless a partition could not be
// mounted back or QEMU never ran.
int StartOutcome(const Program& p) {
  if (p.start_mounts.mount_back_failed()) return kExitFailed;
  if (const std::optional<std::uint32_t> code = p.echoing.exit_code()) return *code == 0 ? kExitDone : kExitFailed;
  return p.boxes.refused() ? kExitStopped : kExitFailed;
}

StartData StartDataOf(Program& p, bool& device_change_noted) {
  return {p.entries,           p.index,           p.settings,          p.language,   p.disks.SystemDiskSet(),
          p.last_system_error, device_change_noted, p.DataFolder(), FromUtf8(p.state_folder)};
}

}  // namespace

void FinishLeftStarts(Program& p) {
  bool device_change_noted = false;
  StartData data = StartDataOf(p, device_change_noted);
  FinishInterruptedStarts(p.start, data, nullptr);
}

int Start(Program& p) {
  std::vector<std::wstring> names;
  for (const VMentry& entry : p.entries) names.push_back(entry.Name);
  const EntryMatch match = FindEntry(names, p.args.operands[0], p.locale);
  if (!match.row) {
    p.Say(match.error);
    return kExitUsage;
  }
  const VMentry& entry = p.entries[*match.row];
  if (entry.Type != VMType::Qemu) {
    p.Say("\"" + ToUtf8(entry.Name) + "\" is a VirtualBox entry; on Linux only QEMU entries start");
    return kExitFailed;
  }
  p.settings.QemuPath = QemuExecutable(p);
  const OpenFile open = p.replacements.open_file ? p.replacements.open_file : OpenFile(OpenAndClose);
  for (const LineFile& file : FilesOfTheLine(p, entry)) {
    if (const std::optional<std::string> refusal = OpenRefusal(file, open)) {
      p.Say(*refusal);
      return kExitFailed;
    }
  }

  bool device_change_noted = false;
  StartData data = StartDataOf(p, device_change_noted);
  // The journal and the log go there; the core makes only the last folder of a path.
  std::error_code error;
  if (!p.state_folder.empty()) fs::create_directories(p.state_folder, error);
  NoStartWindow window;
  // From here a stop signal ends the Start at its next step, or is passed on to QEMU, and the
  // clean-up always runs.
  const linux_host::HeldStopSignals held(p.stops);
  RunStartFrame(p.start, data, window, static_cast<int>(*match.row));
  if (const int signal = p.stops.Received()) {
    p.Say("stopped by " + SignalName(signal));
    return kExitSignalBase + signal;
  }
  return StartOutcome(p);
}

}  // namespace kelvane::cli
