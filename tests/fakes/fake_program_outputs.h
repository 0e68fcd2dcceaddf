#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/program_output.h"

namespace kelvane::fakes {

// Programs that print what a test gives them, by whole command line; any other line fails (as
// a program that cannot be started). Every run is recorded with its time limit.
class FakeProgramOutputs : public ProgramOutputs {
 public:
  struct Asked {
    std::wstring command_line;
    std::chrono::milliseconds limit;
    friend bool operator==(const Asked&, const Asked&) = default;
  };

  void Answer(const std::wstring& command_line, ProgramOutput output) { answers_[command_line] = std::move(output); }

  ProgramOutput Run(const std::wstring& command_line, std::chrono::milliseconds limit) const override {
    runs_.push_back({command_line, limit});
    const auto it = answers_.find(command_line);
    return it == answers_.end() ? ProgramOutput{} : it->second;
  }

  const std::vector<Asked>& runs() const { return runs_; }

 private:
  std::map<std::wstring, ProgramOutput> answers_;
  mutable std::vector<Asked> runs_;
};

}  // namespace kelvane::fakes
