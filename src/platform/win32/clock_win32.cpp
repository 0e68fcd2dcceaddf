#include "platform/win32/clock_win32.h"

#include <windows.h>

namespace kelvane::win32 {

void Win32Clock::Sleep(std::chrono::milliseconds duration) {
  ::Sleep(static_cast<DWORD>(duration.count() < 0 ? 0 : duration.count()));
}

std::chrono::milliseconds Win32Clock::Ticks() const {
  return std::chrono::milliseconds(::GetTickCount64());
}

std::chrono::system_clock::time_point Win32Clock::Now() const {
  return std::chrono::system_clock::now();
}

}  // namespace kelvane::win32
