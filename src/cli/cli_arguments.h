#pragma once
// The kelvane command's arguments: a command word, its operands and options, in any order
// after the command ("--name VALUE" or "--name=VALUE").
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/sysfs_disks.h"

namespace kelvane::cli {

enum class Command { None, List, Drives, AddQemu, Remove, Start, Log };

struct CliArguments {
  Command command = Command::None;
  bool help = false;
  std::vector<std::string> operands;  // NAME, or NAME|NUMBER
  bool yes = false;                   // answer Yes to every question
  std::optional<std::string> language_file;
  linux_host::LinuxHostPaths paths;
  // add-qemu
  std::optional<std::string> drive;
  std::optional<std::string> memory;
  std::optional<std::string> audio;
  std::optional<std::string> params;
  bool uefi = false;
};

struct ParsedArguments {
  std::optional<CliArguments> arguments;  // nothing: `error` says what is wrong
  std::string error;
};

// `args` without the program's name. "--help" (or "-h") anywhere asks for the help of the
// command given, or of the program; "help COMMAND" too.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The help text of a command (Command::None: the program's).
std::string HelpText(Command command);

// The command's word ("add-qemu").
std::string CommandWord(Command command);

}  // namespace kelvane::cli
