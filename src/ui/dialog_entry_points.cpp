#include "ui/dialog_entry_points.h"

#include "ui/main_form.h"
#include "ui/options_form.h"

namespace kelvane {

void OpenAddDialog(MainForm&) {}
void OpenEditDialog(MainForm&, int) {}
void OpenOptionsDialog(MainForm& form) { RunOptionsDialog(form); }

}  // namespace kelvane
