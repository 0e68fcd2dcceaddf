#pragma once
// The kelvane command on a Linux host: the Windows program's entries and configuration files,
// its drive names and its QEMU road, driven from a terminal.
#include <span>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_services.h"
#include "cli/program.h"
#include "platform/environment.h"

namespace kelvane::cli {

// The commands, in the order of the program's help.
std::span<const CommandInfo> Commands();

// Runs one command; `args` without the program's name. `program_folder` holds the "Languages"
// folder (or is <prefix>/bin beside <prefix>/share/kelvane/Languages).
int RunKelvane(const std::vector<std::string>& args, const Streams& streams,
               const Environment& environment, const std::string& program_folder,
               const HostReplacements& replacements = {});

}  // namespace kelvane::cli
