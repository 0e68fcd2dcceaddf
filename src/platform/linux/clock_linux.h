#pragma once
#include "platform/clock.h"

namespace kelvane::linux_host {

class LinuxClock : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override;
  // CLOCK_MONOTONIC (steady_clock), which never goes back.
  std::chrono::milliseconds Ticks() const override;
  std::chrono::system_clock::time_point Now() const override;
};

}  // namespace kelvane::linux_host
