#pragma once
// The main window's actions that open the dialogs and services of other parts of the program.
// Each is one function that the part which owns it fills; until then they do nothing.
namespace kelvane {

class MainForm;

// Add: the entry editor in Add mode.
void OpenAddDialog(MainForm& form);
// Edit: the entry editor for row `row`.
void OpenEditDialog(MainForm& form, int row);
// Options: the options dialog.
void OpenOptionsDialog(MainForm& form);

}  // namespace kelvane
