#pragma once
// A main window in process over the real Win32 services, with its data files in a fresh
// temporary folder and an entries fixture of ten rows.
#include <windows.h>

#include <string>

#include "app/program_data.h"
#include "ui/main_form.h"
#include "ui/win32_services.h"

namespace kelvane::testing_ui {

// Ten entries: both types, drives present, absent and none.
EntryList TenEntries();

struct UiProgram {
  Win32Services os;
  StartupState state;
  std::wstring folder;
  ProgramData data{os.data, state};
  MainForm form{::GetModuleHandleW(nullptr), os.startup, data, os.boxes};

  // Writes `entries` as the entries file, creates and shows the window.
  explicit UiProgram(const EntryList& entries);
  ~UiProgram();

  HWND main() const { return form.window(); }
  HWND list() const { return form.list(); }
  // The entries as the entries file now holds them.
  EntryList SavedEntries();
};

}  // namespace kelvane::testing_ui
