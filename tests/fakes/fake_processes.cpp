/*
 * Hands out fake processes whose behaviour comes from queued FakeRun entries or, when none are
 * queued, from on_create; each started process registers its id and start time with the room and
 * counts as an open handle until it is destroyed.
 */
#include "fakes/fake_processes.h"

namespace kelvane::fakes {

class FakeRunningProcess : public RunningProcess {
 public:
  FakeRunningProcess(FakeProcesses& room, FakeRun run, ProcessStamp stamp)
      : room_(room), run_(std::move(run)), stamp_(stamp) {
    ++room_.open_;
    room_.running_[stamp.id] = stamp.start_time;
  }
  ~FakeRunningProcess() override { --room_.open_; }

  WaitResult Wait(std::chrono::milliseconds timeout) override {
    room_.waits_.push_back(timeout);
    if (run_.wait_fails) return WaitResult::Failed;
    // A hanging process times out on any finite wait and ends only on kWaitForever.
    if (run_.hangs && timeout != kWaitForever) return WaitResult::TimedOut;
    // Only the first ending wait runs the while_running hook and tells the room; later waits just
    // report Ended.
    if (!ended_) {
      if (run_.while_running) run_.while_running();
      ended_ = true;
      room_.End(stamp_.id);
    }
    return WaitResult::Ended;
  }
  std::optional<std::uint32_t> ExitCode() override {
    if (!ended_) return 259;  // STILL_ACTIVE
    return run_.exit_code;
  }
  std::uint32_t Id() const override { return stamp_.id; }

 private:
  FakeProcesses& room_;
  FakeRun run_;
  ProcessStamp stamp_;
  bool ended_ = false;
};

ProcessStartResult FakeProcesses::Create(const ProcessRequest& request) {
  if (life) life->Check();
  requests_.push_back(request);
  FakeRun run;
  if (!runs_.empty()) {
    run = std::move(runs_.front());
    runs_.pop_front();
  } else if (on_create) {
    run = on_create(request);
  }
  // A failing creation still counts as a request but uses no id.
  if (run.create_error != 0) return {run.create_error, nullptr};
  const std::uint32_t id = next_id_++;
  // Ids count up from next_id_, and the start time is 500000 plus the id, so id 7 starts at
  // 500007.
  last_started_ = {id, 500'000u + id};
  return {0, std::make_unique<FakeRunningProcess>(*this, std::move(run), last_started_)};
}

std::optional<std::uint64_t> FakeProcesses::RunningSince(std::uint32_t id) const {
  if (id == self.id) return self.start_time;
  const auto found = running_.find(id);
  if (found == running_.end()) return std::nullopt;
  return found->second;
}

}  // namespace kelvane::fakes
