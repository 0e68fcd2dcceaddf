#pragma once
// The two walks over a VM settings document: taking out what earlier starts left (descriptor
// registrations and their attachments), and registering and attaching the new descriptors on
// free controller positions. Both build the VBoxManage jobs that do the same through VirtualBox.
#include <array>
#include <string>
#include <vector>

#include "store/vm_entry.h"
#include "vbox/descriptors.h"
#include "vbox/settings_document.h"
#include "vbox/vboxmanage_job.h"

namespace kelvane {

class Language;

// Whether the first drive's position may keep the VM from booting from it.
enum class BootOrder { Undecided, Suppressed, Warn };

struct FirstPassResult {
  bool ok = false;
  bool saved_state = false;  // Machine has stateFile: nothing was looked at further
  std::wstring reason;       // when not ok
  std::vector<RemovedDescriptor> removed;
  std::vector<std::wstring> registered_uuids;  // the hard disks that stay, without braces
  std::vector<VBoxManageJob> jobs;             // detach jobs, then closemedium jobs
  BootOrder boot_order = BootOrder::Undecided;
};

// Checks the document and removes every descriptor registration and its attachments.
FirstPassResult RemoveEarlierDescriptors(SettingsDocument& document, const VMentry& entry,
                                         const Language& language);

// After a removal that leaves the media lists empty: takes out a HardDisks that holds nothing
// now (unless the file writes its empty lists) and a MediaRegistry left with nothing.
void RemoveEmptiedMediaLists(SettingsDocument& document);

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
