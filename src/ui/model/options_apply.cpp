/*
 * Stores the values the options dialog returned in the settings and makes the main window follow
 * them through OptionsApplyPort, saving the configuration last. The costly or visible steps run
 * only when their setting changed: rebuilding or stripping the second drives, recomputing
 * presence, switching the Esc shortcut and reloading the language. The list font and the
 * VirtualBox version probe are applied every time. Each port call comes after the settings it
 * reads are stored, so the window sees the new values.
 */
#include "ui/model/options_apply.h"

#include <algorithm>

#include "text/trim.h"

namespace kelvane {

void ApplyOptions(const OptionsValues& chosen, const std::vector<LanguageChoice>& languages,
                  const std::optional<std::wstring>& display_text, OptionsData data, OptionsApplyPort& window) {
  Settings& s = data.settings;
  s.LockTheVolumes = chosen.lock_volumes;

  // Turned on, the index is rebuilt over the entries before the column appears. Turned off, every
  // entry loses its second drive and the entries are saved before the index drops its pairs and
  // the column is hidden.
  if (chosen.second_drive != s.ShowSecondDriveOption) {
    s.ShowSecondDriveOption = chosen.second_drive;
    if (chosen.second_drive) {
      data.index.Build(data.entries, true);
      window.ShowSecondDrive(true);
    } else {
      for (VMentry& e : data.entries) {
        e.SecondDriveName.clear();
        e.SecondDrivePresent = false;
      }
      window.SaveEntries();
      data.index.RemoveSecondDrivePairs();
      window.ShowSecondDrive(false);
    }
  }

  // ParseWaitTime gives -1 for text that is not a number, which falls back to the default; any
  // other value is clamped to 0..kMaxWaitTimeToFlush. For example " 250 " stores 250.
  const int wait = ParseWaitTime(chosen.wait_time);
  s.WaitTimeToFlush = wait < 0 ? kDefaultWaitTimeToFlush : std::clamp(wait, 0, kMaxWaitTimeToFlush);
  s.BackupOldEntries = chosen.backup;
  s.DontWarn = chosen.dont_warn;
  s.DefaultVMType = chosen.default_type;

  if (chosen.only_usb != s.ListOnlyUSBDrives) {
    s.ListOnlyUSBDrives = chosen.only_usb;
    window.RefreshDrivePresence();
  }

  s.AutomaticFont = chosen.automatic_font;
  const ListFontChoice& f = chosen.font;
  s.FontName = f.name;
  s.FontSize = f.size;
  s.FontBold = f.bold;
  s.FontItalic = f.italic;
  s.FontUnderline = f.underline;
  s.FontStrikeOut = f.strike_out;
  s.FontColor = f.colour;
  s.FontScript = f.script;
  window.ApplyListFont();

  // The old setting is compared before the next line overwrites it; in the other order the
  // shortcut would never change.
  if (chosen.escape_closes != s.EscapeKeyClosesMain) window.SetEscapeShortcut(chosen.escape_closes);
  s.EscapeKeyClosesMain = chosen.escape_closes;

  // An index outside the list, such as -1 for no selection, leaves the language as it was.
  if (chosen.language >= 0 && chosen.language < static_cast<int>(languages.size())) {
    const LanguageChoice& choice = languages[static_cast<std::size_t>(chosen.language)];
    // A reload also happens when the identifier is unchanged but the document in use shows a text
    // other than the chosen item's.
    if (choice.identifier != s.CurrLanguageFile || display_text != choice.display_text) {
      s.CurrLanguageFile = choice.identifier;
      window.LoadLanguage();
    }
  }

  s.VirtualBoxPath = std::wstring(TrimBlanks(chosen.virtualbox_path));
  // Runs after VirtualBoxPath is stored with its blanks trimmed, because the probe reads that
  // setting.
  window.ProbeVirtualBoxVersion();
  s.MethodToUpdateTheVM = chosen.method;
  s.ShowCPUVirtualizationOption = chosen.cpu_virtualization;
  s.RemoveDriveAfterClosing = chosen.remove_drive;
  s.QemuPath = std::wstring(TrimBlanks(chosen.qemu_path));
  s.QemuDefaultParameters = std::wstring(TrimBlanks(chosen.default_parameters));
  // Last, so the saved configuration holds every value stored above.
  window.SaveConfiguration();
}

}  // namespace kelvane
