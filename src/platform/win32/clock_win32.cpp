#include "platform/win32/clock_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/answering_wait.h"

namespace kelvane::win32 {

void Win32Clock::Sleep(std::chrono::milliseconds duration) {
  // The sleeps of the GUI thread's watches keep its windows answering; below INFINITE, which
  // would never end.
  WaitAnsweringSentMessages(nullptr, static_cast<DWORD>(std::clamp<long long>(duration.count(), 0, INFINITE - 1)));
}

std::chrono::milliseconds Win32Clock::Ticks() const {
  return std::chrono::milliseconds(::GetTickCount64());
}

std::chrono::system_clock::time_point Win32Clock::Now() const {
  return std::chrono::system_clock::now();
}

}  // namespace kelvane::win32
