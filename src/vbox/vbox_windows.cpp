/*
 * Recognises VirtualBox's windows by class name, title and owning process. The class, process and
 * title matchers work on text alone. IsWindowOfKind joins them with live facts read through
 * TopLevelWindows, and FindWindowOfKind returns the first match in the WindowList's order.
 * StillThere and ServiceWindowStillThere re-check a watched handle against its current title and
 * class only, without visibility or process.
 */
#include "vbox/vbox_windows.h"

namespace kelvane {
namespace {

// Qt 4 programs (VirtualBox up to 5.x) and Qt 5 and 6 programs (6.0 on) name their window
// classes differently.
constexpr std::wstring_view kQt4Class = L"QWidget";
constexpr std::wstring_view kQtClassStart = L"Qt";
constexpr std::wstring_view kQtClassEnd = L"QWindowIcon";

// The product name in titles changed with 7.1.
constexpr std::wstring_view kManagerTitles[] = {L"Oracle VM VirtualBox Manager",
                                                L"Oracle VirtualBox Manager"};
constexpr std::wstring_view kVmTitleEnds[] = {L"] - Oracle VM VirtualBox", L"] - Oracle VirtualBox"};

// VirtualBox.exe shows the Manager (and, before 6.0, the VMs); VirtualBoxVM.exe the VMs.
constexpr std::wstring_view kProcessNames[] = {L"virtualbox.exe", L"virtualboxvm.exe"};

// The ending may stand anywhere from `from` on, not only at the title's end, so text after the
// product name still matches.
bool ContainsVmTitleEnd(std::wstring_view title, std::size_t from) {
  for (std::wstring_view end : kVmTitleEnds) {
    if (title.find(end, from) != std::wstring_view::npos) return true;
  }
  return false;
}

bool TitleFits(std::wstring_view title, VBoxWindowKind kind, std::wstring_view vm_name) {
  switch (kind) {
    case VBoxWindowKind::VirtualBox: return true;
    case VBoxWindowKind::Manager: return IsManagerTitle(title);
    case VBoxWindowKind::Vm: return IsVmTitle(title);
    case VBoxWindowKind::OwnVm: return IsOwnVmTitle(title, vm_name);
    // The service title must match exactly, with no prefix or suffix.
    case VBoxWindowKind::Service: return title == kServiceWindowName;
  }
  return false;
}

}  // namespace

bool IsVirtualBoxWindowClass(std::wstring_view class_name) {
  if (class_name == kQt4Class) return true;
  // Both parts must be whole and separate, so such a name has at least 13 characters, for example
  // "Qt5QWindowIcon".
  return class_name.size() >= kQtClassStart.size() + kQtClassEnd.size() &&
         class_name.starts_with(kQtClassStart) && class_name.ends_with(kQtClassEnd);
}

bool IsVirtualBoxProcessName(std::wstring_view name) {
  for (std::wstring_view known : kProcessNames) {
    if (name == known) return true;
  }
  return false;
}

bool IsManagerTitle(std::wstring_view title) {
  for (std::wstring_view known : kManagerTitles) {
    if (title == known) return true;
  }
  return false;
}

bool IsVmTitle(std::wstring_view title) { return ContainsVmTitleEnd(title, 0); }

bool IsOwnVmTitle(std::wstring_view title, std::wstring_view vm_name) {
  // With vm_name "Win", prefix is 5. "Win [Running] - Oracle VM VirtualBox" passes, but "Windows
  // [Running] - ..." fails, because its characters 3 and 4 are "do", not " [". An empty vm_name
  // needs the title to start with " [".
  const std::size_t prefix = vm_name.size() + 2;
  return title.size() >= prefix && title.substr(0, vm_name.size()) == vm_name &&
         title.substr(vm_name.size(), 2) == L" [" && ContainsVmTitleEnd(title, 1);
}

bool IsWindowOfKind(const TopLevelWindows& windows, const TProcessInfo& item, VBoxWindowKind kind,
                    std::wstring_view vm_name) {
  // The service's window is hidden, so its class, title and process name are tested, never
  // visibility.
  if (kind == VBoxWindowKind::Service) {
    return item.class_name == kServiceWindowName && item.window_text == kServiceWindowName &&
           GetWindowProcessName(windows, item.handle) == kServiceProcessName;
  }
  // The text tests run first, so the live handle queries and the process lookup happen only for
  // windows whose class and title already fit.
  return IsVirtualBoxWindowClass(item.class_name) && TitleFits(item.window_text, kind, vm_name) &&
         windows.IsVisible(item.handle) &&
         IsVirtualBoxProcessName(GetWindowProcessName(windows, item.handle));
}

std::optional<TProcessInfo> FindWindowOfKind(const TopLevelWindows& windows, const WindowList& list,
                                             VBoxWindowKind kind, std::wstring_view vm_name) {
  for (const TProcessInfo& item : list.items()) {
    if (IsWindowOfKind(windows, item, kind, vm_name)) return item;
  }
  return std::nullopt;
}

bool StillThere(const TopLevelWindows& windows, WindowHandle window, VBoxWindowKind kind) {
  if (!windows.Exists(window)) return false;
  const std::wstring title = windows.CurrentTitle(window);
  // Every kind but Manager is tested only as some VM title, since no VM name is given here.
  const bool title_fits = kind == VBoxWindowKind::Manager ? IsManagerTitle(title) : IsVmTitle(title);
  return title_fits && IsVirtualBoxWindowClass(windows.CurrentClass(window));
}

bool ServiceWindowStillThere(const TopLevelWindows& windows, WindowHandle window) {
  return windows.Exists(window) && windows.CurrentTitle(window) == kServiceWindowName &&
         windows.CurrentClass(window) == kServiceWindowName;
}

}  // namespace kelvane
