/*
 * Declares the Windows clock: sleeping, monotonic ticks and wall-clock time.
 */
#pragma once
#include "platform/clock.h"

namespace kelvane::win32 {

class Win32Clock : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override;
  std::chrono::milliseconds Ticks() const override;
  std::chrono::system_clock::time_point Now() const override;
};

}  // namespace kelvane::win32
