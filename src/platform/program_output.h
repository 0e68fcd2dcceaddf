#pragma once
// What a short-lived program prints: the QEMU host asks an executable for its version.
#include <chrono>
#include <string>

namespace kelvane {

// What the program wrote to its standard output; `ok` only when it started, ended within its
// time and exited with 0.
struct ProgramOutput {
  bool ok = false;
  std::string output;
};

class ProgramOutputs {
 public:
  virtual ~ProgramOutputs() = default;
  // CreateProcessW of `command_line` hidden and without a console window, its standard output
  // read through a pipe (standard input and error are NUL). A program still running after
  // `limit` is ended and counts as a failure.
  virtual ProgramOutput Run(const std::wstring& command_line, std::chrono::milliseconds limit) const = 0;
};

}  // namespace kelvane
