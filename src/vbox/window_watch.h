#pragma once
// The checks and waits around VirtualBox's running programs before and after a VirtualBox
// Start: closing VirtualBox Manager, waiting for VM windows to be closed, refusing while the
// entry's own VM runs, waiting for the service VBoxSVC.exe to end (ending it on request) and
// for the previous VM session to end. Their boxes have no owner: the main window is hidden.
#include <chrono>
#include <string>

#include "desktop/process_viewer.h"
#include "vbox/version_probe.h"

namespace kelvane {

class Clock;
class Language;
class MessageBoxes;
class ProgressDialog;
class TopLevelWindows;

struct WatchServices {
  TopLevelWindows& windows;
  Clock& clock;
  MessageBoxes& boxes;
  ProgressDialog& progress;
  const Language& language;
  const std::wstring& ok_button_text;  // OkButtonText, the "%s" of the "click on %s" texts
};

// Restores a minimized window and lifts it above the others without activating it.
void BringWindowToFront(TopLevelWindows& windows, WindowHandle window);

// Refreshes the list and has every VirtualBox Manager closed, asking first; false when the
// user cancelled or a Manager did not close (the Start stops).
bool CloseVirtualBoxManager(const WatchServices& s, WindowList& list);

// Asks the user to close every running VM's window, starting on the list as it is; false when
// the user cancelled or a window stayed open.
bool WaitForVmWindowsClosed(const WatchServices& s, WindowList& list);

// Refreshes the list and asks the user to close the window of the VM named `vm_name` while it
// runs; false when the user cancelled or it stayed open. Its closing is the end of a session.
bool CheckVmNotRunning(const WatchServices& s, WindowList& list, const std::wstring& vm_name,
                       std::chrono::system_clock::time_point& last_session_end);

// How long the service is waited for: 200 steps of 35 ms, 400 for the long-wait versions.
int ServiceWaitSteps(bool long_wait);

// Watches `watched` (a service window) for up to `steps` steps of 35 ms with the progress
// dialog, moving on to any other service window; true when none is left.
bool WaitForServiceWindowsGone(const WatchServices& s, WindowList& list, WindowHandle watched, int steps);

enum class ServiceWait {
  Ended,    // no service window is left
  Stop,     // the Start stops (the user cancelled, or the service could not be ended)
  Running,  // still running after the wait, and nobody was asked
};

// What to do when the service outlives the wait.
enum class WhenServiceStays {
  AskToEnd,  // ask, end its process on OK, and stop the Start if it still stays
  Report,    // give Running
};

// Refreshes the list and waits for the service's windows to be gone.
ServiceWait WaitForVBoxSvcExit(const WatchServices& s, WindowList& list, int steps, WhenServiceStays stays);

// Waits until the previous VM session has had its time to end (6 s, or 11 s for the long-wait
// versions, since `last_session_end`), with a progress dialog when 1.5 s or more remain; ends
// early once no VirtualBox or service window is left, or when the user skips it.
void WaitForPreviousSession(const WatchServices& s, WindowList& list, const VBoxVersionFlags& versions,
                            std::chrono::system_clock::time_point last_session_end);

}  // namespace kelvane
