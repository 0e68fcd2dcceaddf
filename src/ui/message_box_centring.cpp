/*
 * Centres owned message boxes by deferring the move until the box exists. Show keeps the caption
 * and posts kCentreMessageBox to the owner, then hands the request to inner_. The posted message
 * waits in the queue until the box's own modal loop dispatches it. The owner's handler then passes
 * caption_slot() to CentreOwnedMessageBox, which finds the box among the top-level windows and
 * moves it.
 */
#include "ui/message_box_centring.h"

#include "desktop/process_viewer.h"
#include "ui/model/layout.h"

namespace kelvane {
namespace {

// The work area of the monitor `window` is on; the desktop's when the system cannot tell.
Rect WorkAreaOf(HWND window, const Desktop& desktop) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (!monitor || !::GetMonitorInfoW(monitor, &info)) return desktop.WorkArea();
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}  // namespace

MessageResult CentringMessageBoxes::Show(const MessageBoxRequest& request) {
  // A box without an owner is shown uncentred, and caption_slot_ keeps its earlier value.
  if (request.owner != kNoWindow) {
    caption_slot_ = request.caption;
    ::PostMessageW(reinterpret_cast<HWND>(request.owner), kCentreMessageBox, 0, 0);
  }
  return inner_.Show(request);
}

bool CentreOwnedMessageBox(HWND owner, const std::wstring& caption, const TopLevelWindows& windows,
                           const Desktop& desktop) {
  WindowList list;
  list.RefreshWindowList(windows);
  for (const TProcessInfo& w : list.items()) {
    // A box must match the dialog class, the exact caption and the owner, so a same-titled box of
    // another window is left alone.
    if (w.class_name != L"#32770" || w.window_text != caption) continue;
    HWND box = reinterpret_cast<HWND>(w.handle);
    if (::GetWindow(box, GW_OWNER) != owner) continue;
    RECT o{}, b{};
    ::GetWindowRect(owner, &o);
    ::GetWindowRect(box, &b);
    // CentreOn gets the box's current size and the work area of the owner's monitor, so the box
    // stays on screen.
    const Point p = CentreOn({o.left, o.top, o.right, o.bottom}, b.right - b.left, b.bottom - b.top,
                             WorkAreaOf(owner, desktop));
    ::SetWindowPos(box, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    return true;
  }
  return false;
}

}  // namespace kelvane
