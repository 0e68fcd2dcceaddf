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
  std::string out;
  std::string err;
};

// A signal sent to the program alone (not its children) once a file exists.
struct SignalWhen {
  std::string file;
  int signal = 0;
};

// `environment` changes the test's own: a value sets a variable, nothing removes it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::optional<std::string>>& environment = {},
                      const std::string& input = "",
                      std::chrono::seconds timeout = std::chrono::seconds(60),
                      const std::optional<SignalWhen>& signal = std::nullopt);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kelvane::testing
