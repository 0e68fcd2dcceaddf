#pragma once
// Applying the options dialog's values after OK: the settings, the entries and the main window,
// in the order the user's choices depend on each other, and the saves.
#include <optional>
#include <string>
#include <vector>

#include "lang/language_list.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"
#include "ui/model/options_model.h"

namespace kelvane {

// What applying the options asks of the main window. Each call comes after the settings it
// depends on are stored.
class OptionsApplyPort {
 public:
  virtual ~OptionsApplyPort() = default;
  // ShowSecondDriveOption was turned on or off: the drive columns' captions, the second-drive
  // column and its header menu item follow it. Turned off, the entries have lost their second
  // drives already.
  virtual void ShowSecondDrive(bool on) = 0;
  virtual void SaveEntries() = 0;
  // The Refresh command: the presence marks recomputed and shown.
  virtual void RefreshDrivePresence() = 0;
  // The list takes the automatic font or the Font settings, as AutomaticFont says.
  virtual void ApplyListFont() = 0;
  virtual void SetEscapeShortcut(bool on) = 0;
  // LoadLanguage for CurrLanguageFile, then the main window's texts.
  virtual void LoadLanguage() = 0;
  // The service-wait flags from the version of VirtualBoxPath.
  virtual void ProbeVirtualBoxVersion() = 0;
  virtual void SaveConfiguration() = 0;
};

struct OptionsData {
  Settings& settings;
  EntryList& entries;
  DriveNameIndex& index;
};

// Stores `chosen` (which passed CheckOptions) in the settings and tells the main window what
// changed: the second drives (entries saved when they lose theirs), the wait time, the drive
// filter (marks recomputed), the list font, the Esc key, the language (reloaded only when another
// one was chosen), the VirtualBox version flags; then the configuration is saved.
// `languages` is the list the dialog showed, `display_text` that of the document in use.
void ApplyOptions(const OptionsValues& chosen, const std::vector<LanguageChoice>& languages,
                  const std::optional<std::wstring>& display_text, OptionsData data, OptionsApplyPort& window);

}  // namespace kelvane
