/*
 * Rebuilds the window list from the desktop's top-level windows and finds the lower-case
 * executable name of the process that owns a window, by looking its process id up in a process
 * snapshot.
 */
#include "desktop/process_viewer.h"

#include <cmath>
#include <cwctype>

namespace kelvane {
namespace {

std::wstring Cut255(const std::wstring& text) { return text.substr(0, 255); }

}  // namespace

void WindowList::RefreshWindowList(const TopLevelWindows& windows) {
  items_.clear();
  items_.reserve(100);
  for (const TopLevelWindowInfo& w : windows.Enumerate()) {
    if (items_.size() == items_.capacity()) {
      // When the list is full its capacity grows by about a tenth: at 100 items it becomes
      // ceil(101 * 1.1) = 112.
      items_.reserve(static_cast<std::size_t>(std::ceil((items_.size() + 1) * 1.1)));
    }
    items_.push_back({Cut255(w.title), w.handle, 0, Cut255(w.class_name)});
  }
  items_.shrink_to_fit();
}

std::wstring GetWindowProcessName(const TopLevelWindows& windows, WindowHandle window) {
  ProcessId ignored = 0;
  return GetWindowProcessName(windows, window, ignored);
}

std::wstring GetWindowProcessName(const TopLevelWindows& windows, WindowHandle window, ProcessId& process_id) {
  process_id = windows.ProcessIdOf(window);
  // A window without an owning process gives id 0 and an empty name, and no snapshot is taken.
  if (process_id == 0) return {};
  for (const ProcessSnapshotEntry& p : windows.ProcessSnapshot()) {
    if (p.id != process_id) continue;
    std::wstring name = p.exe_name;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    return name;
  }
  return {};
}

}  // namespace kelvane
