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
