#pragma once
// Which way the VM's settings file is changed: by saving the edited document (fast, but only
// while no VirtualBox program holds the VM's configuration) or through VBoxManage.exe, which
// goes through VirtualBox's service.
#include <chrono>
#include <string>

#include "desktop/process_viewer.h"
#include "store/settings.h"
#include "vbox/version_probe.h"
#include "vbox/vboxmanage_job.h"

namespace kelvane {

class TopLevelWindows;

// At the start: the setting's method; for autodetect (refreshing the list) VBoxManage when any
// VirtualBox window other than the VM's own is open, else direct.
VmUpdateMethod ChooseStartMethod(UpdateMethod setting, const TopLevelWindows& windows,
                                 WindowList& list, const std::wstring& vm_name);

// After the VM: the setting's method; for autodetect (refreshing the list) direct only for a
// version that needs the service waits, while no VirtualBox window is open and no service
// window is left from a session that ended less than 5 s ago.
VmUpdateMethod ChooseAfterVmMethod(UpdateMethod setting, const TopLevelWindows& windows,
                                   WindowList& list, const VBoxVersionFlags& versions,
                                   std::chrono::system_clock::time_point now,
                                   std::chrono::system_clock::time_point last_session_end);

}  // namespace kelvane
