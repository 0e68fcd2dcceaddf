/*
 * Implements TopLevelWindows with Win32 calls. It lists top-level windows with their titles and
 * classes, and reads their state. It restores, activates, closes and pins windows, maps windows to
 * process IDs, and takes process snapshots and terminates processes. Each WindowHandle carries an
 * HWND value.
 */
#pragma once
#include "platform/top_level_windows.h"

namespace kelvane::win32 {

class Win32TopLevelWindows : public TopLevelWindows {
 public:
  std::vector<TopLevelWindowInfo> Enumerate() const override;
  bool IsVisible(WindowHandle window) const override;
  bool IsMinimized(WindowHandle window) const override;
  void Restore(WindowHandle window) override;
  void BringToFront(WindowHandle window) override;
  bool Exists(WindowHandle window) const override;
  std::wstring CurrentTitle(WindowHandle window) const override;
  std::wstring CurrentClass(WindowHandle window) const override;
  void PostClose(WindowHandle window) override;
  void SetTopmost(WindowHandle window, bool topmost) override;
  ProcessId ProcessIdOf(WindowHandle window) const override;
  std::vector<ProcessSnapshotEntry> ProcessSnapshot() const override;
  bool TerminateProcess(ProcessId process, std::uint32_t exit_code) override;
};

}  // namespace kelvane::win32
