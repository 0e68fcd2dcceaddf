/*
 * Checks VirtualBox's windows through a shared WindowList and the TopLevelWindows service. It asks
 * the user in ownerless OK/Cancel boxes and polls with PollUntil on the injected clock, so every
 * wait is a number of steps times a step length. The close loops pass the handles already seen
 * closed to NextOfKind, so each window is asked about only once. CheckVmNotRunning records when a
 * VM window closed, and WaitForPreviousSession counts its wait from that time. Most functions
 * refresh the list first; WaitForVmWindowsClosed works on the list as the caller left it.
 */
#include "vbox/window_watch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lang/messages.h"
#include "platform/clock.h"
#include "platform/poll.h"
#include "platform/progress.h"
#include "platform/top_level_windows.h"
#include "vbox/vbox_windows.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

// Each wait is tries times step: 20 × 100 ms gives a closing window 2 s, and 10 × 200 ms gives
// ended service processes 2 s.
constexpr int kCloseTries = 20;
constexpr auto kCloseTry = 100ms;
constexpr auto kServiceStep = 35ms;
constexpr auto kAfterServiceGone = 100ms;
constexpr int kEndTries = 10;
constexpr auto kEndTry = 200ms;
constexpr int kSessionSteps = 150;
constexpr auto kAfterSessionWait = 100ms;

// The watch's boxes have no owner: the main window is hidden. Its questions are OK/Cancel,
// true for OK.
bool AskOk(const WatchServices& s, Msg question, std::initializer_list<FormatArg> args = {}) {
  return Ask(s.boxes, s.language, question, args, kNoWindow);
}

void TellError(const WatchServices& s, Msg text) { Tell(s.boxes, s.language, text, {}, kNoWindow); }

// Up to 20 tries of 100 ms for the watched window to be gone; true once it is.
bool WaitUntilGone(const WatchServices& s, WindowHandle window, VBoxWindowKind kind) {
  // Only a Held end means the window left; running out of tries gives false.
  return PollUntil(s.clock, kCloseTries, kCloseTry, [&](int) {
           return StillThere(s.windows, window, kind) ? PollStep::Again : PollStep::Held;
         }) == PollEnd::Held;
}

// The first window of `kind` in the list from its start, passing over the windows that this
// check has already seen closed (a reused handle must not be asked about again).
const TProcessInfo* NextOfKind(const WatchServices& s, const WindowList& list, VBoxWindowKind kind,
                               const std::vector<WindowHandle>& closed, std::wstring_view vm_name = {}) {
  for (const TProcessInfo& item : list.items()) {
    if (std::find(closed.begin(), closed.end(), item.handle) != closed.end()) continue;
    if (IsWindowOfKind(s.windows, item, kind, vm_name)) return &item;
  }
  return nullptr;
}

// Asks the user to close the VM window `window` (kind Vm or OwnVm) with `question` and waits for
// it; false when the user cancelled or it stayed.
bool AskToCloseVm(const WatchServices& s, WindowHandle window, Msg question) {
  BringWindowToFront(s.windows, window);
  if (!AskOk(s, question, {s.ok_button_text})) return false;
  // Nothing is sent to a VM's window: the user decides how the VM ends.
  if (WaitUntilGone(s, window, VBoxWindowKind::Vm)) return true;
  // The user pressed OK but the window outlived the 2 s, so an error box is shown and the caller
  // stops.
  TellError(s, Msg::ErrorVBVMNotClosed);
  return false;
}

}  // namespace

void BringWindowToFront(TopLevelWindows& windows, WindowHandle window) {
  if (windows.IsMinimized(window)) windows.Restore(window);
  // Setting topmost and clearing it at once leaves the window above the others without keeping it
  // pinned over windows opened later.
  windows.SetTopmost(window, true);
  windows.SetTopmost(window, false);
}

bool CloseVirtualBoxManager(const WatchServices& s, WindowList& list) {
  // The list is refreshed only here; the closed handles, not a new scan, keep the loop from asking
  // about the same Manager twice.
  list.RefreshWindowList(s.windows);
  Msg question = Msg::VBManDetected;
  std::vector<WindowHandle> closed;
  while (const TProcessInfo* manager = NextOfKind(s, list, VBoxWindowKind::Manager, closed)) {
    const WindowHandle window = manager->handle;
    BringWindowToFront(s.windows, window);
    if (!AskOk(s, question)) return false;
    // A hidden Manager gets no close request and is only waited for.
    if (s.windows.IsVisible(window)) s.windows.PostClose(window);
    // A first wait that runs out brings a second question and a second 2 s wait before the error
    // box.
    if (!WaitUntilGone(s, window, VBoxWindowKind::Manager)) {
      BringWindowToFront(s.windows, window);
      if (!AskOk(s, Msg::CouldNotCloseVBMan, {s.ok_button_text})) return false;
      if (!WaitUntilGone(s, window, VBoxWindowKind::Manager)) {
        TellError(s, Msg::ErrorVBManNotClosed);
        return false;
      }
    }
    closed.push_back(window);
    question = Msg::AnotherVBManSession;
  }
  return true;
}

bool WaitForVmWindowsClosed(const WatchServices& s, WindowList& list) {
  Msg question = Msg::VBVMDetected;
  std::vector<WindowHandle> closed;
  while (const TProcessInfo* vm = NextOfKind(s, list, VBoxWindowKind::Vm, closed)) {
    const WindowHandle window = vm->handle;
    if (!AskToCloseVm(s, window, question)) return false;
    closed.push_back(window);
    question = Msg::AnotherVBVMDetected;
    // Unlike the Manager loop, this loop refreshes the list after each closed VM window, so
    // windows that appeared meanwhile are asked about too.
    list.RefreshWindowList(s.windows);
  }
  return true;
}

bool CheckVmNotRunning(const WatchServices& s, WindowList& list, const std::wstring& vm_name,
                       std::chrono::system_clock::time_point& last_session_end) {
  list.RefreshWindowList(s.windows);
  std::vector<WindowHandle> closed;
  while (const TProcessInfo* vm = NextOfKind(s, list, VBoxWindowKind::OwnVm, closed, vm_name)) {
    const WindowHandle window = vm->handle;
    if (!AskToCloseVm(s, window, Msg::ErrorVBVMAlready)) return false;
    closed.push_back(window);
    // Each close moves last_session_end to now, so the later session wait counts from the last VM
    // closed here.
    last_session_end = s.clock.Now();
    list.RefreshWindowList(s.windows);
  }
  return true;
}

// With 35 ms steps, 200 steps is 7 s and 400 is 14 s.
int ServiceWaitSteps(bool long_wait) { return long_wait ? 400 : 200; }

bool WaitForServiceWindowsGone(const WatchServices& s, WindowList& list, WindowHandle watched, int steps) {
  ProgressWait progress(s.progress);
  progress.Show(MessageText(s.language, Msg::WaitingVBSVCToClose),
                MessageText(s.language, Msg::CancelHide), steps);
  // The watched window is checked first. Once it is gone, the list is rescanned and any other
  // service window is watched instead, so Held means no service window was left.
  const PollEnd end = PollUntil(s.clock, steps, kServiceStep, [&](int step) {
    // The button only hides the dialog; the wait goes on.
    progress.Step(step);
    if (ServiceWindowStillThere(s.windows, watched)) return PollStep::Again;
    list.RefreshWindowList(s.windows);
    if (const auto next = FindWindowOfKind(s.windows, list, VBoxWindowKind::Service)) {
      watched = next->handle;
      return PollStep::Again;
    }
    return PollStep::Held;
  });
  // Running out of steps gives false without the 100 ms pause.
  if (end != PollEnd::Held) return false;
  s.clock.Sleep(kAfterServiceGone);
  return true;
}

ServiceWait WaitForVBoxSvcExit(const WatchServices& s, WindowList& list, int steps, WhenServiceStays stays) {
  list.RefreshWindowList(s.windows);
  const auto service = FindWindowOfKind(s.windows, list, VBoxWindowKind::Service);
  if (!service) return ServiceWait::Ended;
  if (WaitForServiceWindowsGone(s, list, service->handle, steps)) return ServiceWait::Ended;
  if (stays == WhenServiceStays::Report) return ServiceWait::Running;

  // Cancel stops the Start. OK ends the process of every service window with exit code 0, and the
  // next 10 × 200 ms rescans decide whether the Start may go on.
  if (!AskOk(s, Msg::OutOfTimeVBSVC)) return ServiceWait::Stop;
  list.RefreshWindowList(s.windows);
  for (const TProcessInfo& item : list.items()) {
    if (!IsWindowOfKind(s.windows, item, VBoxWindowKind::Service)) continue;
    // A process that is already gone, or cannot be opened, is no error here.
    s.windows.TerminateProcess(s.windows.ProcessIdOf(item.handle), 0);
  }
  const PollEnd end = PollUntil(s.clock, kEndTries, kEndTry, [&](int) {
    list.RefreshWindowList(s.windows);
    return FindWindowOfKind(s.windows, list, VBoxWindowKind::Service) ? PollStep::Again : PollStep::Held;
  });
  if (end == PollEnd::Held) return ServiceWait::Ended;
  TellError(s, Msg::VBSVCStillOpened);
  return ServiceWait::Stop;
}

void WaitForPreviousSession(const WatchServices& s, WindowList& list, const VBoxVersionFlags& versions,
                            std::chrono::system_clock::time_point last_session_end) {
  list.RefreshWindowList(s.windows);
  const long long limit = versions.VBoxSvcLongWait ? 11'000 : 6'000;
  const std::chrono::duration<double, std::milli> since = s.clock.Now() - last_session_end;
  // The values are in milliseconds, and the clamp keeps a future end at 0 and a long-past end at
  // the limit. For example, with a limit of 6000, an end 2500 ms ago leaves 3500 ms and shows the
  // dialog, while an end 5000 ms ago leaves 1000 ms, which is slept without one.
  const long long elapsed = std::clamp<long long>(std::llround(since.count()), 0, limit);
  long long remaining = limit - elapsed;
  // An open VirtualBox window drops the wait to nothing.
  if (FindWindowOfKind(s.windows, list, VBoxWindowKind::VirtualBox)) remaining = 0;
  if (remaining < 1'500) {
    s.clock.Sleep(std::chrono::milliseconds(remaining));
    return;
  }

  ProgressWait progress(s.progress);
  progress.Show(MessageText(s.language, Msg::WaitingPrevSession),
                MessageText(s.language, Msg::CancelSkip), kSessionSteps);
  const PollEnd end = PollUntil(
      s.clock, kSessionSteps, std::chrono::milliseconds(remaining / 100),
      [&](int step) {
        if (!progress.Step(step)) return PollStep::GiveUp;  // skipped by the user
        list.RefreshWindowList(s.windows);
        const bool gone = !FindWindowOfKind(s.windows, list, VBoxWindowKind::VirtualBox) &&
                          !FindWindowOfKind(s.windows, list, VBoxWindowKind::Service);
        return gone ? PollStep::Held : PollStep::Again;
      },
      PollOrder::LookThenSleep);
  // The 100 ms pause follows only an early end, whether the windows went or the user skipped.
  if (end != PollEnd::TimeUp) s.clock.Sleep(kAfterSessionWait);
}

}  // namespace kelvane
