#pragma once
#include <string>
#include <vector>

#include "platform/top_level_windows.h"

namespace kelvane::fakes {

// Top-level windows and processes of a pretend desktop. Terminating a process removes its windows;
// a window that answers WM_CLOSE goes as soon as the message is posted. Every restore,
// bring-to-front, z-order change, posted close and termination is recorded.
class FakeWindowRoom : public TopLevelWindows {
 public:
  struct Window {
    TopLevelWindowInfo info;
    ProcessId process = 0;
    bool visible = true;
    bool minimized = false;
    bool closes_on_request = true;  // WM_CLOSE destroys it (else it is ignored)
  };

  WindowHandle AddWindow(std::wstring title, std::wstring class_name, ProcessId process,
                         bool visible = true, bool minimized = false);
  void AddProcess(ProcessId id, std::wstring exe_name);
  // The window as the test changes it (it must exist).
  Window& window(WindowHandle handle);
  // The window is destroyed (its owner closed it).
  void RemoveWindow(WindowHandle handle);
  void SetTitle(WindowHandle handle, std::wstring title);
  bool Has(WindowHandle handle) const { return Find(handle) != nullptr; }
  // Windows are enumerated in the order they were added.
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

  bool refuse_termination = false;
  std::vector<WindowHandle> restored;
  std::vector<WindowHandle> brought_to_front;
  std::vector<WindowHandle> close_requests;
  std::vector<std::pair<WindowHandle, bool>> topmost_changes;  // (window, topmost)
  std::vector<std::pair<ProcessId, std::uint32_t>> terminated;
  int enumerations = 0;

 private:
  const Window* Find(WindowHandle window) const;
  std::vector<Window> windows_;
  std::vector<ProcessSnapshotEntry> processes_;
  WindowHandle next_handle_ = 0x1000;
};

}  // namespace kelvane::fakes
