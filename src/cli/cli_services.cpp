#include "cli/cli_services.h"

#include "cli/terminal.h"

namespace kelvane::cli {
namespace {

class RecordedProcess : public RunningProcess {
 public:
  RecordedProcess(std::unique_ptr<RunningProcess> process, std::optional<std::uint32_t>& exit_code)
      : process_(std::move(process)), exit_code_(exit_code) {}
  WaitResult Wait(std::chrono::milliseconds timeout) override { return process_->Wait(timeout); }
  std::optional<std::uint32_t> ExitCode() override {
    exit_code_ = process_->ExitCode();
    return exit_code_;
  }

 private:
  std::unique_ptr<RunningProcess> process_;
  std::optional<std::uint32_t>& exit_code_;
};

}  // namespace

ProcessStartResult EchoingProcesses::Create(const ProcessRequest& request) {
  std::fprintf(out_, "kelvane: starting %s\n", TerminalText(request.command_line).c_str());
  std::fflush(out_);
  ProcessStartResult started = processes_.Create(request);
  if (started.process) {
    started.process = std::make_unique<RecordedProcess>(std::move(started.process), exit_code_);
  }
  return started;
}

}  // namespace kelvane::cli
