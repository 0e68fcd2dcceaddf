#pragma once
// Time as the waits see it. Every sleep and every "how long has it been" of the program goes
// through this service, so that the native tests run the waits instantly and check their
// exact schedule.
#include <chrono>
#include <cstdint>

namespace kelvane {

class Clock {
 public:
  virtual ~Clock() = default;
  // Sleep: blocks the thread (no window messages are handled).
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
  // GetTickCount64: milliseconds since an arbitrary start, never going back.
  virtual std::chrono::milliseconds Ticks() const = 0;
  // The current date and time (as the system clock reads it).
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

}  // namespace kelvane
