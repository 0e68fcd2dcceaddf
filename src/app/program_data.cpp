/*
 * Holds the run's settings, header items, entries, drive-name index and language, and routes their
 * loading and saving through an entries-file object and a configuration-file object. Both file
 * objects are built from StoreAccess(), which passes them the shared services and language_;
 * because language_ is declared before them, it is already constructed when they are. The load
 * methods fill the members in place, and the two saves write only while saving_enabled_ is set.
 */
#include "app/program_data.h"

#include <algorithm>

#include "drives/drive_presence.h"
#include "drives/host_drives.h"
#include "text/paths.h"

namespace kelvane {

// headers_ starts from the defaults with 25 as the number column width; SetStartupDefaults
// replaces them with the caller's width.
ProgramData::ProgramData(const ProgramDataServices& services, const StartupState& state)
    : s_(services),
      state_(state),
      headers_(DefaultHeaderItems(25)),
      entries_file_(StoreAccess()),
      configuration_file_(StoreAccess(), services.fonts) {}

StoreServices ProgramData::StoreAccess() {
  return {s_.files, s_.boxes, s_.error_texts, s_.locale, language_};
}

void ProgramData::SetStartupDefaults(const StartupState& state, const std::string& list_font_name,
                                     int number_column_width) {
  settings_.VirtualBoxPath = state.virtualbox_path;
  settings_.QemuPath = state.qemu_path;
  settings_.Left = state.default_bounds.left;
  settings_.Top = state.default_bounds.top;
  settings_.Width = state.default_bounds.width;
  settings_.Height = state.default_bounds.height;
  settings_.FontName = list_font_name;
  headers_ = DefaultHeaderItems(number_column_width);
}

bool ProgramData::LoadConfiguration(const Rect& work_area, const std::string& list_font_name,
                                    WindowHandle owner) {
  // A missing file returns false without calling the reader, so the start-up defaults stay in
  // place.
  if (!s_.files.FileExists(state_.configuration_file)) return false;
  return configuration_file_.LoadConfiguration(state_.configuration_file, settings_, headers_,
                                               {work_area, list_font_name}, owner);
}

bool ProgramData::LoadLanguage(WindowHandle owner) {
  // Only a Fatal result counts as failure; every other result lets start-up go on.
  return language_.LoadLanguage(settings_.CurrLanguageFile, language_sources(), s_.boxes, owner) !=
         LoadLanguageResult::Fatal;
}

void ProgramData::LoadEntries(WindowHandle owner) {
  // Clearing first means a reload never appends to entries that were read earlier.
  entries_.clear();
  if (s_.files.FileExists(state_.entries_file)) entries_file_.LoadEntries(state_.entries_file, entries_, owner);
  if (entries_.empty()) {
    // -1 marks no selection when the file is missing or yields no entries.
    settings_.LastSelected = -1;
    return;
  }
  // The presence flags are reset so that MarkPresentDrives sets them afresh from the drives the
  // host has now.
  for (VMentry& e : entries_) {
    e.FirstDrivePresent = false;
    e.SecondDrivePresent = false;
  }
  index_.Build(entries_, settings_.ShowSecondDriveOption);
  // A saved selection past the end moves to the last row: LastSelected 7 with 3 entries becomes 2,
  // while smaller values are kept.
  settings_.LastSelected = std::min(settings_.LastSelected, static_cast<int>(entries_.size()) - 1);
  HostDrives host{s_.disks, state_.system_disks, last_system_error_};
  MarkPresentDrives(host, entries_, index_, settings_);
}

void ProgramData::SaveEntries(WindowHandle owner) {
  // Once DisableSaving has run, an aborted start cannot overwrite the entries file.
  if (!saving_enabled_) return;
  entries_file_.SaveEntries(state_.entries_file, entries_, settings_, state_.create_folder, owner);
}

void ProgramData::SaveConfiguration(const MainWindowState& window, WindowHandle owner) {
  if (!saving_enabled_) return;
  configuration_file_.SaveConfiguration(state_.configuration_file, settings_, headers_, window,
                                        state_.create_folder, owner);
}

std::wstring ProgramData::data_folder() const {
  return FolderOf(state_.entries_file, kBackslash);
}

}  // namespace kelvane
