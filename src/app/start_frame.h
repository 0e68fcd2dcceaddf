#pragma once
// Start: hides the main window, prepares the entry's drives and runs its hypervisor. Every way
// of starting (Enter, double-click, the Start button) calls this with the selected row.
#include "app/program_data.h"

namespace kelvane {

// Starts entry `row` of the list. The Start roads are not built yet: it returns at once.
inline void StartSelectedEntry(ProgramData& data, int row) {
  static_cast<void>(data);
  static_cast<void>(row);
}

}  // namespace kelvane
