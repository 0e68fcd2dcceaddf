#pragma once
// Putting an entry's drives into its VM before the launch, and taking them out after the VM
// has ended: descriptors written, registered and attached in the VM's settings file, which is
// either saved (the direct method) or changed through VBoxManage jobs.
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "store/vm_entry.h"
#include "vbox/descriptors.h"
#include "vbox/settings_passes.h"
#include "vbox/vbox_services.h"
#include "vbox/vboxmanage_job.h"
#include "vbox/vm_reference.h"

namespace kelvane {

struct ApplyRequest {
  VMentry& entry;  // FirstDriveName, EnableCPUVirtualization; LastUsedIDS changes
  ResolvedVm vm;   // the settings file that is changed, and the VM's id for the jobs
  DriveNumber first_drive;   // NoDrive when none
  DriveNumber second_drive;  // NoDrive when none
  VmUpdateMethod method;
  bool show_cpu_virtualization_option = false;
  bool show_second_drive_option = false;
};

enum class ApplyOutcome {
  Launch,  // start the VM (also after a notice, or when the user went on after a failure)
  Leave,   // the user answered No: the Start ends without launching
};

struct ApplyResult {
  ApplyOutcome outcome = ApplyOutcome::Launch;
  bool loaded = false;       // the settings file loaded (what the removal after the VM relies on)
  ListsBefore lists_before;  // when loaded: what the removal needs to give the file back as it was
  bool saved_state = false;  // the VM was in a saved state and starts unchanged
  bool failed = false;       // CantAddDrives was asked with `reason`
  std::wstring reason;
  bool boot_order_declined = false;  // No to the boot-order warning
  bool changed = false;  // the edited document differed from the file: saved, or jobs ran
  std::optional<VBoxManageJob> hardware_virt_job;  // VBoxManage method
  std::vector<VBoxManageJob> jobs;  // detach, closemedium and attach jobs, in order
};

ApplyResult ApplyDrivesToVm(const VBoxServices& services, VBoxManageJobs& runner,
                            const ApplyRequest& request);

// The CantAddDrives question with a reason (its line breaks at the end removed), also for a
// failure before the settings file was reached, such as the VM lookup: Yes launches the VM as
// it is.
ApplyOutcome AskCantAddDrives(const VBoxServices& services, const std::wstring& reason);

struct RemoveResult {
  bool ok = true;            // otherwise CantRemoveDrives was shown with `reason`
  std::wstring reason;
  bool saved_state = false;  // the VM was in a saved state: nothing was changed
  bool changed = false;      // the settings file was written, or jobs ran
  std::vector<VBoxManageJob> jobs;
  std::vector<RemovedDescriptor> removed;
};

struct RemovalOptions {
  // CantRemoveDrives and SavedStateClose are shown (else the result says what happened).
  bool tell = true;
  // The files of the descriptors taken out are deleted (else the caller sees to them).
  bool delete_descriptors = true;
};

// The removal from `vm` after the VM has ended. `loaded_at_start`: the settings file loaded
// when the drives were applied (otherwise nothing is taken out); `lists_before`: what that apply
// noted (empty when not known).
RemoveResult RemoveDrivesFromVm(const VBoxServices& services, VBoxManageJobs& runner,
                                const VMentry& entry, const ResolvedVm& vm, VmUpdateMethod method,
                                bool loaded_at_start, const ListsBefore& lists_before,
                                RemovalOptions options = {});

}  // namespace kelvane
