#include "ui/dialog_entry_points.h"

namespace kelvane {

void OpenAddDialog(MainForm&) {}
void OpenEditDialog(MainForm&, int) {}
void OpenOptionsDialog(MainForm&) {}
void RefreshDrivePresence(MainForm&) {}

}  // namespace kelvane
