/*
 * Defines the command table and runs one command. RunKelvane parses the arguments against
 * Commands() and answers a usage error, --help, --version or an unknown --language before touching
 * any folder. It then builds a Program, finds the CommandRow behind the parsed CommandInfo, and
 * performs only the preparation that row asks for: the data folder and LoadData, then the
 * host-table check and FinishLeftStarts. Commands() hands out kCommandInfos, a copy of the rows'
 * infos. RowOf maps an info back to its row by its position in that copy, so both arrays keep the
 * same order.
 */
#include "cli/kelvane_command.h"

#include <array>
#include <filesystem>

#include "cli/commands.h"
#include "kelvane_version.h"

namespace kelvane::cli {
namespace {

// A command: its word and help, what runs it, whether it reads the host's drives (and so needs
// sysfs and the mount table, and first finishes a Start that was left unfinished) and whether it
// reads the configuration, the language and the entries.
struct CommandRow {
  // What the parser and the help text show for the command.
  CommandInfo info;
  // Called with the prepared Program; its return value is the process's exit code.
  int (*run)(Program&);
  // True makes RunKelvane check sysfs, the mount table and the swap list, and call
  // FinishLeftStarts before run.
  bool reads_drives;
  // False, as for "log", makes RunKelvane call run before the data folder is looked up, so
  // reads_drives is then never consulted.
  bool reads_entries = true;
};

// The declared size must equal the number of rows. Row order is the help order and the order RowOf
// relies on.
constexpr std::array<CommandRow, 6> kCommandRows = {{
    {{"list", "the entries, with a mark for each attached (+) or absent (-) drive", " [OPTIONS]",
      "Lists the entries with the columns of the main list. A drive's name is preceded by \"+\" when that "
      "drive is attached now and by \"-\" when it is not.",
      Operand::None},
     List, true},
    {{"drives", "the drives an entry can use, by the names entries store", " [OPTIONS]",
      "Lists the drives an entry can use: its name (\"MODEL, SIZE\", what entries store and --drive "
      "takes), its device file and its mount points. The disk that holds \"/\" is never listed; with "
      "ListOnlyUSBDrives (the default) only USB drives are.",
      Operand::None},
     Drives, true},
    {{"add-qemu", "adds a QEMU entry", " NAME --drive \"MODEL, SIZE\" [OPTIONS]",
      "Adds a QEMU entry for the drive of that name (see \"kelvane drives\"); the drive need not be "
      "attached now. Memory, sound card and parameters come from QemuDefaultParameters unless given. "
      "A NAME of digits only is refused: \"kelvane start 2\" means the second entry.",
      Operand::Name},
     AddQemu, true},
    {{"remove", "removes an entry", " NAME|NUMBER [OPTIONS]",
      "Removes the entry of that name (or of that number in \"kelvane list\") after asking.",
      Operand::NameOrNumber},
     Remove, false},
    {{"start", "starts an entry's virtual machine", " NAME|NUMBER [OPTIONS]",
      "Starts the entry of that name (or of that number in \"kelvane list\") in QEMU: checks that this "
      "user can open its drive and images, unmounts the drive's mounted partitions, runs QEMU and waits "
      "for it, and mounts the partitions back. QEMU gets the drive itself: the guest writes straight to "
      "it. QEMU is qemu-system-x86_64 from PATH unless QemuPath in kelvane.cfg names an existing file. "
      "QEMU's standard error goes to the terminal and into the start's log (see \"kelvane log\").\n"
      "\n"
      "Ctrl-C, SIGTERM or SIGHUP while QEMU runs is passed on to QEMU, which ends; the partitions are "
      "mounted back and the command ends with 128 + the signal's number. Before QEMU runs, such a signal "
      "stops the Start at its next step, with the same clean-up; a second one does not cut the clean-up "
      "short.",
      Operand::NameOrNumber},
     Start, true},
    {{"log", "prints the log of the last start", " [OPTIONS]",
      "Prints the log of the last start: the drives and partitions, the questions and answers, QEMU's "
      "command line, what QEMU wrote to its standard error, its exit code and running time, and the "
      "clean-up. The logs lie in $XDG_STATE_HOME/kelvane/Logs (~/.local/state/kelvane/Logs).",
      Operand::None},
     Log, false, false},
}};

// Copies each row's info at compile time so Commands() can return one contiguous span of
// CommandInfo.
constexpr std::array<CommandInfo, kCommandRows.size()> Infos() {
  std::array<CommandInfo, kCommandRows.size()> infos{};
  for (std::size_t i = 0; i < kCommandRows.size(); ++i) infos[i] = kCommandRows[i].info;
  return infos;
}
constexpr std::array<CommandInfo, kCommandRows.size()> kCommandInfos = Infos();

// Precondition: info must be an element of kCommandInfos, as the command ParseArguments picks from
// Commands() is. For example, &kCommandInfos[4] yields the "start" row.
const CommandRow& RowOf(const CommandInfo& info) {
  return kCommandRows[static_cast<std::size_t>(&info - kCommandInfos.data())];
}

}  // namespace

std::span<const CommandInfo> Commands() { return kCommandInfos; }

int RunKelvane(const std::vector<std::string>& args, const Streams& streams,
               const Environment& environment, const std::string& program_folder,
               const HostReplacements& replacements) {
  const ParsedArguments parsed = ParseArguments(args, Commands());
  if (!parsed.arguments) {
    // When a command word was recognised, the hint points at that command's own --help.
    const std::string help = parsed.command ? "kelvane " + std::string(parsed.command->word) + " --help" : "kelvane --help";
    std::fprintf(streams.err, "kelvane: %s\nSee \"%s\" for what it takes.\n", parsed.error.c_str(), help.c_str());
    return kExitUsage;
  }
  const CliArguments& a = *parsed.arguments;
  // Help and version end with exit 0 before any file or folder is read.
  if (a.help) {
    std::fputs(HelpText(a.command, Commands()).c_str(), streams.out);
    return kExitDone;
  }
  if (a.version) {
    std::fprintf(streams.out, "kelvane %s\n", KELVANE_VERSION_TEXT);
    return kExitDone;
  }
  // A --language that is neither an existing file nor an installed bare name is a usage error,
  // exit 2.
  if (a.language_file && !LanguageDocument(program_folder, *a.language_file)) {
    std::fprintf(streams.err, "kelvane: no language document \"%s\"\nSee \"kelvane --help\" for what it takes.\n",
                 a.language_file->c_str());
    return kExitUsage;
  }
  Program p(a, streams, environment, replacements);
  p.program_folder = program_folder;
  // Empty when neither XDG_STATE_HOME nor HOME is usable; Log reports that case itself.
  p.state_folder = StateFolderOf(environment).value_or(std::string());
  const CommandRow& row = RowOf(*a.command);
  if (!row.reads_entries) return row.run(p);
  const std::optional<std::string> folder = DataFolderOf(environment);
  // Without a data folder no entries can be read, so the run fails with exit 1.
  if (!folder) {
    p.Say("neither XDG_CONFIG_HOME nor HOME is set: no place for the entries");
    return kExitFailed;
  }
  p.folder = *folder;
  // LoadData fails only when no language can be loaded.
  if (!LoadData(p)) return kExitFailed;
  if (row.reads_drives) {
    if (!HostTablesReadable(p)) return kExitFailed;
    // This runs after the tables are known to be readable, because finishing a start reads the
    // drives.
    FinishLeftStarts(p);
  }
  return row.run(p);
}

}  // namespace kelvane::cli
