/*
 * Parses the command-line tool's words and builds its help text. Each option is described once in
 * kOptions: its value name, its group, the commands that take it, its help, and the function that
 * stores its value in CliArguments. ParseArguments first collects options, the command and
 * operands in one pass. It applies the options only after that pass, so an option given before its
 * command is still checked against that command. HelpText lists the same table by group, and
 * Wrapped fits every text to kHelpWidth columns.
 */
#include "cli/cli_arguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "qemu/qemu_command_line.h"
#include "text/utf.h"

namespace kelvane::cli {
namespace {

// The longest line Wrapped produces, indent included.
constexpr std::size_t kHelpWidth = 79;

enum class OptionGroup {
  Common,   // every command
  Command,  // the commands named in `commands`
  Host,     // every command: the host's tables, for testing
};

// What an option does to the arguments; an error text when its value is not accepted.
using ApplyOption = std::optional<std::string> (*)(CliArguments&, std::string value);

// One row of the table; apply receives the value, which is empty for options that take none.
struct OptionInfo {
  std::string_view name;
  std::string_view value;     // the value's name in the help; empty: the option takes none
  OptionGroup group;
  std::string_view commands;  // Command options: the words of the commands that take it
  std::string_view help;
  ApplyOption apply;
};

// The three kinds of plain options: a switch, a text, a path of the host's tables.
template <bool CliArguments::*Switch>
std::optional<std::string> SwitchOn(CliArguments& a, std::string) {
  // Because the target is a member pointer given as a template argument, one function serves every
  // switch; the value is ignored.
  a.*Switch = true;
  return std::nullopt;
}

template <std::optional<std::string> CliArguments::*Text>
std::optional<std::string> TextOf(CliArguments& a, std::string value) {
  a.*Text = std::move(value);
  return std::nullopt;
}

template <std::string linux_host::LinuxHostPaths::*Path>
std::optional<std::string> PathOf(CliArguments& a, std::string value) {
  a.paths.*Path = std::move(value);
  return std::nullopt;
}

std::optional<std::string> MemoryOf(CliArguments& a, std::string value) {
  // Allowing at most five digits keeps stol within range and never gives it a text without digits.
  // Anything else counts as 0 and is refused: "512" is accepted, while "0", "70000" and "1e3" are
  // not.
  const bool digits = !value.empty() && value.size() <= 5 &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  const long mb = digits ? std::stol(value) : 0;
  if (mb < 1 || mb > 65535) return "--memory takes a number of MB from 1 to 65535, not \"" + value + "\"";
  a.memory = static_cast<std::uint16_t>(mb);
  return std::nullopt;
}

std::optional<std::string> AudioOf(CliArguments& a, std::string value) {
  std::string word = value;
  // Matching ignores case, but the error message quotes the value exactly as given.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "none") {
    a.audio = AudioDevice::None;
    return std::nullopt;
  }
  // Index 0 is skipped because "none" is handled above. The matching index is cast straight to
  // AudioDevice, so the enum's order follows the sound-card table's.
  for (std::size_t i = 1; i < kQemuSoundCards.size(); ++i) {
    if (FromUtf8(word) == kQemuSoundCards[i]) {
      a.audio = static_cast<AudioDevice>(i);
      return std::nullopt;
    }
  }
  return "--audio takes " + AudioWords() + ", not \"" + value + "\"";
}

// Within each group, options appear in the help in this order.
constexpr OptionInfo kOptions[] = {
    {"--yes", {}, OptionGroup::Common, {},
     "answer Yes where Yes cannot make the host and the guest write the same disk: to a drive, disk image "
     "or CD/DVD that cannot be found (the Start goes on without it) and to remove's question. A volume of "
     "the drive that cannot be unmounted is answered No, which stops the Start",
     SwitchOn<&CliArguments::yes>},
    {"--force", {}, OptionGroup::Common, {},
     "with --yes, answer Yes to every question, also where a volume of the drive could not be unmounted: "
     "the host may then write to the disk the guest writes to",
     SwitchOn<&CliArguments::force>},
    {"--language", "FILE", OptionGroup::Common, {},
     "messages in the language of the document FILE (a .lng file; a bare name such as Deutsch.lng "
     "is looked for among the installed ones)",
     TextOf<&CliArguments::language_file>},
    {"--names", {}, OptionGroup::Command, "list drives", "only the names, one a line (for scripts)",
     SwitchOn<&CliArguments::names>},
    {"--drive", "NAME", OptionGroup::Command, "add-qemu",
     "the drive's name \"MODEL, SIZE\", as \"kelvane drives\" shows it (required)",
     TextOf<&CliArguments::drive>},
    {"--memory", "MB", OptionGroup::Command, "add-qemu", "memory in MB, 1 to 65535", MemoryOf},
    {"--audio", "CARD", OptionGroup::Command, "add-qemu",
     "the sound card: none, sb16, pcspk, hda, gus, es1370, cs4231a, adlib or ac97", AudioOf},
    {"--params", "TEXT", OptionGroup::Command, "add-qemu",
     "QEMU's parameters (a text beginning with \"-\" is fine; see Parameters)",
     TextOf<&CliArguments::params>},
    {"--uefi", {}, OptionGroup::Command, "add-qemu", "boot through UEFI firmware instead of the BIOS",
     SwitchOn<&CliArguments::uefi>},
    {"--sysfs-root", "DIR", OptionGroup::Host, {}, "sysfs below DIR instead of /sys",
     PathOf<&linux_host::LinuxHostPaths::sysfs_root>},
    {"--dev-root", "DIR", OptionGroup::Host, {}, "device files below DIR instead of /dev",
     PathOf<&linux_host::LinuxHostPaths::dev_root>},
    {"--mountinfo", "FILE", OptionGroup::Host, {}, "the mount table FILE instead of /proc/self/mountinfo",
     PathOf<&linux_host::LinuxHostPaths::mountinfo>},
    {"--swaps", "FILE", OptionGroup::Host, {}, "the swap areas FILE instead of /proc/swaps",
     PathOf<&linux_host::LinuxHostPaths::swaps>},
    {"--firmware-dir", "DIR", OptionGroup::Host, {}, "UEFI firmware (OVMF_*.fd) from DIR instead of /usr/share/OVMF",
     PathOf<&linux_host::LinuxHostPaths::firmware_folder>},
};

bool TakenBy(const OptionInfo& option, std::string_view word) {
  // Common and Host options are taken by every command.
  if (option.group != OptionGroup::Command) return true;
  std::string_view rest = option.commands;
  while (!rest.empty()) {
    // commands is a blank-separated word list, and each word is compared in full. For "list
    // drives", both "list" and "drives" take --names.
    const std::size_t blank = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, blank) == word) return true;
    // The min keeps remove_prefix in bounds when no blank is left after the last word.
    rest.remove_prefix(std::min(blank + 1, rest.size()));
  }
  return false;
}

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const CommandInfo* FindCommand(std::span<const CommandInfo> commands, std::string_view word) {
  for (const CommandInfo& command : commands) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The operands that do not fit, for a message: "a", "b".
std::string QuotedList(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + Quoted(item);
  return text;
}

// The message depends on what the command takes and on whether any operand was given at all.
std::string OperandError(const CommandInfo& command, const std::vector<std::string>& operands) {
  const std::string word(command.word);
  switch (command.operand) {
    case Operand::None:
      return word + " takes no NAME, but was given " + QuotedList(operands);
    case Operand::Name:
      if (operands.empty()) return word + " needs the NAME of the new entry";
      return word + " takes one NAME, but was given " + QuotedList(operands) +
             " (put a name with blanks in quotes)";
    case Operand::NameOrNumber:
      if (operands.empty()) return word + " needs the NAME or number of an entry (see \"kelvane list\")";
      return word + " takes one NAME or number, but was given " + QuotedList(operands) +
             " (put a name with blanks in quotes)";
  }
  // Reached only for an Operand value that the switch does not name.
  return word;
}

// A line without the blanks at its end, and its line feed.
void EndLine(std::string& text, std::string& line) {
  // An all-blank line becomes empty, because find_last_not_of returns npos and npos + 1 wraps to
  // 0.
  line.erase(line.find_last_not_of(' ') + 1);
  text += line + "\n";
  line.clear();
}

// `body` wrapped to the help's width, every line indented by `indent` blanks except the first,
// which begins with `first` (on a line of its own when it does not leave room). A line feed in
// `body` ends a line.
std::string Wrapped(std::string first, std::string_view body, std::size_t indent) {
  std::string text;
  std::string line = std::move(first);
  // A head that reaches the indent would leave no blank before the body, so it gets a line of its
  // own; with an indent of 22, that means a head of 21 characters or more.
  if (!line.empty() && line.size() + 1 >= indent) EndLine(text, line);
  // Pads the head with blanks up to the indent column, or fills an empty line with indent blanks.
  line.resize(indent, ' ');
  bool empty = true;  // no word on this line yet
  // Using <= lets the last word, which has no separator after it, be taken; start then passes the
  // size and the loop ends.
  for (std::size_t start = 0; start <= body.size();) {
    std::size_t end = body.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view word = body.substr(start, end - start);
    if (!word.empty()) {
      // A word longer than the room left still goes whole onto a fresh line and is never split.
      if (!empty && line.size() + 1 + word.size() > kHelpWidth) {
        EndLine(text, line);
        line.assign(indent, ' ');
        empty = true;
      }
      line += (empty ? "" : " ") + std::string(word);
      empty = false;
    }
    // A line feed in the body starts a new line even when the current one has room.
    if (end < body.size() && body[end] == '\n') {
      EndLine(text, line);
      line.assign(indent, ' ');
      empty = true;
    }
    start = end + 1;
  }
  // Ends the last line; an empty body still yields one line holding the head.
  EndLine(text, line);
  return text;
}

// An option or a command in a column of `width`, then its help.
std::string Item(std::string_view head, std::string_view body, std::size_t width) {
  // Two blanks of margin, the column, then two more blanks make the indent width + 4.
  return Wrapped("  " + std::string(head), body, width + 4);
}

std::string OptionHead(const OptionInfo& option) {
  std::string head(option.name);
  if (!option.value.empty()) head += " " + std::string(option.value);
  return head;
}

// No head and no indent: plain text wrapped to the help width.
std::string Paragraph(std::string_view body) { return Wrapped({}, body, 0); }

constexpr std::size_t kOptionWidth = 18;

constexpr std::string_view kQuestions =
    "The program's questions are asked on the terminal: y, yes or the language's word for Yes answers "
    "Yes; anything else, or no answer, is No. --yes answers only the safe ones (see above).";

constexpr std::string_view kLogs =
    "Each start keeps a log in $XDG_STATE_HOME/kelvane/Logs (~/.local/state/kelvane/Logs, the newest 20; "
    "\"kelvane log\" prints the last), and a journal beside it while it runs: a start that was "
    "interrupted is cleaned up when kelvane runs next (its partitions mounted back).";

constexpr std::string_view kParameters =
    "Parameters are split as on Windows, so that an entries file means the same on both systems: only "
    "double quotes group words; a single quote is an ordinary character. For example";

constexpr std::string_view kExitCodes =
    "Exit codes:\n"
    "  0       done (start: QEMU ran and ended with 0)\n"
    "  1       failed\n"
    "  2       bad usage\n"
    "  3       stopped at a question (answered No)\n"
    "  128+N   stopped by signal N (129 SIGHUP, 130 SIGINT or Ctrl-C, 143 SIGTERM):\n"
    "          QEMU is asked to end too and the partitions are mounted back first\n";

}  // namespace

std::string AudioWords() {
  std::string words = "none";
  for (std::size_t i = 1; i < kQemuSoundCards.size(); ++i) {
    // Joins the cards after "none" with commas and puts "or" before the last; a three-entry table
    // gives "none, a or b".
    words += (i + 1 == kQemuSoundCards.size() ? " or " : ", ") + ToUtf8(kQemuSoundCards[i]);
  }
  return words;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args, std::span<const CommandInfo> commands) {
  CliArguments a;
  ParsedArguments result;
  // Each error result also records the command found so far, which may be null.
  const auto error = [&](std::string text) {
    result.error = std::move(text);
    result.command = a.command;
    return result;
  };
  std::vector<std::pair<const OptionInfo*, std::string>> given;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", and every word after "--", is never treated as an option.
    const bool option_like = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (option_like && arg == "--") {
      options_ended = true;
    } else if (option_like && (arg == "--help" || arg == "-h")) {
      a.help = true;
    } else if (option_like && arg == "--version") {
      a.version = true;
    } else if (option_like) {
      // Accepts both "--name=value" and "--name value"; the name is compared only up to an '='.
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const OptionInfo* option = FindOption(name);
      if (!option) return error("there is no option " + Quoted(name));
      std::string value;
      if (!option->value.empty()) {
        if (equals != std::string::npos) {
          value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];  // may begin with "-": QEMU's parameters do
        } else {
          return error("option " + Quoted(name) + " needs a value: " + OptionHead(*option));
        }
      } else if (equals != std::string::npos) {
        return error("option " + Quoted(name) + " takes no value");
      }
      given.emplace_back(option, std::move(value));
    } else if (!a.command && !options_ended && arg == "help") {
      a.help = true;
    } else if (!a.command) {
      a.command = FindCommand(commands, arg);
      if (!a.command) return error("there is no command " + Quoted(arg));
    } else {
      // Every non-option word after the command is an operand; its count is checked after the
      // loop.
      a.operands.push_back(arg);
    }
  }
  // With --version and no --help, the result returns before options are applied or the command is
  // checked; when both are given, help wins.
  if (a.version && !a.help) return {a, {}, a.command};
  // Options apply in the order given, so a repeated text option keeps its last value.
  for (auto& [option, value] : given) {
    if (a.command && !TakenBy(*option, a.command->word)) {
      return error(std::string(a.command->word) + " takes no option " + Quoted(option->name) + " (" +
                   std::string(option->commands) + " does)");
    }
    if (const std::optional<std::string> refused = option->apply(a, std::move(value))) return error(*refused);
  }
  // Help returns after the options are applied, so a bad option value is still reported, but a
  // missing command or operand is not.
  if (a.help) return {a, {}, a.command};
  if (!a.command) return error("no command given");
  // Commands that take a NAME need exactly one operand; the others need none.
  const std::size_t wanted = a.command->operand == Operand::None ? 0 : 1;
  if (a.operands.size() != wanted) return error(OperandError(*a.command, a.operands));
  if (a.command->word == "add-qemu" && !a.drive) {
    return error("add-qemu needs --drive \"MODEL, SIZE\" (see \"kelvane drives\")");
  }
  // Checked last, so --force without --yes is refused only when everything else is valid.
  if (a.force && !a.yes) return error("--force only goes with --yes");
  return {a, {}, a.command};
}

std::string HelpText(const CommandInfo* command, std::span<const CommandInfo> commands) {
  std::string text;
  const auto options = [&](OptionGroup group) {
    for (const OptionInfo& option : kOptions) {
      // With a command, only the options that command takes are listed; without one, the whole
      // group is.
      if (option.group != group || (command && !TakenBy(option, command->word))) continue;
      text += Item(OptionHead(option), option.help, kOptionWidth);
    }
  };
  if (!command) {
    text = "Usage: kelvane COMMAND [NAME] [OPTIONS]\n\n";
    text += Paragraph(
        "Boots a virtual machine in QEMU from a real drive of this computer, such as a USB stick that "
        "holds an operating system, and keeps a list of entries for it: the Windows program's files "
        "kelvane.vml and kelvane.cfg, in $XDG_CONFIG_HOME/kelvane (~/.config/kelvane).");
    text += "\nCommands:\n";
    // Commands use an 8-character column, while options use kOptionWidth.
    for (const CommandInfo& c : commands) text += Item(c.word, c.summary, 8);
    text += "\nOptions of every command (before or after it):\n";
    options(OptionGroup::Common);
    text += Item("-h, --help", "this help; \"kelvane COMMAND --help\" tells more about a command",
               kOptionWidth);
    text += Item("--version", "the program's version", kOptionWidth);
    text += Item("--", "ends the options: what follows is a NAME even when it begins with \"-\"",
               kOptionWidth);
    text += "\nQuestions:\n" + Paragraph(kQuestions);
    text += "\nLogs:\n" + Paragraph(kLogs);
    text += "\n" + std::string(kExitCodes);
    text += "\n\"kelvane COMMAND --help\" tells more about a command.\n";
    return text;
  }
  text = "Usage: kelvane " + std::string(command->word) + std::string(command->usage) + "\n\n";
  text += Paragraph(command->description);
  text += "\nOptions:\n";
  // A command's help lists its own options first, then the common ones, and the host options last.
  options(OptionGroup::Command);
  options(OptionGroup::Common);
  if (command->word == "add-qemu") {
    text += "\nParameters:\n" + Paragraph(kParameters);
    text += "  --params '-name \"My VM\" -boot c'   gives QEMU -name, My VM, -boot and c\n";
  }
  text += "\nOptions for testing (a fake tree instead of the host's):\n";
  options(OptionGroup::Host);
  return text;
}

}  // namespace kelvane::cli
