#pragma once
// How a VirtualBox entry names its VM (by registered name, by settings-file path, or by a
// VirtualBox.exe command line), the entry editor's checks of that reference, and its
// resolution at Start into the settings file, name and UUID.
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_handle.h"
#include "store/vm_entry.h"
#include "vbox/global_settings.h"

namespace kelvane {

class Language;
class MessageBoxes;

// The text between `--startvm "` and the next double quote, trimmed; empty when there is none.
std::wstring ParseStartVmTarget(std::wstring_view text);

// The 36-character UUID form without braces (8-4-4-4-12 hexadecimal digits).
bool IsGuidText(std::wstring_view text);

// The editor's controls that name the VM.
struct VmReferenceFields {
  VMType type = VMType::VirtualBox;
  LoadMode mode = LoadMode::VMName;
  std::wstring vm_path;     // the VM path field
  std::wstring exe_params;  // the exe-parameters field
  int vm_name_item = 0;     // selected item of the VM name list; item 0 is "None"
  int vm_name_items = 1;    // items in that list; item i shows registered VM i - 1
};

// The control the editor focuses after a failed check.
enum class VmReferenceFocus { None, VmPath, ExeParams, VmName };

// The editor's OK check of the VM reference (VirtualBox entries only): None when it passes,
// otherwise the warning was shown (owned by `owner`) and the control to focus is named.
VmReferenceFocus CheckVmReference(const VmReferenceFields& fields, const VBoxRegistry& registry,
                                  MessageBoxes& boxes, const Language& language,
                                  WindowHandle owner);

// Sets the stored entry's VMName, VMID and PathToVM from the editor's controls (after the
// check passed). `listed` is the editor's registered-VM list behind the VM name list.
void FillVmReference(const VmReferenceFields& fields, const std::vector<VMID>& listed,
                     VMentry& entry, const VBoxRegistry& registry);

// The VM a Start works on: its settings file and its UUID (without braces).
struct ResolvedVm {
  std::wstring settings_path;
  std::wstring id;
  friend bool operator==(const ResolvedVm&, const ResolvedVm&) = default;
};

// The VM as the entry names it now (PathToVM, VMID), without a lookup: for an entry that names
// its settings file itself, as vbox-edit's does.
ResolvedVm VmNamedBy(const VMentry& entry);

struct VmResolution {
  bool ok = false;
  std::wstring reason;  // the failure's text for the CantAddDrives question
  ResolvedVm vm;        // the registered VM, on success
};

// The start-time lookup: on success `vm` is the registered VM, and the entry's PathToVM, VMName
// and VMID (in memory) name it too.
VmResolution ResolveEntryVM(VMentry& entry, const VBoxRegistry& registry, const Language& language);

// The initial folder of the editor's "browse for VM" dialog: the folder of the file picked
// earlier in this editor, else the current initial folder, else the default machine folder
// when it exists.
std::wstring BrowseInitialFolder(const std::wstring& previous_pick,
                                 const std::wstring& initial_folder, const VBoxRegistry& registry);

}  // namespace kelvane
