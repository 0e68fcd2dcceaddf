#pragma once
// How a hypervisor is started, for both entry types: its window state and priority from the
// entry, a console of its own, and the working folder.
#include <string>

#include "platform/processes.h"
#include "store/vm_entry.h"
#include "text/paths.h"

namespace kelvane {

// The show command for Run: Hidden for QEMU; VirtualBox's full screen is asked for on its
// command line, so its window starts normal. A value outside the table shows normally.
ShowCommand ShowCommandFor(RunMode run, VMType type);

// The priority class for Priority; a value outside the table is Normal.
PriorityClass PriorityClassFor(ProcessPriority priority);

// The request for starting an entry's hypervisor with `command_line` in `working_folder`
// (empty: the program's current folder). QEMU inherits the program's handles, VirtualBox not.
ProcessRequest HypervisorProcessRequest(const VMentry& entry, std::wstring command_line,
                                        std::wstring working_folder);

// The folder part of an executable's path, up to and including the last "\"; empty when the
// path has none.
inline std::wstring WorkingFolderOf(const std::wstring& path) { return FolderWithSeparatorOf(path, kBackslash); }

}  // namespace kelvane
