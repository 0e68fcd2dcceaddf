#pragma once
#include <string>
#include <vector>

#include "platform/top_level_windows.h"

namespace kelvane {

// One top-level window of the window list: a window, not a process, whatever its historic name
// says. The process that owns it is known only by id, and only once looked up.
struct TProcessInfo {
  std::wstring window_text;  // at most 255 characters
  WindowHandle handle = kNoWindow;
  ProcessId process_id = 0;  // left 0 by the refresh; looked up from the handle when needed
  std::wstring class_name;   // at most 255 characters
};

// The program-wide list of top-level windows, only as current as its last refresh.
class WindowList {
 public:
  // Rebuilds the list from the desktop, front to back.
  void RefreshWindowList(const TopLevelWindows& windows);
  const std::vector<TProcessInfo>& items() const { return items_; }

 private:
  std::vector<TProcessInfo> items_;
};

// Lower-case executable name of the process that owns `window` (empty when none matches);
// the second form also gives the process id.
std::wstring GetWindowProcessName(const TopLevelWindows& windows, WindowHandle window);
std::wstring GetWindowProcessName(const TopLevelWindows& windows, WindowHandle window, ProcessId& process_id);

}  // namespace kelvane
