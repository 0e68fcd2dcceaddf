#include "platform/win32/top_level_windows_win32.h"

#include <windows.h>
#include <tlhelp32.h>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

HWND ToHwnd(WindowHandle w) { return reinterpret_cast<HWND>(w); }

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<TopLevelWindowInfo>*>(param);
  wchar_t title[256] = {};
  wchar_t class_name[256] = {};
  ::GetWindowTextW(hwnd, title, 256);
  ::GetClassNameW(hwnd, class_name, 256);
  out->push_back({reinterpret_cast<WindowHandle>(hwnd), title, class_name});
  return TRUE;  // errors of one window never stop the enumeration
}

}  // namespace

std::vector<TopLevelWindowInfo> Win32TopLevelWindows::Enumerate() const {
  std::vector<TopLevelWindowInfo> windows;
  ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool Win32TopLevelWindows::IsVisible(WindowHandle window) const {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool Win32TopLevelWindows::IsMinimized(WindowHandle window) const {
  return ::IsIconic(ToHwnd(window)) != FALSE;
}

void Win32TopLevelWindows::Restore(WindowHandle window) {
  ::SendMessageW(ToHwnd(window), WM_SYSCOMMAND, SC_RESTORE, 0);
}

void Win32TopLevelWindows::BringToFront(WindowHandle window) {
  ::SetForegroundWindow(ToHwnd(window));
}

bool Win32TopLevelWindows::Exists(WindowHandle window) const {
  return ::IsWindow(ToHwnd(window)) != FALSE;
}

std::wstring Win32TopLevelWindows::CurrentTitle(WindowHandle window) const {
  wchar_t title[256] = {};
  const int length = ::GetWindowTextW(ToHwnd(window), title, 256);
  return std::wstring(title, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::wstring Win32TopLevelWindows::CurrentClass(WindowHandle window) const {
  wchar_t class_name[256] = {};
  const int length = ::GetClassNameW(ToHwnd(window), class_name, 256);
  return std::wstring(class_name, static_cast<std::size_t>(length > 0 ? length : 0));
}

void Win32TopLevelWindows::PostClose(WindowHandle window) {
  // Posted, not sent: a window of another process that is busy (or asks its user first) must
  // not block this thread; the caller watches the window instead.
  ::PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0);
}

void Win32TopLevelWindows::SetTopmost(WindowHandle window, bool topmost) {
  ::SetWindowPos(ToHwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

ProcessId Win32TopLevelWindows::ProcessIdOf(WindowHandle window) const {
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(ToHwnd(window), &pid) == 0) return 0;
  return pid;
}

std::vector<ProcessSnapshotEntry> Win32TopLevelWindows::ProcessSnapshot() const {
  std::vector<ProcessSnapshotEntry> processes;
  UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = ::Process32FirstW(snapshot.get(), &entry); ok; ok = ::Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  return processes;
}

bool Win32TopLevelWindows::TerminateProcess(ProcessId process, std::uint32_t exit_code) {
  UniqueHandleNull handle(::OpenProcess(PROCESS_TERMINATE, FALSE, process));
  if (!handle) return false;
  return ::TerminateProcess(handle.get(), exit_code) != FALSE;
}

}  // namespace kelvane::win32
