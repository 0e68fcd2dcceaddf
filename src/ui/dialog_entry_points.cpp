/*
 * Add runs the entry editor with no existing row and the dropped drive; Edit runs it with the row
 * as an index and -1 for no dropped drive.
 */
#include "ui/dialog_entry_points.h"

#include "ui/entry_editor_form.h"

namespace kelvane {

void OpenAddDialog(MainForm& form, int dropped_drive_number) {
  RunEntryEditor(form, std::nullopt, dropped_drive_number);
}
void OpenEditDialog(MainForm& form, int row) { RunEntryEditor(form, static_cast<std::size_t>(row), -1); }
void OpenOptionsDialog(MainForm&) {}
void RefreshDrivePresence(MainForm&) {}

}  // namespace kelvane
