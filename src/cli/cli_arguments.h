#pragma once
// The kelvane command's arguments: the command word, its NAME and options in any order
// ("--name VALUE" or "--name=VALUE"), "--" ending the options. The commands themselves are a
// table (kelvane_command.cpp); the options are one table here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/sysfs_disks.h"
#include "store/vm_entry.h"

namespace kelvane::cli {

// What a command takes besides options.
enum class Operand {
  None,
  Name,          // the name of a new entry
  NameOrNumber,  // an entry, by its name or its number in "kelvane list"
};

// One command: its word and help. The table that holds them adds what runs it.
struct CommandInfo {
  std::string_view word;         // "add-qemu"
  std::string_view summary;      // its line in the program's help
  std::string_view usage;        // what follows "kelvane WORD" in its usage line
  std::string_view description;  // its help, before the options
  Operand operand = Operand::None;
};

struct CliArguments {
  const CommandInfo* command = nullptr;  // none: the program's help or version
  bool help = false;
  bool version = false;
  std::vector<std::string> operands;  // NAME, or NAME|NUMBER
  bool yes = false;                   // answer Yes where Yes is safe
  bool force = false;                 // with yes: answer Yes to every question
  std::optional<std::string> language_file;
  linux_host::LinuxHostPaths paths;
  bool names = false;  // list, drives: one name a line
  // add-qemu
  std::optional<std::string> drive;
  std::optional<std::uint16_t> memory;
  std::optional<AudioDevice> audio;
  std::optional<std::string> params;
  bool uefi = false;
};

struct ParsedArguments {
  std::optional<CliArguments> arguments;  // nothing: `error` says what is wrong
  std::string error;
  const CommandInfo* command = nullptr;  // the command whose help to point to; none: the program's
};

// `args` without the program's name. "--help" (or "-h") anywhere asks for the help of the
// command given, or of the program; "help COMMAND" too.
ParsedArguments ParseArguments(const std::vector<std::string>& args, std::span<const CommandInfo> commands);

// The help of a command, or of the program (nullptr), with the options it takes.
std::string HelpText(const CommandInfo* command, std::span<const CommandInfo> commands);

// The sound cards --audio takes, in the order of the entries file's values ("none" first).
std::string AudioWords();

}  // namespace kelvane::cli
