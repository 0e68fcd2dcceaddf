#include "platform/win32/top_level_windows_win32.h"

#include <windows.h>
#include <tlhelp32.h>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

HWND ToHwnd(WindowHandle w) { return reinterpret_cast<HWND>(w); }

// How long a window of another thread may take to answer a restore before it counts as not
// answering. A window that Windows already counts as hung does not get even that.
constexpr UINT kAnswerLimitMs = 1000;

// The title the system keeps for the window, cut to 255 characters. GetWindowTextW would send
// WM_GETTEXT to a window of this process (and wait for a thread that may never answer);
// InternalGetWindowText sends nothing, for any window.
std::wstring TitleOf(HWND window) {
  wchar_t title[256] = {};
  const int length = ::InternalGetWindowText(window, title, 256);
  return std::wstring(title, static_cast<std::size_t>(length > 0 ? length : 0));
}

// GetClassNameW reads the class from the system; no message is sent.
std::wstring ClassOf(HWND window) {
  wchar_t class_name[256] = {};
  const int length = ::GetClassNameW(window, class_name, 256);
  return std::wstring(class_name, static_cast<std::size_t>(length > 0 ? length : 0));
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<TopLevelWindowInfo>*>(param);
  out->push_back({reinterpret_cast<WindowHandle>(hwnd), TitleOf(hwnd), ClassOf(hwnd)});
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
  // Sent, so that the window is restored before it is lifted and asked about; but another
  // program's hung window must not stop this one, so it gets a limit and counts as not answering.
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(ToHwnd(window), WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerLimitMs,
                        &result);
}

void Win32TopLevelWindows::BringToFront(WindowHandle window) {
  // The activation of another thread's window is queued to that thread; nothing waits for it.
  ::SetForegroundWindow(ToHwnd(window));
}

bool Win32TopLevelWindows::Exists(WindowHandle window) const {
  return ::IsWindow(ToHwnd(window)) != FALSE;
}

std::wstring Win32TopLevelWindows::CurrentTitle(WindowHandle window) const { return TitleOf(ToHwnd(window)); }

std::wstring Win32TopLevelWindows::CurrentClass(WindowHandle window) const { return ClassOf(ToHwnd(window)); }

void Win32TopLevelWindows::PostClose(WindowHandle window) {
  // Posted, not sent: a window of another process that is busy (or asks its user first) must
  // not block this thread; the caller watches the window instead.
  ::PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0);
}

void Win32TopLevelWindows::SetTopmost(WindowHandle window, bool topmost) {
  // SWP_ASYNCWINDOWPOS: a window of another thread gets the request posted and does it when it
  // can; without it this thread would wait for that window's answer.
  ::SetWindowPos(ToHwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_ASYNCWINDOWPOS);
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
