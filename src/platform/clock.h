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
  // Sleep: the thread handles no input meanwhile; on Windows the messages sent to its windows
  // are answered.
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
  // GetTickCount64: milliseconds since an arbitrary start, never going back.
  virtual std::chrono::milliseconds Ticks() const = 0;
  // The current date and time (as the system clock reads it).
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

}  // namespace kelvane
