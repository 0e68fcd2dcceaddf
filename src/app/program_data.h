#pragma once
// The user's data as the main window holds it for the whole run: settings, header items,
// entries and their drive-name index, and the language document; with the loads and saves that
// start-up and exit perform.
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup_state.h"
#include "lang/language.h"
#include "platform/disk.h"
#include "platform/window_handle.h"
#include "store/configuration_file.h"
#include "store/drive_name_index.h"
#include "store/entries_file.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

class Fonts;
class ProgramResources;

// The services the data reaches the system through.
struct ProgramDataServices {
  FileSystem& files;
  MessageBoxes& boxes;
  const ErrorTexts& error_texts;
  const Locale& locale;
  const Fonts& fonts;
  const ProgramResources& resources;
  DiskService& disks;
};

class ProgramData {
 public:
  ProgramData(const ProgramDataServices& services, const StartupState& state);

  // Start-up defaults before the configuration is read: the found executables, the centred
  // bounds and the list's design font.
  void SetStartupDefaults(const StartupState& state, const std::string& list_font_name,
                          int number_column_width);
  // Reads the configuration file when it exists; true when it yielded at least one line.
  bool LoadConfiguration(const Rect& work_area, const std::string& list_font_name, WindowHandle owner);
  // Loads the configured language; false when the built-in document is unusable.
  bool LoadLanguage(WindowHandle owner);
  // Reads the entries file when it exists, builds the drive-name index, clamps the selection and
  // marks the present drives.
  void LoadEntries(WindowHandle owner);
  void SaveEntries(WindowHandle owner);
  void SaveConfiguration(const MainWindowState& window, WindowHandle owner);
  // After an aborted start: neither file is written for the rest of the run (the entries may
  // not even have been read).
  void DisableSaving() { saving_enabled_ = false; }

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  std::vector<HeaderItem>& headers() { return headers_; }
  EntryList& entries() { return entries_; }
  const EntryList& entries() const { return entries_; }
  DriveNameIndex& index() { return index_; }
  const Language& language() const { return language_; }
  Language& language() { return language_; }
  std::uint32_t& last_system_error() { return last_system_error_; }
  DiskService& disks() { return s_.disks; }
  FileSystem& files() { return s_.files; }
  const ErrorTexts& error_texts() const { return s_.error_texts; }
  const Locale& locale() const { return s_.locale; }
  // Where language documents come from: the languages folder and the program's resources.
  LanguageSources language_sources() const { return {s_.files, s_.resources, state_.languages_folder}; }
  const SystemDisks& system_disks() const { return state_.system_disks; }
  // The entries file's folder, without a final "\" (the UEFI variable stores live below it).
  std::wstring data_folder() const;
  // DeviceChangeNoted: a drive arrived or left while a Start kept the main window hidden.
  bool& device_change_noted() { return device_change_noted_; }

 private:
  StoreServices StoreAccess();

  ProgramDataServices s_;
  const StartupState& state_;
  Settings settings_;
  std::vector<HeaderItem> headers_;
  EntryList entries_;
  DriveNameIndex index_;
  Language language_;
  EntriesFile entries_file_;
  ConfigurationFile configuration_file_;
  std::uint32_t last_system_error_ = 0;
  bool saving_enabled_ = true;
  bool device_change_noted_ = false;
};

}  // namespace kelvane
