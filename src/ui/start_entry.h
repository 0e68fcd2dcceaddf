#pragma once
namespace kelvane {

class MainForm;

// Start of the list's row `row` (-1 when none is selected): the Start frame with the program's
// Windows services and the main window behind its port.
void StartSelectedEntry(MainForm& form, int row);

// The Starts an earlier run left unfinished, finished with the same services (at start-up).
void FinishStartsLeft(MainForm& form);

}  // namespace kelvane
