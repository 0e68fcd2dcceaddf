#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "fakes/process_life.h"
#include "platform/processes.h"

namespace kelvane::fakes {

// How the next started process behaves.
struct FakeRun {
  std::uint32_t create_error = 0;               // CreateProcessW fails with this code
  std::optional<std::uint32_t> exit_code = 0;   // nullopt: GetExitCodeProcess fails
  std::function<void()> while_running;          // runs during the wait (the world changes)
  bool hangs = false;  // outlives every finite wait (it still ends for a wait without limit)
  bool wait_fails = false;  // every wait fails (WAIT_FAILED); it runs on


  static FakeRun Failing(std::uint32_t error) {
    FakeRun run;
    run.create_error = error;
    return run;
  }
  static FakeRun Exiting(std::optional<std::uint32_t> code) {
    FakeRun run;
    run.exit_code = code;
    return run;
  }
  static FakeRun Hanging() {
    FakeRun run;
    run.hangs = true;
    return run;
  }
  static FakeRun WaitFailing() {
    FakeRun run;
    run.wait_fails = true;
    return run;
  }
  static FakeRun During(std::function<void()> action) {
    FakeRun run;
    run.while_running = std::move(action);
    return run;
  }
};

// Started programs without processes: records every request, plays the scripted runs in
// order (then asks on_create; a run that was not scripted ends at once with code 0) and counts
// open process objects. Each started program gets the next id (from 1001) and runs until a wait
// sees it end, or the test ends it; a program whose starter was killed runs on.
class FakeProcesses : public Processes {
 public:
  void Script(FakeRun run) { runs_.push_back(std::move(run)); }
  // How a program behaves when no scripted run is left (unset: it ends at once with code 0).
  std::function<FakeRun(const ProcessRequest&)> on_create;

  ProcessStartResult Create(const ProcessRequest& request) override;
  ProcessStamp Self() const override { return self; }
  std::optional<std::uint64_t> RunningSince(std::uint32_t id) const override;

  // This program; a test that "starts it again" gives it a new stamp.
  ProcessStamp self{7, 70'000};
  // Another program that runs (another instance, say).
  void AddRunning(ProcessStamp stamp) { running_[stamp.id] = stamp.start_time; }
  // Ends a program that runs (a VM closed while nobody waited for it), or every one.
  void End(std::uint32_t id) { running_.erase(id); }
  void EndAll() { running_.clear(); }
  // The stamp of the last program started.
  ProcessStamp last_started() const { return last_started_; }
  // A killed program starts nothing (see process_life.h).
  const ProcessLife* life = nullptr;

  const std::vector<ProcessRequest>& requests() const { return requests_; }
  // The waits asked, in order (their time limits).
  const std::vector<std::chrono::milliseconds>& waits() const { return waits_; }
  int open_processes() const { return open_; }

 private:
  friend class FakeRunningProcess;
  std::deque<FakeRun> runs_;
  std::vector<ProcessRequest> requests_;
  std::vector<std::chrono::milliseconds> waits_;
  int open_ = 0;
  std::uint32_t next_id_ = 1001;
  std::map<std::uint32_t, std::uint64_t> running_;  // id -> start time
  ProcessStamp last_started_;
};

}  // namespace kelvane::fakes
