/*
 * Decides whether the VM's settings file is changed by saving the edited document directly or
 * through VBoxManage, once at the start and once after the VM. An explicit Direct or VBoxManage
 * setting always wins. Under autodetect, both functions refresh the caller's WindowList before
 * looking for VirtualBox windows, so the list changes as a side effect.
 */
#include "vbox/update_method.h"

#include "vbox/vbox_windows.h"

namespace kelvane {
namespace {

// A service window counts only within this span after the last session ended. One found later does
// not force VBoxManage.
constexpr auto kServiceLingers = std::chrono::seconds(5);

}  // namespace

VmUpdateMethod ChooseStartMethod(UpdateMethod setting, const TopLevelWindows& windows,
                                 WindowList& list, const std::wstring& vm_name) {
  if (setting == UpdateMethod::Direct) return VmUpdateMethod::Direct;
  if (setting == UpdateMethod::VBoxManage) return VmUpdateMethod::VBoxManage;
  list.RefreshWindowList(windows);
  // The entry's own VM window is skipped. The first other visible VirtualBox window found forces
  // VBoxManage.
  for (const TProcessInfo& item : list.items()) {
    if (!IsOwnVmTitle(item.window_text, vm_name) &&
        IsWindowOfKind(windows, item, VBoxWindowKind::VirtualBox)) {
      return VmUpdateMethod::VBoxManage;
    }
  }
  return VmUpdateMethod::Direct;
}

VmUpdateMethod ChooseAfterVmMethod(UpdateMethod setting, const TopLevelWindows& windows,
                                   WindowList& list, const VBoxVersionFlags& versions,
                                   std::chrono::system_clock::time_point now,
                                   std::chrono::system_clock::time_point last_session_end) {
  if (setting == UpdateMethod::Direct) return VmUpdateMethod::Direct;
  if (setting == UpdateMethod::VBoxManage) return VmUpdateMethod::VBoxManage;
  // Under autodetect, versions without VBoxSvcWait never take the direct way.
  if (!versions.VBoxSvcWait) return VmUpdateMethod::VBoxManage;
  list.RefreshWindowList(windows);
  if (FindWindowOfKind(windows, list, VBoxWindowKind::VirtualBox)) return VmUpdateMethod::VBoxManage;
  // The time test runs first, so the service window is looked up only inside the span. Session
  // ended 3 s ago: a service window means VBoxManage. Ended 6 s ago: direct.
  if (now - last_session_end < kServiceLingers &&
      FindWindowOfKind(windows, list, VBoxWindowKind::Service)) {
    return VmUpdateMethod::VBoxManage;
  }
  return VmUpdateMethod::Direct;
}

}  // namespace kelvane
