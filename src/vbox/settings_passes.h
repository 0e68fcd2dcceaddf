#pragma once
// The two walks over a VM settings document: taking out what earlier starts left (descriptor
// registrations and their attachments), and registering and attaching the new descriptors on
// free controller positions. Both build the VBoxManage jobs that do the same through VirtualBox.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/vm_entry.h"
#include "vbox/descriptors.h"
#include "vbox/settings_document.h"
#include "vbox/vboxmanage_job.h"

namespace kelvane {

class Language;

// Whether the first drive's position may keep the VM from booting from it.
enum class BootOrder { Undecided, Suppressed, Warn };

// How a list that the drives go into stood in the file before they were put in.
struct ListBefore {
  enum class Form {
    Missing,   // not in the file
    EmptyTag,  // <X/>
    Text,      // <X>text</X>, the text only white space, perhaps none
  };
  Form form = Form::EmptyTag;
  std::string text;  // Text: what stood between the tags
  friend bool operator==(const ListBefore&, const ListBefore&) = default;
};

// What the removal after the VM cannot read in the file: the lists that held no element before
// the drives were added. Without it, a list the removal empties takes VirtualBox's own form.
struct ListsBefore {
  std::optional<ListBefore> media_registry;  // nullopt: it held elements, or it is not known
  std::optional<ListBefore> hard_disks;
  std::vector<std::pair<std::wstring, ListBefore>> controllers;  // empty ones, by name
  friend bool operator==(const ListsBefore&, const ListsBefore&) = default;
};

// Notes the lists of a document as loaded, before anything is taken out or added.
ListsBefore NoteListsBefore(const SettingsDocument& document);

struct FirstPassResult {
  bool ok = false;
  bool saved_state = false;  // Machine has stateFile: nothing was looked at further
  std::wstring reason;       // when not ok
  std::vector<RemovedDescriptor> removed;
  std::vector<std::wstring> registered_uuids;  // the hard disks that stay, without braces
  std::vector<VBoxManageJob> jobs;             // detach jobs, then closemedium jobs
  BootOrder boot_order = BootOrder::Undecided;
  std::vector<pugi::xml_node> emptied;  // HardDisks and controllers left holding only white space
};

// Checks the document and removes every descriptor registration and its attachments.
FirstPassResult RemoveEarlierDescriptors(SettingsDocument& document, const VMentry& entry,
                                         const Language& language);

// After the removal: gives the lists it emptied their form of before the drives were added,
// and takes out the media lists that came with the drives. Lists not known in `before` take
// VirtualBox's form: a HardDisks is taken out (unless the file writes its empty lists, as
// VirtualBox 4 does) and so is a MediaRegistry left with nothing.
void GiveBackEmptiedLists(SettingsDocument& document, const std::vector<pugi::xml_node>& emptied,
                          const ListsBefore& before);

// The VM's hardware-virtualization state as VirtualBox reads it: from Platform/x86/CPU when
// Machine has Platform, else from Hardware/CPU; a missing element or attribute means VirtualBox's
// default, on.
bool ReadHardwareVirtState(const SettingsDocument& document);

struct SecondPassResult {
  bool ok = false;
  std::wstring reason;  // when not ok
  std::vector<VBoxManageJob> attach_jobs;
};

// Registers the placed descriptors, attaches them on free positions, and, when `hardware_virt`
// has a value, sets the VM's hardware virtualization to it. Warns through `boot_order`;
// `path` names the file in messages.
SecondPassResult AttachDescriptors(SettingsDocument& document, const VMentry& entry,
                                   const std::wstring& path,
                                   const std::array<DescriptorSlot, 2>& slots,
                                   std::optional<bool> hardware_virt, BootOrder& boot_order,
                                   const Language& language);

}  // namespace kelvane
