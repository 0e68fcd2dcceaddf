#include "cli/kelvane_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/cli_arguments.h"
#include "cli/cli_services.h"
#include "cli/terminal.h"
#include "drives/drive_display_name.h"
#include "drives/drive_presence.h"
#include "drives/drive_scan.h"
#include "drives/find_drive.h"
#include "lang/english_document.h"
#include "lang/main_window_texts.h"
#include "lang/messages.h"
#include "platform/linux/clock_linux.h"
#include "platform/linux/disk_linux.h"
#include "platform/linux/error_text_linux.h"
#include "platform/linux/file_system_linux.h"
#include "platform/linux/file_version_linux.h"
#include "platform/linux/locale_linux.h"
#include "platform/linux/partition_mounts_linux.h"
#include "platform/linux/processes_linux.h"
#include "platform/linux/qemu_host_linux.h"
#include "platform/linux/resources_linux.h"
#include "qemu/qemu_command_line.h"
#include "qemu/qemu_default_split.h"
#include "qemu/uefi_firmware.h"
#include "store/configuration_file.h"
#include "store/drive_name_index.h"
#include "store/entries_file.h"
#include "text/qemu_vm_name.h"
#include "text/trim.h"
#include "text/utf.h"
#include "ui/model/list_columns.h"
#include "ui/model/main_list.h"

namespace kelvane::cli {
namespace {

namespace fs = std::filesystem;

constexpr char kQemuProgram[] = "qemu-system-x86_64";

// Everything one run works with: the services, the settings, the language and the entries.
struct Program : CommandServices {
  Program(const CliArguments& arguments, const Streams& s, const Environment& env)
      : CommandServices(arguments.paths, s.err, s.in, arguments.yes, env),
        args(arguments),
        streams(s),
        environment(env) {}

  const CliArguments& args;
  Streams streams;
  const Environment& environment;
  Language language;
  Settings settings;
  std::vector<HeaderItem> headers = DefaultHeaderItems(kNarrowNumberColumnWidth);
  EntryList entries;
  DriveNameIndex index;
  std::uint32_t last_system_error = 0;
  std::string folder;  // $XDG_CONFIG_HOME/kelvane
  StoreServices store{files, boxes, error_texts, locale, language};
  EntriesFile entries_file{store};

  std::wstring DataFolder() const { return FromUtf8(folder); }
  std::wstring EntriesPath() const { return FromUtf8(folder + "/kelvane.vml"); }
  std::wstring ConfigurationPath() const { return FromUtf8(folder + "/kelvane.cfg"); }

  void Say(const std::string& text) const {
    std::fprintf(streams.err, "kelvane: %s\n", text.c_str());
    std::fflush(streams.err);
  }
  // A message of the entry editor's.
  int EditorMessage(Msg id) {
    Tell(boxes, language, id, {}, kNoWindow);
    return kExitFailed;
  }
};

// $XDG_CONFIG_HOME/kelvane, or ~/.config/kelvane; an XDG_CONFIG_HOME that is not absolute is
// ignored, as the XDG rules say.
std::optional<std::string> DataFolder(const Environment& environment) {
  const std::string config = ToUtf8(environment.Get(L"XDG_CONFIG_HOME"));
  if (!config.empty() && config[0] == '/') return config + "/kelvane";
  const std::string home = ToUtf8(environment.Get(L"HOME"));
  if (home.empty()) return std::nullopt;
  return home + "/.config/kelvane";
}

// The configured language when its document is beside the program, English otherwise (the
// configuration may come from Windows and name a document that only Windows has); with
// --language that document, whose faults are reported as in the program.
bool LoadLanguage(Program& p, const std::string& program_folder) {
  std::wstring name = kEnglishLanguage;
  std::string languages = program_folder + "/Languages";
  if (p.args.language_file) {
    const fs::path file = fs::absolute(*p.args.language_file);
    languages = file.parent_path().string();
    name = FromUtf8(file.filename().string());
  } else if (p.settings.CurrLanguageFile != kEnglishLanguage &&
             p.files.FileExists(FromUtf8(languages + "/") + p.settings.CurrLanguageFile)) {
    name = p.settings.CurrLanguageFile;
  }
  const LanguageSources sources{p.files, p.resources, FromUtf8(languages)};
  return p.language.LoadLanguage(name, sources, p.boxes, kNoWindow) != LoadLanguageResult::Fatal;
}

// The configuration (never written by the command), the language and the entries.
bool LoadData(Program& p, const std::string& program_folder) {
  if (p.files.FileExists(p.ConfigurationPath())) {
    ConfigurationFile configuration(p.store, p.fonts);
    configuration.LoadConfiguration(p.ConfigurationPath(), p.settings, p.headers,
                                    {Rect{}, p.settings.FontName}, kNoWindow);
  }
  if (!LoadLanguage(p, program_folder)) return false;
  if (p.files.FileExists(p.EntriesPath())) p.entries_file.LoadEntries(p.EntriesPath(), p.entries, kNoWindow);
  p.index.Build(p.entries, p.settings.ShowSecondDriveOption);
  return true;
}

bool SaveEntries(Program& p) {
  std::error_code error;
  fs::create_directories(p.folder, error);
  return p.entries_file.SaveEntries(p.EntriesPath(), p.entries, p.settings, false, kNoWindow) !=
         SaveOutcome::Failed;
}

// The entry named `operand`, or numbered so in "kelvane list" (a name wins).
std::optional<std::size_t> FindEntry(const Program& p, const std::string& operand) {
  const std::wstring name = FromUtf8(operand);
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    if (p.entries[i].Name == name) return i;
  }
  if (operand.empty() || !std::all_of(operand.begin(), operand.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      operand.size() > 9) {
    return std::nullopt;
  }
  const std::size_t number = std::stoul(operand);
  if (number < 1 || number > p.entries.size()) return std::nullopt;
  return number - 1;
}

// Columns padded to their widest cell, two blanks apart, without trailing blanks.
void PrintTable(std::FILE* out, const std::vector<std::vector<std::wstring>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows) {
    std::wstring line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += L"  ";
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - row[c].size(), L' ');
    }
    line.erase(line.find_last_not_of(L' ') + 1);
    std::fprintf(out, "%s\n", ToUtf8(line).c_str());
  }
}

int List(Program& p) {
  HostDrives host{p.disks, p.disks.SystemDiskSet(), p.last_system_error};
  MarkPresentDrives(host, p.entries, p.index, p.settings);

  const std::vector<int> tags = ShownColumnTags(p.headers, p.settings);
  MainWindowMetrics metrics;
  metrics.show_second_drive_option = p.settings.ShowSecondDriveOption;
  metrics.column_tags = tags;
  const MainWindowTexts texts = ComputeMainWindowTexts(p.language, metrics);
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
  return kExitDone;
}

int Drives(Program& p) {
  const linux_host::LinuxDisks& disks = p.disks;
  const std::vector<MountedPartition> mounted = p.partition_mounts.Mounted();
  HostDrives host{p.disks, disks.SystemDiskSet(), p.last_system_error};
  std::vector<std::vector<std::wstring>> rows;
  const int count = std::min<int>(kScannedDriveCount, static_cast<int>(disks.disks().size()));
  for (int n = 0; n < count; ++n) {
    const DriveNumber number(static_cast<std::uint8_t>(n));
    auto drive = OpenScannedDrive(host, number, p.settings.ListOnlyUSBDrives);
    if (!drive) continue;
    const auto name = GetDriveDisplayName(std::move(drive), host, ModelFilter::NotEmpty()).DisplayName();
    if (!name) continue;
    std::wstring points;
    for (const MountedPartition& m : mounted) {
      if (m.drive != number) continue;
      points += (points.empty() ? L"[" : L", ") + FromUtf8(m.mount_point);
    }
    if (!points.empty()) points += L"]";
    rows.push_back({p.locale.FromCodePage(*name), FromUtf8(disks.DevicePath(disks.Disk(number)->name)), points});
  }
  PrintTable(p.streams.out, rows);
  // An empty list alone would tell the user nothing.
  if (rows.empty()) {
    p.Say(p.settings.ListOnlyUSBDrives
              ? "no drive to list: only USB drives are listed (ListOnlyUSBDrives), and never the disk "
                "that holds \"/\""
              : "no drive to list: the disk that holds \"/\" is never listed");
  }
  return kExitDone;
}

std::optional<AudioDevice> AudioOf(const std::string& card) {
  if (card == "none") return AudioDevice::None;
  for (std::size_t i = 1; i < kQemuSoundCards.size(); ++i) {
    if (FromUtf8(card) == kQemuSoundCards[i]) return static_cast<AudioDevice>(i);
  }
  return std::nullopt;
}

// A line break in a name, the parameters or a drive name would split the entries file's line
// and break the file for both programs (the editor's fields cannot hold one).
bool HoldsControlCharacter(const std::optional<std::string>& text) {
  return text && std::any_of(text->begin(), text->end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

int AddQemu(Program& p) {
  for (const auto& [what, text] : {std::pair<const char*, std::optional<std::string>>{"NAME", p.args.operands[0]},
                                   {"--drive", p.args.drive},
                                   {"--params", p.args.params}}) {
    if (HoldsControlCharacter(text)) {
      p.Say(std::string(what) + " may not hold line breaks, tabs or other control characters");
      return kExitUsage;
    }
  }
  std::optional<AudioDevice> audio;
  if (p.args.audio) {
    audio = AudioOf(*p.args.audio);
    if (!audio) {
      p.Say("unknown sound card \"" + *p.args.audio + "\" (see kelvane add-qemu --help)");
      return kExitUsage;
    }
  }
  // The entry editor's checks on OK, in its order and with its messages.
  const std::wstring name(TrimBlanks(FromUtf8(p.args.operands[0])));
  if (name.empty()) return p.EditorMessage(Msg::SetAName);
  for (const VMentry& e : p.entries) {
    if (p.locale.SameTextIgnoringCase(e.Name, name)) {
      return p.EditorMessage(Msg::EntryExists);
    }
  }
  const QemuDefaultSplit defaults = SplitQemuDefaultParameters(p.settings.QemuDefaultParameters);
  const std::wstring parameters(TrimBlanks(p.args.params ? FromUtf8(*p.args.params) : defaults.parameters));
  if (parameters.empty()) return p.EditorMessage(Msg::SetExeParam);
  const std::string drive(TrimBlanks(*p.args.drive));
  if (drive.empty()) return p.EditorMessage(Msg::ChooseDrive);
  std::uint16_t memory = defaults.memory.value_or(512);
  if (p.args.memory) {
    const std::string& text = *p.args.memory;
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const long value = digits ? std::stol(text) : -1;
    if (value < 1 || value > 65535) {
      return p.EditorMessage(Msg::MemoryRange);
    }
    memory = static_cast<std::uint16_t>(value);
  }

  VMentry entry;
  entry.Name = name;
  entry.Type = VMType::Qemu;
  entry.ModeToLoadVM = LoadMode::ExeParameters;
  entry.VMName = QemuVmName(parameters);
  entry.ExeParams = parameters;
  entry.FirstDriveName = p.locale.ToCodePage(FromUtf8(drive));
  entry.Memory = memory;
  entry.Audio = audio.value_or(defaults.audio.value_or(AudioDevice::None));
  if (p.args.uefi) entry.Firmware = FirmwareType::Uefi;

  HostDrives host{p.disks, p.disks.SystemDiskSet(), p.last_system_error};
  if (FindDriveByName(host, entry.FirstDriveName, p.settings.ListOnlyUSBDrives).IsNone()) {
    p.Say("note: no attached drive is called \"" + drive + "\" now (see kelvane drives)");
  }
  p.entries.push_back(std::move(entry));
  return SaveEntries(p) ? kExitDone : kExitFailed;
}

int Remove(Program& p) {
  const std::optional<std::size_t> row = FindEntry(p, p.args.operands[0]);
  if (!row) {
    p.Say("there is no entry \"" + p.args.operands[0] + "\"");
    return kExitUsage;
  }
  if (!Ask(p.boxes, p.language, Msg::SureDeleteEntry, {}, kNoWindow)) return kExitFailed;
  MainList list(p.entries, p.index, p.settings, p.headers, p.locale);
  const std::wstring name = p.entries[*row].Name;
  list.Delete(static_cast<int>(*row));
  if (!SaveEntries(p)) return kExitFailed;
  // As in the main window: the entry's UEFI variable store goes with it.
  DeleteUefiVars(p.DataFolder(), name, p.files, p.boxes, p.language, p.error_texts, kNoWindow);
  return kExitDone;
}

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

int Start(Program& p) {
  const std::optional<std::size_t> row = FindEntry(p, p.args.operands[0]);
  if (!row) {
    p.Say("there is no entry \"" + p.args.operands[0] + "\"");
    return kExitUsage;
  }
  if (p.entries[*row].Type != VMType::Qemu) {
    p.Say("\"" + ToUtf8(p.entries[*row].Name) + "\" is a VirtualBox entry; on Linux only QEMU entries start");
    return kExitFailed;
  }
  p.settings.QemuPath = QemuExecutable(p);

  bool device_change_noted = false;
  StartData data{p.entries,           p.index,           p.settings,          p.language,
                 p.disks.SystemDiskSet(), p.last_system_error, device_change_noted, p.DataFolder()};
  NoStartWindow window;
  const DeferredInterrupts interrupts;
  RunStartFrame(p.start, data, window, static_cast<int>(*row));
  return p.echoing.exit_code() == 0u ? kExitDone : kExitFailed;
}

// The host's tables the drive commands read. Without sysfs no drive is seen, and without the
// mount table or the swap areas the system's disks are unknown, so every disk is refused: each
// is said rather than shown as empty lists or absent drives.
bool HostTablesReadable(const Program& p) {
  const linux_host::LinuxHostPaths& paths = p.args.paths;
  std::error_code error;
  const fs::directory_iterator block(fs::path(paths.sysfs_root) / "block", error);
  if (error) {
    p.Say("cannot read the drives in \"" + paths.sysfs_root + "/block\": " + error.message());
    return false;
  }
  if (::access(paths.mountinfo.c_str(), R_OK) != 0) {
    p.Say("cannot read the mount table \"" + paths.mountinfo + "\": " + std::strerror(errno) +
          " (without it the disk that holds \"/\" is not known)");
    return false;
  }
  if (::access(paths.swaps.c_str(), R_OK) != 0) {
    p.Say("cannot read the swap areas \"" + paths.swaps + "\": " + std::strerror(errno) +
          " (without them the disks that hold swap are not known)");
    return false;
  }
  return true;
}

}  // namespace

int RunKelvane(const std::vector<std::string>& args, const Streams& streams,
               const Environment& environment, const std::string& program_folder) {
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.arguments) {
    std::fprintf(streams.err, "kelvane: %s\nTry \"kelvane --help\".\n", parsed.error.c_str());
    return kExitUsage;
  }
  const CliArguments& a = *parsed.arguments;
  if (a.help) {
    std::fputs(HelpText(a.command).c_str(), streams.out);
    return kExitDone;
  }
  if (a.language_file && !fs::is_regular_file(*a.language_file)) {
    std::fprintf(streams.err, "kelvane: no language document \"%s\"\n", a.language_file->c_str());
    return kExitUsage;
  }
  Program p(a, streams, environment);
  const std::optional<std::string> folder = DataFolder(environment);
  if (!folder) {
    p.Say("neither XDG_CONFIG_HOME nor HOME is set: no place for the entries");
    return kExitFailed;
  }
  p.folder = *folder;
  if (!LoadData(p, program_folder)) return kExitFailed;
  if (a.command != Command::Remove && !HostTablesReadable(p)) return kExitFailed;
  switch (a.command) {
    case Command::List: return List(p);
    case Command::Drives: return Drives(p);
    case Command::AddQemu: return AddQemu(p);
    case Command::Remove: return Remove(p);
    case Command::Start: return Start(p);
    case Command::None: break;
  }
  return kExitUsage;
}

}  // namespace kelvane::cli
