#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace kelvane::fakes {

// A clock that only moves when the program sleeps (or the test advances it). Every sleep is
// recorded, so a test can check a wait's exact schedule; `on_sleep` lets the world change at a
// chosen moment (a window closes, a lock succeeds) while the program waits.
class FakeClock : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override {
    sleeps_.push_back(duration);
    ticks_ += duration;
    if (on_sleep) on_sleep(ticks_);
  }
  std::chrono::milliseconds Ticks() const override { return ticks_; }
  std::chrono::system_clock::time_point Now() const override { return start_ + ticks_; }

  void Advance(std::chrono::milliseconds duration) { ticks_ += duration; }
  const std::vector<std::chrono::milliseconds>& sleeps() const { return sleeps_; }
  void ClearSleeps() { sleeps_.clear(); }
  // The date and time at tick 0.
  void SetStart(std::chrono::system_clock::time_point start) { start_ = start; }

  // Called after each sleep with the ticks reached.
  std::function<void(std::chrono::milliseconds)> on_sleep;

 private:
  std::chrono::milliseconds ticks_{1'000'000};
  std::chrono::system_clock::time_point start_{std::chrono::sys_days{std::chrono::year{2026} / 1 / 15}};
  std::vector<std::chrono::milliseconds> sleeps_;
};

}  // namespace kelvane::fakes
