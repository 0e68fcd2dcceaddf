#pragma once
// A main window in process over the real Win32 services, with its data files in a fresh
// temporary folder and an entries fixture of ten rows.
#include <windows.h>
#include <objbase.h>

#include <string>

#include "app/program_data.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_message_filter.h"
#include "gui_test_kit.h"
#include "platform/win32/file_system_win32.h"
#include "ui/main_form.h"
#include "ui/win32_services.h"

namespace kelvane::testing_ui {

// Ten entries: both types, drives present, absent and none.
EntryList TenEntries();

// The image of a list view's cell (row, column).
int ImageOf(HWND list, int row, int column);

// The system disk (C:) and a USB stick on drive 2 with its volume E:, for the editor's drive
// lists (Wine has no USB stick).
struct StickRoom {
  StickRoom();
  fakes::FakeDiskRoom room;
};
inline constexpr const wchar_t* kStickItem = L"Acme Flash, 14.9 GB,  [E]";

// The real file system, noting every file created for writing (a save's first step).
struct RecordedFiles : win32::Win32FileSystem {
  std::vector<std::wstring> created;
  using FileSystem::CreateForWriting;
  FileOpenResult CreateForWriting(const std::wstring& path, CreateOptions options) override {
    created.push_back(path);
    return Win32FileSystem::CreateForWriting(path, options);
  }
};

// The thread's COM apartment, as the program has one: screen readers get our windows'
// accessible objects through COM.
struct ComApartment {
  ComApartment() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { ::CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

struct UiProgram {
  ComApartment com;
  Win32Services os;
  RecordedFiles files;
  DiskService& disks = os.disks;  // Wine's drives, or a test's room of drives
  ProgramDataServices services{files, os.boxes, os.error_texts, os.locale, os.fonts, os.resources, disks};
  StartupState state;
  std::wstring folder;
  ProgramData data{services, state};
  // Which windows let drops through (Wine has no integrity levels to show it).
  fakes::FakeMessageFilter message_filter;
  MainForm form{::GetModuleHandleW(nullptr), os, data, os.boxes, &message_filter};
  // The keys go through the window's own translation, as in the program's message loop.
  testkit::MessageFilter keys{[this](MSG& msg) { return form.TranslateKeys(msg); }};

  // Writes `entries` as the entries file, creates and shows the window.
  explicit UiProgram(const EntryList& entries);
  // The same over the drives of `room` instead of Wine's.
  UiProgram(const EntryList& entries, DiskService& room);
  ~UiProgram();

  HWND main() const { return form.window(); }
  HWND list() const { return form.list(); }
  // The entries as the entries file now holds them.
  EntryList SavedEntries();
  // The shipped German translation put into the program's languages folder (removed with the
  // program), and with UseGerman also chosen and loaded.
  void PutGermanTranslation();
  void UseGerman();

 private:
  void Open(const EntryList& entries);
};

}  // namespace kelvane::testing_ui
