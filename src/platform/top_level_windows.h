#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_handle.h"

namespace kelvane {

// One top-level window as EnumWindows reports it (title and class cut to 255 characters).
struct TopLevelWindowInfo {
  WindowHandle handle = kNoWindow;
  std::wstring title;
  std::wstring class_name;
};

// One row of the system's process snapshot.
struct ProcessSnapshotEntry {
  ProcessId id = 0;
  std::wstring exe_name;  // as the snapshot spells it
};

// The desktop's top-level windows and the processes that own them.
class TopLevelWindows {
 public:
  virtual ~TopLevelWindows() = default;
  // Every top-level window, front to back (EnumWindows order). Nothing here waits for a window's
  // answer: a hung window of another program never stops the program.
  virtual std::vector<TopLevelWindowInfo> Enumerate() const = 0;
  virtual bool IsVisible(WindowHandle window) const = 0;
  virtual bool IsMinimized(WindowHandle window) const = 0;
  // WM_SYSCOMMAND with SC_RESTORE, sent with a limit: a window that does not answer in time (or
  // that the system counts as hung) is left as it is.
  virtual void Restore(WindowHandle window) = 0;
  // SetForegroundWindow.
  virtual void BringToFront(WindowHandle window) = 0;
  // IsWindow.
  virtual bool Exists(WindowHandle window) const = 0;
  // The title and the class the system keeps, read again now (cut to 255 characters) without
  // sending the window a message; empty for a window that no longer exists.
  virtual std::wstring CurrentTitle(WindowHandle window) const = 0;
  virtual std::wstring CurrentClass(WindowHandle window) const = 0;
  // PostMessageW WM_CLOSE: the window's owner decides; nothing waits for it.
  virtual void PostClose(WindowHandle window) = 0;
  // SetWindowPos with HWND_TOPMOST (or HWND_NOTOPMOST) and SWP_NOSIZE, SWP_NOMOVE,
  // SWP_NOACTIVATE and SWP_SHOWWINDOW; asynchronous for a window of another thread.
  virtual void SetTopmost(WindowHandle window, bool topmost) = 0;
  // GetWindowThreadProcessId; 0 for a window that no longer exists.
  virtual ProcessId ProcessIdOf(WindowHandle window) const = 0;
  // CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS), in snapshot order; empty on failure.
  virtual std::vector<ProcessSnapshotEntry> ProcessSnapshot() const = 0;
  // OpenProcess(PROCESS_TERMINATE) + TerminateProcess; false on any failure.
  virtual bool TerminateProcess(ProcessId process, std::uint32_t exit_code) = 0;
};

}  // namespace kelvane
