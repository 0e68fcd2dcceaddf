#pragma once
// The main window's actions that open a dialog: Add and Edit run the entry editor
// (RunEntryEditor, entry_editor_run.cpp), Options the options dialog (RunOptionsDialog,
// options_form.cpp). Each returns when its dialog is closed, with what OK chose applied.
namespace kelvane {

class MainForm;

// Add: the entry editor in Add mode; `dropped_drive_number` (-1: none) is a drive dropped on
// the main window, chosen as the first drive.
void OpenAddDialog(MainForm& form, int dropped_drive_number = -1);
// Edit: the entry editor for row `row`.
void OpenEditDialog(MainForm& form, int row);
// Options: the options dialog.
void OpenOptionsDialog(MainForm& form);

}  // namespace kelvane
