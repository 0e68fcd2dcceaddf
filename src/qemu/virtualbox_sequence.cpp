/*
 * The VirtualBox road ignores its start context and returns at once.
 */
#include "qemu/virtualbox_sequence.h"

namespace kelvane {

void RunVirtualBoxSequence(StartContext& start) { static_cast<void>(start); }

}  // namespace kelvane
