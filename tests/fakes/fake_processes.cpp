#include "fakes/fake_processes.h"

namespace kelvane::fakes {

class FakeRunningProcess : public RunningProcess {
 public:
  FakeRunningProcess(FakeProcesses& room, FakeRun run) : room_(room), run_(std::move(run)) {
    ++room_.open_;
  }
  ~FakeRunningProcess() override { --room_.open_; }

  WaitResult Wait(std::chrono::milliseconds timeout) override {
    room_.waits_.push_back(timeout);
    if (run_.wait_fails) return WaitResult::Failed;
    if (run_.hangs && timeout != kWaitForever) return WaitResult::TimedOut;
    if (!ended_) {
      if (run_.while_running) run_.while_running();
      ended_ = true;
    }
    return WaitResult::Ended;
  }
  std::optional<std::uint32_t> ExitCode() override {
    if (!ended_) return 259;  // STILL_ACTIVE
    return run_.exit_code;
  }

 private:
  FakeProcesses& room_;
  FakeRun run_;
  bool ended_ = false;
};

ProcessStartResult FakeProcesses::Create(const ProcessRequest& request) {
  requests_.push_back(request);
  FakeRun run;
  if (!runs_.empty()) {
    run = std::move(runs_.front());
    runs_.pop_front();
  } else if (on_create) {
    run = on_create(request);
  }
  if (run.create_error != 0) return {run.create_error, nullptr};
  return {0, std::make_unique<FakeRunningProcess>(*this, std::move(run))};
}

}  // namespace kelvane::fakes
