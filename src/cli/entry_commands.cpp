// The commands on the list: list, drives, add-qemu and remove.
#include <algorithm>
#include <utility>

#include "cli/commands.h"
#include "cli/display_width.h"
#include "cli/entry_names.h"
#include "drives/drive_display_name.h"
#include "drives/drive_presence.h"
#include "drives/drive_scan.h"
#include "drives/find_drive.h"
#include "lang/main_window_texts.h"
#include "platform/linux/command_line_split.h"
#include "qemu/qemu_command_line.h"
#include "qemu/qemu_default_split.h"
#include "qemu/uefi_firmware.h"
#include "text/qemu_vm_name.h"
#include "text/trim.h"
#include "ui/model/main_list.h"

namespace kelvane::cli {
namespace {

// Columns padded to their widest cell on a terminal, two blanks apart, without trailing blanks.
void PrintTable(std::FILE* out, const std::vector<std::vector<std::wstring>>& rows) {
  // Widths has as many columns as the longest row; a shorter row leaves the later widths alone.
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  for (const auto& row : rows) {
    std::wstring line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += L"  ";
      line += row[c];
      // The last cell is never padded, and display width rather than size() counts, so a cell "日本"
      // (width 4) in a column of width 5 gets one blank.
      if (c + 1 < row.size()) line.append(widths[c] - DisplayWidth(row[c]), L' ');
    }
    // For a line of blanks only find_last_not_of gives npos, and npos + 1 wraps to 0, erasing the
    // whole line.
    line.erase(line.find_last_not_of(L' ') + 1);
    std::fprintf(out, "%s\n", ToUtf8(line).c_str());
  }
}

std::vector<std::wstring> EntryNames(const Program& p) {
  std::vector<std::wstring> names;
  for (const VMentry& entry : p.entries) names.push_back(entry.Name);
  return names;
}

// A line break in a name, the parameters or a drive name would split the entries file's line
// and break the file for both programs (the editor's fields cannot hold one).
bool HoldsControlCharacter(const std::optional<std::string>& text) {
  // The cast keeps UTF-8's multibyte bytes (0x80 and up) out of the test, so only bytes below 0x20
  // and DEL count.
  return text && std::any_of(text->begin(), text->end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// What is wrong with --drive's name for a usage error; nothing when it has the form of a drive's
// name (or is empty, which the editor's check reports).
std::optional<std::string> DriveNameFault(const std::string& drive, const std::vector<AttachedDrive>& attached) {
  // An empty name passes here so that the editor's own check reports it later with its message.
  if (drive.empty() || IsDriveNameForm(drive)) return std::nullopt;
  std::string fault = "--drive takes a drive's name \"MODEL, SIZE\" as \"kelvane drives\" shows it, not \"" +
                      drive + "\"";
  // A device file ("/dev/sdb") or its name ("sdb") of an attached drive: say which name it has.
  const std::string device = drive.substr(drive.rfind('/') + 1);
  for (const AttachedDrive& a : attached) {
    // The attached device path is stripped the same way, so the argument "sdb" matches "/dev/sdb".
    if (a.device.substr(a.device.rfind('/') + 1) == device) return fault + " (" + drive + " is \"" + a.name + "\")";
  }
  std::vector<std::string> names;
  for (const AttachedDrive& a : attached) names.push_back(a.name);
  if (const std::optional<std::string> closest = ClosestName(drive, names)) {
    fault += " (the closest attached drive is \"" + *closest + "\")";
  }
  return fault;
}

// The parameters' words as QEMU gets them, each in brackets.
std::string SplitForShow(const std::wstring& parameters) {
  // A program word is put in front so that every parameter is split as an argument; item 0 is then
  // skipped.
  const std::vector<std::wstring> items = linux_host::SplitCommandLine(L"qemu " + parameters);
  std::string shown;
  for (std::size_t i = 1; i < items.size(); ++i) shown += (i > 1 ? " [" : "[") + ToUtf8(items[i]) + "]";
  return shown;
}

// One line on what was added.
std::string Added(const VMentry& entry, std::size_t number) {
  // The sound name is read from kQemuSoundCards at the enum's value; None is written as "none".
  std::string text = "added \"" + ToUtf8(entry.Name) + "\" as number " + std::to_string(number) + ": drive \"" +
                     entry.FirstDriveName + "\", " + std::to_string(entry.Memory) + " MB, sound " +
                     (entry.Audio == AudioDevice::None ? std::string("none")
                                                       : ToUtf8(kQemuSoundCards[static_cast<std::size_t>(entry.Audio)])) +
                     ", " + (entry.Firmware == FirmwareType::Uefi ? "UEFI" : "BIOS") + ", parameters " +
                     ToUtf8(entry.ExeParams);
  return text;
}

}  // namespace

std::vector<AttachedDrive> AttachedDrives(Program& p) {
  const linux_host::LinuxDisks& disks = p.disks;
  // The mount table is read once and matched against each drive number below.
  const std::vector<MountedPartition> mounted = p.partition_mounts.Mounted();
  HostDrives host{p.disks, disks.SystemDiskSet(), p.last_system_error};
  std::vector<AttachedDrive> drives;
  // Only the first kScannedDriveCount disks are scanned, even when more are known.
  const int count = std::min<int>(kScannedDriveCount, static_cast<int>(disks.disks().size()));
  for (int n = 0; n < count; ++n) {
    const DriveNumber number(static_cast<std::uint8_t>(n));
    auto drive = OpenScannedDrive(host, number, p.settings.ListOnlyUSBDrives);
    // A drive that OpenScannedDrive does not return, or that has no display name, is left out of
    // the list.
    if (!drive) continue;
    const auto name = GetDriveDisplayName(std::move(drive), host, ModelFilter::NotEmpty()).DisplayName();
    if (!name) continue;
    AttachedDrive attached{*name, disks.DevicePath(disks.Disk(number)->name), {}};
    for (const MountedPartition& m : mounted) {
      if (m.drive == number) attached.mount_points.push_back(m.mount_point);
    }
    drives.push_back(std::move(attached));
  }
  return drives;
}

int List(Program& p) {
  // With --names only the entries' names are printed, one a line: no drive check and no table.
  if (p.args.names) {
    for (const VMentry& entry : p.entries) std::fprintf(p.streams.out, "%s\n", ToUtf8(entry.Name).c_str());
    return kExitDone;
  }
  HostDrives host{p.disks, p.disks.SystemDiskSet(), p.last_system_error};
  // Marks which entries' drives are present, so that drive cells carry the present or absent
  // image, printed as "+ " or "- " below.
  MarkPresentDrives(host, p.entries, p.index, p.settings);

  const std::vector<int> tags = ShownColumnTags(p.headers, p.settings);
  MainWindowMetrics metrics;
  metrics.show_second_drive_option = p.settings.ShowSecondDriveOption;
  metrics.column_tags = tags;
  const MainWindowTexts texts = ComputeMainWindowTexts(p.language, metrics);
  // Row 0 is the header: each shown column's caption, blank when the texts give none, and "#" for
  // the number column.
  std::vector<std::vector<std::wstring>> rows(1);
  for (std::size_t c = 0; c < tags.size(); ++c) {
    std::wstring caption;
    if (c < texts.column_captions.size() && texts.column_captions[c]) caption = *texts.column_captions[c];
    if (tags[c] == kNumberTag) caption = L"#";
    rows[0].push_back(caption);
  }
  const int count = static_cast<int>(p.entries.size());
  for (int row = 0; row < count; ++row) {
    std::vector<std::wstring> cells;
    for (const int tag : tags) {
      // The icon column is written as the entry's type in words.
      if (tag == kIconTag) {
        cells.push_back(p.entries[row].Type == VMType::Qemu ? L"QEMU" : L"VirtualBox");
        continue;
      }
      const ListCell cell = CellOf(p.entries[row], row, count, tag, p.locale);
      if (cell.image == kImageDrivePresent) cells.push_back(L"+ " + cell.text);
      else if (cell.image == kImageDriveAbsent) cells.push_back(L"- " + cell.text);
      else cells.push_back(cell.text);
    }
    rows.push_back(std::move(cells));
  }
  PrintTable(p.streams.out, rows);
  // The header row is printed even with no entries, and this hint follows it.
  if (p.entries.empty()) {
    p.Say("no entries yet; add one with: kelvane add-qemu NAME --drive \"MODEL, SIZE\" (\"kelvane drives\" "
          "shows the drives' names)");
  }
  return kExitDone;
}

int Drives(Program& p) {
  const std::vector<AttachedDrive> drives = AttachedDrives(p);
  std::vector<std::vector<std::wstring>> rows;
  for (const AttachedDrive& drive : drives) {
    // With --names the rows stay empty, so PrintTable below prints nothing.
    if (p.args.names) {
      std::fprintf(p.streams.out, "%s\n", drive.name.c_str());
      continue;
    }
    std::wstring points;
    for (const std::string& point : drive.mount_points) points += (points.empty() ? L"[" : L", ") + FromUtf8(point);
    if (!points.empty()) points += L"]";
    // The drive's name is converted from the locale's code page; the device and mount points are
    // converted from UTF-8.
    rows.push_back({p.locale.FromCodePage(drive.name), FromUtf8(drive.device), points});
  }
  PrintTable(p.streams.out, rows);
  // An empty list alone would tell the user nothing.
  if (drives.empty()) {
    p.Say(p.settings.ListOnlyUSBDrives
              ? "no drive to list: only USB drives are listed (ListOnlyUSBDrives), and never the disk "
                "that holds \"/\""
              : "no drive to list: the disk that holds \"/\" is never listed");
  }
  return kExitDone;
}

int AddQemu(Program& p) {
  const std::string& operand = p.args.operands[0];
  // NAME, --drive and --params are checked in this order, and the first one holding a control
  // character ends the command with a usage error.
  for (const auto& [what, text] : {std::pair<const char*, std::optional<std::string>>{"NAME", operand},
                                   {"--drive", p.args.drive},
                                   {"--params", p.args.params}}) {
    if (HoldsControlCharacter(text)) {
      p.Say(std::string(what) + " may not hold line breaks, tabs or other control characters");
      return kExitUsage;
    }
  }
  const std::wstring name(TrimBlanks(FromUtf8(operand)));
  // Checked after trimming, so " 12 " is refused just as "12" is.
  if (IsRowNumber(ToUtf8(name))) {
    p.Say("a NAME of digits only would hide entry number " + ToUtf8(name) +
          " of \"kelvane list\" from \"kelvane start " + ToUtf8(name) + "\": give it a name with a letter");
    return kExitUsage;
  }
  const std::string drive(TrimBlanks(*p.args.drive));
  const std::vector<AttachedDrive> attached = AttachedDrives(p);
  // The form check comes before the editor's checks, so a device path such as "/dev/sdb" gets a
  // usage error that names the drive it is.
  if (const std::optional<std::string> fault = DriveNameFault(drive, attached)) {
    p.Say(*fault);
    return kExitUsage;
  }
  // The entry editor's checks on OK, in its order and with its messages.
  if (name.empty()) return p.EditorMessage(Msg::SetAName);
  for (const VMentry& e : p.entries) {
    // Names are compared through the locale, ignoring case, so an entry "Foo" blocks a new "foo".
    if (p.locale.SameTextIgnoringCase(e.Name, name)) {
      return p.EditorMessage(Msg::EntryExists);
    }
  }
  const QemuDefaultSplit defaults = SplitQemuDefaultParameters(p.settings.QemuDefaultParameters);
  // --params wins over the default parameters; both are trimmed, so all-blank parameters reach the
  // SetExeParam message.
  const std::wstring parameters(TrimBlanks(p.args.params ? FromUtf8(*p.args.params) : defaults.parameters));
  if (parameters.empty()) return p.EditorMessage(Msg::SetExeParam);
  if (drive.empty()) return p.EditorMessage(Msg::ChooseDrive);

  VMentry entry;
  entry.Name = name;
  entry.Type = VMType::Qemu;
  entry.ModeToLoadVM = LoadMode::ExeParameters;
  entry.VMName = QemuVmName(parameters);
  entry.ExeParams = parameters;
  entry.FirstDriveName = p.locale.ToCodePage(FromUtf8(drive));
  // --memory, else the defaults' memory, else 512: with neither given, the entry gets 512 MB.
  entry.Memory = p.args.memory.value_or(defaults.memory.value_or(512));
  entry.Audio = p.args.audio.value_or(defaults.audio.value_or(AudioDevice::None));
  if (p.args.uefi) entry.Firmware = FirmwareType::Uefi;

  // A single quote only causes a note; the entry is still added.
  if (parameters.find(L'\'') != std::wstring::npos) {
    p.Say("note: the parameters are split as on Windows: only double quotes group words, and a single quote "
          "is an ordinary character, so QEMU gets " + SplitForShow(parameters) +
          " (write -name \"My VM\", not -name 'My VM')");
  }
  // A drive that is not attached now only causes a note; the entry is added anyway.
  if (std::none_of(attached.begin(), attached.end(), [&](const AttachedDrive& a) { return a.name == drive; })) {
    std::vector<std::string> names;
    for (const AttachedDrive& a : attached) names.push_back(a.name);
    const std::optional<std::string> closest = ClosestName(drive, names);
    p.Say("note: no attached drive is called \"" + drive + "\" now" +
          (closest ? "; the closest attached drive is \"" + *closest + "\"" : std::string("; no drive is attached")) +
          " (see \"kelvane drives\")");
  }
  // Appended last, so the entry's number in "kelvane list" is the new size, which Added prints.
  p.entries.push_back(std::move(entry));
  // A failed save returns kExitFailed with the entry still in p.entries.
  if (!SaveEntries(p)) return kExitFailed;
  std::fprintf(p.streams.out, "%s\n", Added(p.entries.back(), p.entries.size()).c_str());
  return kExitDone;
}

int Remove(Program& p) {
  // FindEntry takes a name or a list number; when nothing matches, its error is printed as the
  // usage error.
  const EntryMatch match = FindEntry(EntryNames(p), p.args.operands[0], p.locale);
  if (!match.row) {
    p.Say(match.error);
    return kExitUsage;
  }
  // The name is copied now because Delete removes the row it lives in, and the confirmation and
  // UEFI clean-up still need it.
  const std::wstring name = p.entries[*match.row].Name;
  const std::wstring question = MessageText(p.language, Msg::SureDeleteEntry) + L" (\"" + name + L"\")";
  // Any answer but Yes stops with kExitStopped before anything is changed.
  if (p.boxes.Show(BoxWithText(p.language, Msg::SureDeleteEntry, question, kNoWindow)) != MessageResult::Yes) {
    return kExitStopped;
  }
  // Deleted through MainList, which is given the index, settings and headers as well as the
  // entries.
  MainList list(p.entries, p.index, p.settings, p.headers, p.locale);
  list.Delete(static_cast<int>(*match.row));
  if (!SaveEntries(p)) return kExitFailed;
  // As in the main window: the entry's UEFI variable store goes with it.
  DeleteUefiVars(p.DataFolder(), name, p.files, p.boxes, p.language, p.error_texts, kNoWindow);
  return kExitDone;
}

}  // namespace kelvane::cli
