#include "platform/win32/message_filter_win32.h"

#include <windows.h>

namespace kelvane::win32 {

bool Win32MessageFilter::Allow(WindowHandle window, std::uint32_t message) {
  // Windows 7 and later; looked up at run time so that the program still starts before it.
  using ChangeFilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  static const auto change_filter = reinterpret_cast<ChangeFilterFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
  return change_filter && change_filter(reinterpret_cast<HWND>(window), message, kAllow, nullptr) != FALSE;
}

}  // namespace kelvane::win32
