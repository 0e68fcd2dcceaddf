#include "cli/cli_services.h"

#include <signal.h>

#include <array>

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
  std::uint32_t Id() const override { return process_->Id(); }

 private:
  std::unique_ptr<RunningProcess> process_;
  std::optional<std::uint32_t>& exit_code_;
};

constexpr std::array<int, 3> kDeferredSignals = {SIGINT, SIGTERM, SIGHUP};

void IgnoreInterrupt(int) {}

}  // namespace

struct DeferredInterrupts::Saved {
  std::array<struct sigaction, kDeferredSignals.size()> actions{};
};

DeferredInterrupts::DeferredInterrupts() : saved_(std::make_unique<Saved>()) {
  struct sigaction action{};
  action.sa_handler = IgnoreInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read of an answer ends
  for (std::size_t i = 0; i < kDeferredSignals.size(); ++i) {
    ::sigaction(kDeferredSignals[i], &action, &saved_->actions[i]);
  }
}

DeferredInterrupts::~DeferredInterrupts() {
  for (std::size_t i = 0; i < kDeferredSignals.size(); ++i) {
    ::sigaction(kDeferredSignals[i], &saved_->actions[i], nullptr);
  }
}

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
