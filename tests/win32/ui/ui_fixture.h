#pragma once
// A main window in process over the real Win32 services, with its data files in a fresh
// temporary folder and an entries fixture of ten rows.
#include <windows.h>

#include <string>

#include "app/program_data.h"
#include "platform/win32/administrator_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/fonts_win32.h"
#include "platform/win32/instance_mapping_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/top_level_windows_win32.h"
#include "ui/main_form.h"
#include "ui/message_box_centring.h"

namespace kelvane::testing_ui {

// Ten entries: both types, drives present, absent and none.
EntryList TenEntries();

struct UiProgram {
  win32::Win32Environment environment;
  win32::Win32FileSystem files;
  win32::Win32Desktop desktop;
  win32::Win32InstanceMapping mapping;
  win32::Win32AdministratorCheck administrator;
  win32::Win32TopLevelWindows windows;
  win32::Win32MessageBoxes system_boxes;
  CentringMessageBoxes boxes{system_boxes};
  StartupServices services{environment, files, desktop, mapping, administrator, windows, boxes};
  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32Fonts fonts;
  win32::Win32ProgramResources resources;
  win32::Win32DiskService disks;
  StartupState state;
  std::wstring folder;
  ProgramData data{{files, boxes, error_texts, locale, fonts, resources, disks}, state};
  MainForm form{::GetModuleHandleW(nullptr), services, data, boxes};

  // Writes `entries` as the entries file, creates and shows the window.
  explicit UiProgram(const EntryList& entries);
  ~UiProgram();

  HWND main() const { return form.window(); }
  HWND list() const { return form.list(); }
  // The entries as the entries file now holds them.
  EntryList SavedEntries();
};

}  // namespace kelvane::testing_ui
