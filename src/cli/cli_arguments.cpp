#include "cli/cli_arguments.h"

#include <array>
#include <string_view>
#include <utility>

namespace kelvane::cli {
namespace {

constexpr std::array<std::pair<std::string_view, Command>, 5> kCommands = {{
    {"list", Command::List},
    {"drives", Command::Drives},
    {"add-qemu", Command::AddQemu},
    {"remove", Command::Remove},
    {"start", Command::Start},
}};

// An option and the commands that take it.
enum Takes : unsigned {
  kList = 1u << 0,
  kDrives = 1u << 1,
  kAdd = 1u << 2,
  kRemove = 1u << 3,
  kStart = 1u << 4,
  kAll = kList | kDrives | kAdd | kRemove | kStart,
  kReadsDrives = kList | kDrives | kAdd | kStart,
};

struct Option {
  std::string_view name;
  bool has_value;
  unsigned takes;
};

constexpr Option kOptions[] = {
    {"--yes", false, kRemove | kStart},
    {"--language", true, kAll},
    {"--sysfs-root", true, kReadsDrives},
    {"--dev-root", true, kReadsDrives},
    {"--mountinfo", true, kReadsDrives},
    {"--swaps", true, kReadsDrives},
    {"--drive", true, kAdd},
    {"--memory", true, kAdd},
    {"--audio", true, kAdd},
    {"--params", true, kAdd},
    {"--uefi", false, kAdd},
    {"--firmware-dir", true, kStart},
};

unsigned Bit(Command command) {
  switch (command) {
    case Command::List: return kList;
    case Command::Drives: return kDrives;
    case Command::AddQemu: return kAdd;
    case Command::Remove: return kRemove;
    case Command::Start: return kStart;
    case Command::None: return 0;
  }
  return 0;
}

std::optional<Command> CommandOf(std::string_view word) {
  for (const auto& [name, command] : kCommands) {
    if (word == name) return command;
  }
  return std::nullopt;
}

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

void Apply(CliArguments& a, std::string_view name, std::string value) {
  if (name == "--yes") a.yes = true;
  else if (name == "--uefi") a.uefi = true;
  else if (name == "--language") a.language_file = std::move(value);
  else if (name == "--sysfs-root") a.paths.sysfs_root = std::move(value);
  else if (name == "--dev-root") a.paths.dev_root = std::move(value);
  else if (name == "--mountinfo") a.paths.mountinfo = std::move(value);
  else if (name == "--swaps") a.paths.swaps = std::move(value);
  else if (name == "--firmware-dir") a.paths.firmware_folder = std::move(value);
  else if (name == "--drive") a.drive = std::move(value);
  else if (name == "--memory") a.memory = std::move(value);
  else if (name == "--audio") a.audio = std::move(value);
  else if (name == "--params") a.params = std::move(value);
}

std::size_t OperandCount(Command command) {
  return command == Command::List || command == Command::Drives ? 0 : 1;
}

ParsedArguments Error(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

std::string CommandWord(Command command) {
  for (const auto& [name, c] : kCommands) {
    if (c == command) return std::string(name);
  }
  return {};
}

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  CliArguments a;
  std::size_t i = 0;
  // The command word comes first; "help COMMAND" and a leading --help ask for help.
  for (; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h" || args[i] == "help") {
      a.help = true;
      continue;
    }
    break;
  }
  if (i == args.size()) {
    if (a.help) return {a, {}};
    return Error("no command given");
  }
  const std::optional<Command> command = CommandOf(args[i]);
  if (!command) return Error("unknown command \"" + args[i] + "\"");
  a.command = *command;
  for (++i; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      a.help = true;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      a.operands.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = FindOption(name);
    if (!option || (option->takes & Bit(a.command)) == 0) {
      return Error(CommandWord(a.command) + " takes no option \"" + name + "\"");
    }
    std::string value;
    if (option->has_value) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];  // may begin with "-": QEMU's parameters do
      } else {
        return Error("option \"" + name + "\" needs a value");
      }
    } else if (equals != std::string::npos) {
      return Error("option \"" + name + "\" takes no value");
    }
    Apply(a, name, std::move(value));
  }
  if (a.help) return {a, {}};
  const std::size_t wanted = OperandCount(a.command);
  if (a.operands.size() != wanted) {
    return Error(CommandWord(a.command) + (wanted == 0 ? " takes no operand" : " takes one operand"));
  }
  if (a.command == Command::AddQemu && !a.drive) return Error("add-qemu needs --drive");
  return {a, {}};
}

std::string HelpText(Command command) {
  constexpr std::string_view kTesting =
      "\nOptions for testing (the drives of a fake tree instead of the host's):\n"
      "  --sysfs-root DIR   sysfs below DIR instead of /sys\n"
      "  --dev-root DIR     device files below DIR instead of /dev\n"
      "  --mountinfo FILE   the mount table FILE instead of /proc/self/mountinfo\n"
      "  --swaps FILE       the swap areas FILE instead of /proc/swaps\n";
  constexpr std::string_view kLanguage =
      "  --language FILE    messages from the language document FILE (a .lng file)\n";
  std::string text;
  switch (command) {
    case Command::None:
      return "Usage: kelvane COMMAND [OPTIONS]\n"
             "\n"
             "Boots a virtual machine in QEMU from a real drive, with the entries and settings\n"
             "of kelvane.vml and kelvane.cfg in $XDG_CONFIG_HOME/kelvane (~/.config/kelvane).\n"
             "\n"
             "Commands:\n"
             "  list       the entries, with a mark for each attached (+) or absent (-) drive\n"
             "  drives     the drives that can be chosen, by the names entries store\n"
             "  add-qemu   adds a QEMU entry\n"
             "  remove     removes an entry\n"
             "  start      starts an entry's virtual machine\n"
             "\n"
             "\"kelvane COMMAND --help\" tells more about a command.\n"
             "\n"
             "Exit codes: 0 done (for start: the virtual machine ran and QEMU ended with 0),\n"
             "1 stopped at a question or failed, 2 bad usage.\n";
    case Command::List:
      text = "Usage: kelvane list [OPTIONS]\n"
             "\n"
             "Lists the entries with the columns of the main list. A drive's name is preceded\n"
             "by \"+\" when that drive is attached now and by \"-\" when it is not.\n"
             "\n"
             "Options:\n";
      text += kLanguage;
      return text + std::string(kTesting);
    case Command::Drives:
      text = "Usage: kelvane drives [OPTIONS]\n"
             "\n"
             "Lists the drives an entry can use: its name (\"MODEL, SIZE\", what entries store and\n"
             "--drive takes), its device file and its mount points. The disk that holds \"/\" is\n"
             "never listed; with ListOnlyUSBDrives (the default) only USB drives are.\n"
             "\n"
             "Options:\n";
      text += kLanguage;
      return text + std::string(kTesting);
    case Command::AddQemu:
      text = "Usage: kelvane add-qemu NAME --drive \"MODEL, SIZE\" [OPTIONS]\n"
             "\n"
             "Adds a QEMU entry for the drive of that name (see \"kelvane drives\"). Memory, sound\n"
             "card and parameters come from QemuDefaultParameters unless given.\n"
             "\n"
             "Options:\n"
             "  --drive NAME       the drive's name, as \"kelvane drives\" shows it (required)\n"
             "  --memory MB        memory in MB, 1 to 65535\n"
             "  --audio CARD       none, sb16, pcspk, hda, gus, es1370, cs4231a, adlib or ac97\n"
             "  --params TEXT      QEMU's parameters (a text beginning with \"-\" is fine)\n"
             "  --uefi             boot through UEFI firmware instead of the BIOS\n";
      text += kLanguage;
      return text + std::string(kTesting);
    case Command::Remove:
      text = "Usage: kelvane remove NAME [OPTIONS]\n"
             "\n"
             "Removes the entry of that name after asking.\n"
             "\n"
             "Options:\n"
             "  --yes              answer Yes to the question\n";
      return text + std::string(kLanguage);
    case Command::Start:
      text = "Usage: kelvane start NAME|NUMBER [OPTIONS]\n"
             "\n"
             "Starts the entry of that name (or of that number in \"kelvane list\") in QEMU:\n"
             "finds its drive, unmounts the drive's mounted partitions, runs QEMU and waits for\n"
             "it, and mounts the partitions back. QEMU is qemu-system-x86_64 from PATH unless\n"
             "QemuPath in kelvane.cfg names an existing file. Questions are asked on the\n"
             "terminal; the answer is No unless you type y.\n"
             "\n"
             "Options:\n"
             "  --yes              answer Yes to every question\n";
      text += kLanguage;
      return text + std::string(kTesting) +
             "  --firmware-dir DIR UEFI firmware (OVMF_*.fd) from DIR instead of /usr/share/OVMF\n";
  }
  return text;
}

}  // namespace kelvane::cli
