#include "app/single_instance.h"

#include "app/app_info.h"
#include "desktop/process_viewer.h"
#include "lang/language.h"
#include "platform/administrator.h"
#include "platform/instance_mapping.h"
#include "platform/message_box.h"

namespace kelvane {
namespace {

constexpr char kAlreadyStarted[] =
    "The application is already started but the interface is hidden.\r\n"
    "Do you want to forcibly close that session (not recommended)?";
constexpr char kStartAsAdministrator[] =
    "In order to be able to properly detect and use the computer's capabilities,\r\n"
    "this application requires administrator privileges.\r\n"
    "You can start it directly with \"Run as administrator\" or you can modify the shortcut's or "
    "exe's properties.";

std::wstring WarningCaption(const Language& language) {
  return language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
}

enum class ScanResult { NoneHidden, Terminate, Recheck };

ScanResult ScanOtherInstances(TopLevelWindows& windows, WindowList& window_list, MessageBoxes& boxes,
                              const Language& language, WindowHandle own) {
  window_list.RefreshWindowList(windows);
  bool recheck = false;
  for (const TProcessInfo& w : window_list.items()) {
    if (w.class_name != kApplicationWindowClass || w.window_text != kFullTitle || w.handle == own) continue;
    if (windows.IsVisible(w.handle)) {
      // The application window found here never minimizes; the main window does. So every
      // shown instance is asked to restore, and passes that on to a minimized main window.
      windows.Restore(w.handle);
      windows.BringToFront(w.handle);
      return ScanResult::Terminate;
    }
    MessageBoxRequest question{language.GetLangText(LangSection::Main, {"Messages", "AlreadyStarted"},
                                                    kAlreadyStarted),
                               WarningCaption(language), MessageButtons::YesNo, MessageIcon::Warning,
                               2, own};
    if (boxes.Show(question) != MessageResult::Yes) return ScanResult::Terminate;
    ProcessId pid = 0;
    GetWindowProcessName(windows, w.handle, pid);
    if (pid != 0) windows.TerminateProcess(pid, 0);  // a failure only shows on the next scan
    recheck = true;
  }
  return recheck ? ScanResult::Recheck : ScanResult::NoneHidden;
}

}  // namespace

InstanceCheck CheckSingleInstance(InstanceMapping& mapping, TopLevelWindows& windows,
                                  WindowList& window_list, MessageBoxes& boxes,
                                  const Language& language, WindowHandle own_application_window) {
  for (;;) {
    if (mapping.Create(kInstanceMappingName) != MappingOutcome::AlreadyExists) return InstanceCheck::Continue;
    switch (ScanOtherInstances(windows, window_list, boxes, language, own_application_window)) {
      case ScanResult::NoneHidden: return InstanceCheck::Continue;
      case ScanResult::Terminate: return InstanceCheck::Terminate;
      case ScanResult::Recheck: break;
    }
  }
}

bool CheckAdministrator(const AdministratorCheck& check, MessageBoxes& boxes,
                        const Language& language, WindowHandle owner) {
  if (check.IsAdministrator()) return true;
  boxes.Show({language.GetLangText(LangSection::Main, {"Messages", "StartAsAdministrator"},
                                   kStartAsAdministrator),
              WarningCaption(language), MessageButtons::Ok, MessageIcon::Warning, 1, owner});
  return false;
}

}  // namespace kelvane
