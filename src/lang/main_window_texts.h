#pragma once
// The main window's translated captions and the layout that depends on the button width,
// computed from the current language document. The window code applies the result.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lang/language.h"

namespace kelvane {

// What the main window is now.
struct MainWindowMetrics {
  int start_button_width = 75;   // current width of the Start button
  int start_button_margin = 11;  // current text margin of the Start button
  int client_width = 0;          // the window's client width
  int list_left = 0;             // left of the list
  int border = 0;                // client area's screen left minus the window's left
  bool show_second_drive_option = false;
  std::vector<int> column_tags;  // tags of the list's columns, left to right
};

// What the main window becomes.
struct MainWindowTexts {
  // New width and text margin for all six buttons; nothing when Start already has it.
  std::optional<int> button_width;
  std::optional<int> button_margin;
  // Captions of Start, Add, Edit, Delete, Options, Exit.
  std::array<std::wstring, 6> button_captions;
  // One per MainWindowMetrics::column_tags: the new caption, or nothing for a column that
  // keeps its own (the icon column, the number column "#", unknown tags).
  std::vector<std::optional<std::wstring>> column_captions;
  // Header menu items 1 to 4 (name, VM name, drive, second drive); item 0 "#" keeps its caption.
  std::array<std::wstring, 4> header_menu_captions;
  // List menu items Add, Edit, Delete, Move up, Move down, Refresh (the hidden twins that only
  // carry shortcuts keep theirs).
  std::array<std::wstring, 6> list_menu_captions;
  // New width of the list and new left of all six buttons.
  int list_width = 0;
  int buttons_left = 0;
  // The window then runs its resize handling when it is visible.
};

MainWindowTexts ComputeMainWindowTexts(const Language& language,
                                       const MainWindowMetrics& metrics);

}  // namespace kelvane
