#pragma once
#include "qemu/start_frame.h"

namespace kelvane {

// The VirtualBox entry's part of Start: its one-time information dialog, the VM lookup, the
// drives, the settings change and the VM run. Not built yet: it returns at once.
void RunVirtualBoxSequence(StartContext& start);

}  // namespace kelvane
