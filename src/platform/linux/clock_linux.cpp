/*
 * Puts the clock seam on the standard library: a sleep blocks the calling thread, ticks come from
 * the steady clock and the wall time from the system clock.
 */
#include "platform/linux/clock_linux.h"

#include <thread>

namespace kelvane::linux_host {

void LinuxClock::Sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::chrono::milliseconds LinuxClock::Ticks() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

std::chrono::system_clock::time_point LinuxClock::Now() const {
  return std::chrono::system_clock::now();
}

}  // namespace kelvane::linux_host
