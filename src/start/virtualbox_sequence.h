#pragma once
#include <optional>
#include <string>

#include "start/start_context.h"
#include "vbox/vm_settings_edit.h"

namespace kelvane {

// The VirtualBox entry's part of Start: its one-time information dialog, the VM lookup, the
// update method, VirtualBox's Manager, VM windows and service dealt with, the drives and their
// volumes, the settings change, the VM run, and the removal of the drives afterwards.
void RunVirtualBoxSequence(StartContext& start, VirtualBoxRoad& road);

// What the road does after its VM, for a Start that was interrupted before: the update method
// chosen as after a VM, VirtualBox's Manager and service dealt with, and the drives taken out
// of `vm` as `lists_before` says, without a box of its own and leaving the descriptor files to
// the caller. Nothing when the user stopped at a question about VirtualBox's programs.
std::optional<RemoveResult> RemoveDrivesAfterInterruptedStart(StartContext& start, VirtualBoxRoad& road,
                                                              const ResolvedVm& vm, const ListsBefore& lists_before);

// The command line that starts the entry's VM with `program` (VirtualBox.exe, or
// VirtualBoxVM.exe from 6.0 on): by VMID, by PathToVM, or with the exe parameters as stored;
// " --fullscreen" at the end for Run = Fullscreen. Values taken from VirtualBox's files are
// quoted so that they stay one argument.
std::wstring VirtualBoxCommandLine(const VMentry& entry, const std::wstring& program);

}  // namespace kelvane
