#pragma once
// The kelvane command on a Linux host: the Windows program's entries and configuration files,
// its drive names and its QEMU road, driven from a terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace kelvane::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // stopped at a question, or failed
inline constexpr int kExitUsage = 2;

struct Streams {
  std::FILE* out;  // what a command lists
  std::FILE* err;  // messages and questions
  std::FILE* in;   // answers
};

// Runs one command; `args` without the program's name. `program_folder` holds the "Languages"
// folder whose document the configuration may name.
int RunKelvane(const std::vector<std::string>& args, const Streams& streams,
               const Environment& environment, const std::string& program_folder);

}  // namespace kelvane::cli
