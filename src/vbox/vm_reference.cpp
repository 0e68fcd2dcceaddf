/*
 * Turns an entry's reference to its VM into a settings-file path, name and UUID, both in the
 * editor (CheckVmReference, then FillVmReference) and at Start (ResolveEntryVM). The editor side
 * matches against the registered-VM list by name or UUID; the Start side walks the registry
 * children and matches their uuid or src. An exe-parameters target is tried in the same order
 * everywhere: an existing file, then a bare name inside the default machine folder, then a GUID.
 */
#include "vbox/vm_reference.h"

#include <algorithm>
#include <optional>

#include "lang/messages.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "text/paths.h"
#include "text/trim.h"

namespace kelvane {
namespace {

// The target begins right after this opening quotation mark; only the first occurrence in the text
// is used.
constexpr std::wstring_view kStartVm = L"--startvm \"";

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

// The VM's settings file inside the default machine folder `d`, when the target `s` names one
// there: "XP.vbox" as d\XP\XP.vbox, "XP" as d\XP\XP.vbox.
std::optional<std::wstring> InDefaultFolder(const std::wstring& s, const std::wstring& d,
                                            const FileSystem& files) {
  // Only a bare name qualifies: "C:\VMs\XP.vbox" has the file name "XP.vbox", which differs from
  // the whole text, so no candidate is built.
  if (FileNameOf(s, kBackslashOrColon) != s) return std::nullopt;
  const std::wstring candidate = ExtensionOf(s, kBackslashOrColon).empty()
                                    ? JoinPath(d, s, s + L".vbox")
                                    : JoinPath(d, StemOf(s, kBackslashOrColon), s);
  if (!files.FileExists(candidate)) return std::nullopt;
  return candidate;
}

// The first element of that name (the list is often a fresh copy: the element is returned by value).
std::optional<VMID> FindByName(const std::vector<VMID>& list, const std::wstring& name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const VMID& v) { return v.name == name; });
  return it == list.end() ? std::nullopt : std::optional<VMID>(*it);
}

std::optional<VMID> FindByUuid(const std::vector<VMID>& list, const std::wstring& uuid, const Locale& locale) {
  // The stored uuid is converted from the code page first; the comparison is exact, so a target in
  // another letter case is not found.
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const VMID& v) { return locale.FromCodePage(v.uuid) == uuid; });
  return it == list.end() ? std::nullopt : std::optional<VMID>(*it);
}

// The exe-parameters target when it names a VM the editor accepts; empty otherwise.
std::wstring AcceptedExeTarget(const std::wstring& exe_params, const VBoxRegistry& registry) {
  // An existing file is accepted only when a VM of its stem name is registered, and is then not
  // tried as a default-folder name or GUID.
  std::wstring s = ParseStartVmTarget(exe_params);
  if (!s.empty() && registry.files.FileExists(s)) {
    return FindByName(LoadRegisteredVMs(registry), StemOf(s, kBackslashOrColon)) ? s : std::wstring();
  }
  const std::wstring d = ReadDefaultMachineFolder(registry);
  // A default-folder name is accepted without a registration check; FillVmReference clears the
  // reference when no VM of that name is registered.
  if (InDefaultFolder(s, d, registry.files)) return s;
  if (IsGuidText(s) && FindByUuid(LoadRegisteredVMs(registry), s, registry.locale)) return s;
  return {};
}

VmReferenceFocus Warn(MessageBoxes& boxes, const Language& language, WindowHandle owner, Msg message,
                      VmReferenceFocus focus) {
  Tell(boxes, language, message, {}, owner);
  return focus;
}

void TakeFrom(const VMID& vm, VMentry& entry, const Locale& locale) {
  entry.VMName = vm.name;
  entry.VMID = locale.FromCodePage(vm.uuid);
}

// The default machine folder's path for a VM name, when that folder exists.
std::wstring DefaultPathFor(const std::wstring& d, const std::wstring& name, const FileSystem& files) {
  // Only the folder is checked: the .vbox path is built whether or not that file exists.
  return files.DirectoryExists(d) ? JoinPath(d, name, name + L".vbox") : std::wstring();
}

VmResolution Fail(const Language& language, Msg reason) {
  return {false, MessageText(language, reason), {}};
}

// Each child's uuid loses its first and last character before the exact comparison with VMID, so
// "{abc}" compares as "abc"; a uuid under 3 characters is skipped. A matching child whose src is
// under 9 characters ends the lookup as a failure instead of being skipped.
VmResolution LookUpByUuid(VMentry& entry, const VBoxRegistry& registry, const Language& language) {
  const auto children = ReadRegistryChildren(registry);
  if (!children) return Fail(language, Msg::ErrorRetrievingPath);
  for (const RegistryChild& child : *children) {
    if (!child.uuid || child.uuid->size() < 3) continue;
    if (child.uuid->substr(1, child.uuid->size() - 2) != entry.VMID) continue;
    if (!child.src) continue;
    if (child.src->size() < 9) return Fail(language, Msg::ErrorRetrievingPath);
    entry.PathToVM = *child.src;
    std::replace(entry.PathToVM.begin(), entry.PathToVM.end(), L'/', L'\\');
    entry.VMName = StemOf(entry.PathToVM, kBackslashOrColon);
    return {true, {}, {entry.PathToVM, entry.VMID}};
  }
  return Fail(language, Msg::CouldNotFindVM);
}

// VMName is set from the path's stem before the lookup, so it stays set on failure. The src is
// matched ignoring case; a uuid under 2 characters still counts as found, with an empty VMID.
VmResolution LookUpByPath(VMentry& entry, const VBoxRegistry& registry, const Language& language) {
  entry.VMName = StemOf(entry.PathToVM, kBackslashOrColon);
  const auto children = ReadRegistryChildren(registry);
  if (!children) return Fail(language, Msg::ErrorRetrievingPath);
  for (const RegistryChild& child : *children) {
    if (!child.src || child.src->size() < 3) continue;
    if (!registry.locale.SameTextIgnoringCase(*child.src, entry.PathToVM)) continue;
    if (!child.uuid) continue;
    const std::wstring& u = *child.uuid;
    entry.VMID = u.size() >= 2 ? u.substr(1, u.size() - 2) : std::wstring();
    return {true, {}, {entry.PathToVM, entry.VMID}};
  }
  return Fail(language, Msg::CouldNotFindVM);
}

}  // namespace

// Example: `VirtualBox.exe --startvm " XP " --type gui` gives "XP"; without a closing quote the
// result is empty.
std::wstring ParseStartVmTarget(std::wstring_view text) {
  const std::size_t p = text.find(kStartVm);
  if (p == std::wstring_view::npos) return {};
  const std::size_t start = p + kStartVm.size();
  // Nothing, or a single character, after the opening quotation mark gives no target.
  if (start + 1 >= text.size()) return {};
  const std::size_t q = text.find(L'"', start);
  if (q == std::wstring_view::npos) return {};
  return std::wstring(TrimBlanks(text.substr(start, q - start)));
}

// Dashes must stand at positions 8, 13, 18 and 23, and every other character must be a hex digit
// of either case; braces are not accepted.
bool IsGuidText(std::wstring_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != L'-' : !IsHexDigit(text[i])) return false;
  }
  return true;
}

VmReferenceFocus CheckVmReference(const VmReferenceFields& fields, const VBoxRegistry& registry,
                                  MessageBoxes& boxes, const Language& language,
                                  WindowHandle owner) {
  // Only VirtualBox entries are checked; each mode checks its own field only, and the default
  // branch covers the VM name list.
  if (fields.type != VMType::VirtualBox) return VmReferenceFocus::None;
  switch (fields.mode) {
    case LoadMode::PathToVM: {
      const std::wstring p(TrimBlanks(fields.vm_path));
      if (p.empty()) return Warn(boxes, language, owner, Msg::SetVMPath, VmReferenceFocus::VmPath);
      // The path passes when its stem names a registered VM, and the file itself is not checked:
      // "D:\x\XP.vbox" passes while a VM named "XP" is registered.
      if (!FindByName(LoadRegisteredVMs(registry), StemOf(p, kBackslashOrColon))) {
        return Warn(boxes, language, owner, Msg::VMNotFound, VmReferenceFocus::VmPath);
      }
      return VmReferenceFocus::None;
    }
    case LoadMode::ExeParameters: {
      const std::wstring e(TrimBlanks(fields.exe_params));
      if (e.empty()) return Warn(boxes, language, owner, Msg::SetExeParam, VmReferenceFocus::ExeParams);
      if (AcceptedExeTarget(e, registry).empty()) {
        return Warn(boxes, language, owner, Msg::SetExeParamCor, VmReferenceFocus::ExeParams);
      }
      return VmReferenceFocus::None;
    }
    default:
      // Fewer than 2 items means the list holds only "None", so the warning says that no VMs exist
      // rather than that none is chosen.
      if (fields.vm_name_item == 0) {
        return Warn(boxes, language, owner, fields.vm_name_items < 2 ? Msg::NoVMsFound : Msg::SetVMName,
                    VmReferenceFocus::VmName);
      }
      return VmReferenceFocus::None;
  }
}

void FillVmReference(const VmReferenceFields& fields, const std::vector<VMID>& listed,
                     VMentry& entry, const VBoxRegistry& registry) {
  // Mode and trimmed exe-parameters are always stored; the other fields change only where a branch
  // sets them, so an unmatched path keeps the entry's earlier VMID.
  entry.ModeToLoadVM = fields.mode;
  entry.ExeParams = TrimBlanks(fields.exe_params);
  const Locale& locale = registry.locale;
  switch (fields.mode) {
    case LoadMode::PathToVM: {
      entry.PathToVM = TrimBlanks(fields.vm_path);
      entry.VMName = StemOf(entry.PathToVM, kBackslashOrColon);
      if (const std::optional<VMID> vm = FindByName(LoadRegisteredVMs(registry), entry.VMName)) {
        entry.VMID = locale.FromCodePage(vm->uuid);
      }
      return;
    }
    case LoadMode::ExeParameters: {
      const std::wstring s = ParseStartVmTarget(entry.ExeParams);
      // An existing file that is not registered under its stem leaves the name, UUID and path as
      // they were.
      if (!s.empty() && registry.files.FileExists(s)) {
        if (const std::optional<VMID> vm = FindByName(LoadRegisteredVMs(registry), StemOf(s, kBackslashOrColon))) {
          TakeFrom(*vm, entry, locale);
          entry.PathToVM = s;
        }
        return;
      }
      const std::wstring d = ReadDefaultMachineFolder(registry);
      // The path found here is kept only when a VM of that name is registered; otherwise name,
      // UUID and path are all cleared.
      if (const auto path = InDefaultFolder(s, d, registry.files)) {
        entry.PathToVM = *path;
        if (const std::optional<VMID> vm = FindByName(LoadRegisteredVMs(registry), StemOf(s, kBackslashOrColon))) {
          TakeFrom(*vm, entry, locale);
        } else {
          entry.VMName.clear();
          entry.VMID.clear();
          entry.PathToVM.clear();
        }
        return;
      }
      // A GUID target gets its path from the default machine folder and the VM's name, and an
      // empty path when that folder is missing.
      if (IsGuidText(s)) {
        if (const std::optional<VMID> vm = FindByUuid(LoadRegisteredVMs(registry), s, locale)) {
          TakeFrom(*vm, entry, locale);
          entry.PathToVM = DefaultPathFor(d, entry.VMName, registry.files);
        }
      }
      return;
    }
    default: {
      // Item i of the name list stands for listed[i - 1]; item 0, and any item beyond the list,
      // leaves the entry as it was.
      const int k = fields.vm_name_item - 1;
      if (k < 0 || k >= static_cast<int>(listed.size())) return;
      TakeFrom(listed[static_cast<std::size_t>(k)], entry, locale);
      entry.PathToVM = DefaultPathFor(ReadDefaultMachineFolder(registry), entry.VMName, registry.files);
      return;
    }
  }
}

ResolvedVm VmNamedBy(const VMentry& entry) { return {entry.PathToVM, entry.VMID}; }

VmResolution ResolveEntryVM(VMentry& entry, const VBoxRegistry& registry, const Language& language) {
  // Modes other than exe-parameters rely on the stored VMID alone; the lookup rewrites PathToVM
  // and VMName from the registry.
  if (entry.ModeToLoadVM != LoadMode::ExeParameters) return LookUpByUuid(entry, registry, language);
  const std::wstring s = ParseStartVmTarget(entry.ExeParams);
  // Path and UUID are cleared first, so no earlier value survives; each form below fills the one
  // it names, and the lookup finds the other.
  entry.PathToVM.clear();
  entry.VMID.clear();
  if (s.empty()) return Fail(language, Msg::ErrorRetrievingPathID);
  if (registry.files.FileExists(s)) {
    entry.PathToVM = s;
  } else if (const auto path = InDefaultFolder(s, ReadDefaultMachineFolder(registry), registry.files)) {
    entry.PathToVM = *path;
  } else if (IsGuidText(s)) {
    entry.VMID = s;
    return LookUpByUuid(entry, registry, language);
  } else {
    return Fail(language, Msg::ErrorRetrievingPathID);
  }
  return LookUpByPath(entry, registry, language);
}

std::wstring BrowseInitialFolder(const std::wstring& previous_pick,
                                 const std::wstring& initial_folder, const VBoxRegistry& registry) {
  if (!previous_pick.empty()) return FolderWithSeparatorOf(previous_pick, kBackslashOrColon);
  if (!initial_folder.empty()) return initial_folder;
  const std::wstring d = ReadDefaultMachineFolder(registry);
  // Reaching this point means initial_folder is empty, so an unusable default folder gives an
  // empty result.
  return !d.empty() && registry.files.DirectoryExists(d) ? d : initial_folder;
}

}  // namespace kelvane
