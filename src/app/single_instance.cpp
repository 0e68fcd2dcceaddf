/*
 * Keeps a single instance running. If the named mapping already exists, another instance is
 * assumed, and its windows are found by class name and title. A visible instance is restored and
 * brought forward, and this start ends. For a hidden one the user is asked; on Yes its process is
 * terminated and the mapping check runs again. A separate check refuses to start without
 * administrator rights.
 */
#include "app/single_instance.h"

#include "app/app_info.h"
#include "desktop/process_viewer.h"
#include "lang/language.h"
#include "lang/messages.h"
#include "platform/administrator.h"
#include "platform/instance_mapping.h"

namespace kelvane {
namespace {

// NoneHidden means no other matching window was found, Terminate means this instance must end, and
// Recheck means a hidden instance was told to terminate.
enum class ScanResult { NoneHidden, Terminate, Recheck };

ScanResult ScanOtherInstances(TopLevelWindows& windows, WindowList& window_list, MessageBoxes& boxes,
                              const Language& language, WindowHandle own) {
  window_list.RefreshWindowList(windows);
  bool recheck = false;
  for (const TProcessInfo& w : window_list.items()) {
    // Skips windows of other programs and this instance's own application window.
    if (w.class_name != kApplicationWindowClass || w.window_text != kFullTitle || w.handle == own) continue;
    if (windows.IsVisible(w.handle)) {
      // The application window found here never minimizes; the main window does. So every
      // shown instance is asked to restore, and passes that on to a minimized main window.
      windows.Restore(w.handle);
      windows.BringToFront(w.handle);
      return ScanResult::Terminate;
    }
    // Answering No ends this instance, so two instances never run together.
    if (!Ask(boxes, language, Msg::AlreadyStarted, {}, own)) return ScanResult::Terminate;
    ProcessId pid = 0;
    GetWindowProcessName(windows, w.handle, pid);
    if (pid != 0) windows.TerminateProcess(pid, 0);  // a failure only shows on the next scan
    // The scan goes on, so every further hidden instance gets the same question.
    recheck = true;
  }
  return recheck ? ScanResult::Recheck : ScanResult::NoneHidden;
}

}  // namespace

InstanceCheck CheckSingleInstance(InstanceMapping& mapping, TopLevelWindows& windows,
                                  WindowList& window_list, MessageBoxes& boxes,
                                  const Language& language, WindowHandle own_application_window) {
  // Loops until Create no longer finds an existing mapping, or until a scan ends with Continue or
  // Terminate; after a forced end, Create is simply tried again.
  for (;;) {
    if (mapping.Create(kInstanceMappingName) != MappingOutcome::AlreadyExists) return InstanceCheck::Continue;
    switch (ScanOtherInstances(windows, window_list, boxes, language, own_application_window)) {
      // An existing mapping with no matching window is treated as no other instance.
      case ScanResult::NoneHidden: return InstanceCheck::Continue;
      case ScanResult::Terminate: return InstanceCheck::Terminate;
      case ScanResult::Recheck: break;
    }
  }
}

bool CheckAdministrator(const AdministratorCheck& check, MessageBoxes& boxes,
                        const Language& language, WindowHandle owner) {
  if (check.IsAdministrator()) return true;
  Tell(boxes, language, Msg::StartAsAdministrator, {}, owner);
  return false;
}

}  // namespace kelvane
