#pragma once
// The main window's actions that open the dialogs and services of other parts of the program.
// Each is one function that the part which owns it fills; until then they do nothing.
namespace kelvane {

class MainForm;

// Add: the entry editor in Add mode; `dropped_drive_number` (-1: none) is a drive dropped on
// the main window, chosen as the first drive.
void OpenAddDialog(MainForm& form, int dropped_drive_number = -1);
// Edit: the entry editor for row `row`.
void OpenEditDialog(MainForm& form, int row);
// Options: the options dialog.
void OpenOptionsDialog(MainForm& form);
// Refresh: the drive presence marks recomputed.
void RefreshDrivePresence(MainForm& form);

}  // namespace kelvane
