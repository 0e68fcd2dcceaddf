/*
 * Windows are kept in a vector in insertion order and found by a linear search on their handle.
 * The query overrides go through Find and answer a missing handle with false, an empty string or
 * 0. Actions such as restore, close, topmost and terminate append to public logs first, whether or
 * not the handle or process is known.
 */
#include "fakes/fake_window_room.h"

#include <algorithm>

namespace kelvane::fakes {

WindowHandle FakeWindowRoom::AddWindow(std::wstring title, std::wstring class_name,
                                       ProcessId process, bool visible, bool minimized) {
  const WindowHandle handle = next_handle_;
  // Handles run 0x1000, 0x1010, 0x1020 and so on, and are never reused after a window is removed.
  next_handle_ += 0x10;
  windows_.push_back({{handle, std::move(title), std::move(class_name)}, process, visible, minimized});
  return handle;
}

void FakeWindowRoom::AddProcess(ProcessId id, std::wstring exe_name) {
  processes_.push_back({id, std::move(exe_name)});
}

FakeWindowRoom::Window& FakeWindowRoom::window(WindowHandle handle) {
  // The const_cast lets this reuse the const Find; windows_ itself is not const, so writing
  // through the result is valid.
  return *const_cast<Window*>(Find(handle));
}

void FakeWindowRoom::RemoveWindow(WindowHandle handle) {
  std::erase_if(windows_, [&](const Window& w) { return w.info.handle == handle; });
}

void FakeWindowRoom::SetTitle(WindowHandle handle, std::wstring title) {
  window(handle).info.title = std::move(title);
}

std::vector<TopLevelWindowInfo> FakeWindowRoom::Enumerate() const {
  // Enumerate is const, yet it counts its calls through the const_cast so that a test can see how
  // often the list was read.
  const_cast<FakeWindowRoom*>(this)->enumerations++;
  std::vector<TopLevelWindowInfo> out;
  for (const Window& w : windows_) out.push_back(w.info);
  return out;
}

const FakeWindowRoom::Window* FakeWindowRoom::Find(WindowHandle window) const {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const Window& w) { return w.info.handle == window; });
  return it == windows_.end() ? nullptr : &*it;
}

bool FakeWindowRoom::IsVisible(WindowHandle window) const {
  const Window* w = Find(window);
  return w && w->visible;
}

bool FakeWindowRoom::IsMinimized(WindowHandle window) const {
  const Window* w = Find(window);
  return w && w->minimized;
}

void FakeWindowRoom::Restore(WindowHandle window) {
  // The request is logged even for an unknown handle; only a matching window loses its minimized
  // state.
  restored.push_back(window);
  for (Window& w : windows_) {
    if (w.info.handle == window) w.minimized = false;
  }
}

void FakeWindowRoom::BringToFront(WindowHandle window) { brought_to_front.push_back(window); }

bool FakeWindowRoom::Exists(WindowHandle window) const { return Find(window) != nullptr; }

std::wstring FakeWindowRoom::CurrentTitle(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->info.title : std::wstring();
}

std::wstring FakeWindowRoom::CurrentClass(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->info.class_name : std::wstring();
}

void FakeWindowRoom::PostClose(WindowHandle window) {
  // Logged before the lookup, so closes posted to missing windows show up too; a window with
  // closes_on_request false stays.
  close_requests.push_back(window);
  const Window* w = Find(window);
  // Find is run again inside RemoveWindow, and the pointer w is not used after the erase.
  if (w && w->closes_on_request) RemoveWindow(window);
}

void FakeWindowRoom::SetTopmost(WindowHandle window, bool topmost) {
  topmost_changes.emplace_back(window, topmost);
}

ProcessId FakeWindowRoom::ProcessIdOf(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->process : 0;
}

std::vector<ProcessSnapshotEntry> FakeWindowRoom::ProcessSnapshot() const { return processes_; }

bool FakeWindowRoom::TerminateProcess(ProcessId process, std::uint32_t exit_code) {
  // The attempt is logged even when it is refused; a refusal leaves the windows and the snapshot
  // untouched.
  terminated.emplace_back(process, exit_code);
  if (refuse_termination) return false;
  // On success every window of the process and its snapshot entry go, so Exists and
  // ProcessSnapshot no longer show them.
  std::erase_if(windows_, [&](const Window& w) { return w.process == process; });
  std::erase_if(processes_, [&](const ProcessSnapshotEntry& p) { return p.id == process; });
  return true;
}

}  // namespace kelvane::fakes
