#pragma once
// VirtualBox's programs as their top-level windows show them: the Manager, the windows of
// running VMs and the hidden window of the service VBoxSVC.exe. Every generation is
// recognised: Qt 4 (class "QWidget") and Qt 5 and 6 ("Qt<version>QWindowIcon"); the product
// names "Oracle VM VirtualBox" and, from 7.1 on, "Oracle VirtualBox"; the VM runner
// VirtualBoxVM.exe of 6.0 and later beside VirtualBox.exe.
#include <optional>
#include <string>
#include <string_view>

#include "desktop/process_viewer.h"
#include "platform/top_level_windows.h"

namespace kelvane {

enum class VBoxWindowKind {
  VirtualBox,  // any visible window of a VirtualBox program
  Manager,     // VirtualBox Manager
  Vm,          // the window of a running VM, any VM
  OwnVm,       // the window of the entry's own VM
  Service,     // the service's window (visibility not tested)
};

// The service window's class and title, and its program's name.
inline constexpr std::wstring_view kServiceWindowName = L"VBoxPowerNotifyClass";
inline constexpr std::wstring_view kServiceProcessName = L"vboxsvc.exe";

bool IsVirtualBoxWindowClass(std::wstring_view class_name);
// `name` as GetWindowProcessName gives it (lower case).
bool IsVirtualBoxProcessName(std::wstring_view name);
bool IsManagerTitle(std::wstring_view title);
// The title of a VM window: "<VM name> [<state>] - <product>".
bool IsVmTitle(std::wstring_view title);
bool IsOwnVmTitle(std::wstring_view title, std::wstring_view vm_name);

// Whether a window of the list is of `kind`: class and title as the list holds them first,
// then the live facts (visibility, the owning process) from the handle. `vm_name` is the
// entry's VMName, used for OwnVm only.
bool IsWindowOfKind(const TopLevelWindows& windows, const TProcessInfo& item, VBoxWindowKind kind,
                    std::wstring_view vm_name = {});

// The first window of the list of `kind`.
std::optional<TProcessInfo> FindWindowOfKind(const TopLevelWindows& windows, const WindowList& list,
                                             VBoxWindowKind kind, std::wstring_view vm_name = {});

// A watched Manager or VM window is still there: it exists, its current title still fits its
// kind (for a VM window of either kind: still a VM title) and its current class is still one
// of VirtualBox's.
bool StillThere(const TopLevelWindows& windows, WindowHandle window, VBoxWindowKind kind);
// A watched service window still exists with the service's title and class.
bool ServiceWindowStillThere(const TopLevelWindows& windows, WindowHandle window);

}  // namespace kelvane
