#pragma once
// Runs a program of the build as a process, as a user would: arguments, environment, standard
// input, and what it wrote and returned.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::testing {

struct ProgramRun {
  int exit_code = -1;  // -1: it did not end in time and was killed with its children
  int killed_by = 0;   // the signal that ended it, as a shell counts it in exit_code (128 + it)
  std::string out;
  std::string err;
};

// A signal sent to the program alone (not its children) once a file exists (and holds
// `holding`); `then_create`, when given, is made right after, so that a program waiting for it
// knows the signal was sent.
struct SignalWhen {
  std::string file;
  int signal = 0;
  std::string then_create = {};
  std::string holding = {};
};

// `environment` changes the test's own: a value sets a variable, nothing removes it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::optional<std::string>>& environment = {},
                      const std::string& input = "",
                      std::chrono::seconds timeout = std::chrono::seconds(60),
                      const std::vector<SignalWhen>& signals = {});

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kelvane::testing
