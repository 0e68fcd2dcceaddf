#pragma once
#include <string>
#include <string_view>

#include "platform/window_handle.h"
#include "store/settings.h"
#include "store/store_services.h"
#include "store/vm_entry.h"

namespace kelvane {

// The entries file (".vml"): UTF-16LE text with a leading U+FEFF, one "[Name]" header per
// entry followed by its "Key=Value" lines, CR LF after every line.
class EntriesFile {
 public:
  explicit EntriesFile(const StoreServices& services) : s_(services) {}

  // Appends the file's entries to `entries`. Problems are shown in message boxes owned by
  // `owner` (CantOpenToRead, CantRead); what was read before a read error is still used.
  void LoadEntries(const std::wstring& path, EntryList& entries, WindowHandle owner);

  // Writes the list unless its text equals the text last read or written. Uses the settings
  // BackupOldEntries, ShowSecondDriveOption, ShowCPUVirtualizationOption and DontWarn;
  // `create_folder` creates a missing folder with its parents first.
  SaveOutcome SaveEntries(const std::wstring& path, const EntryList& entries,
                          const Settings& settings, bool create_folder, WindowHandle owner);

  // The file's text as last read or written successfully.
  const std::wstring& last_text() const { return last_text_; }

 private:
  StoreServices s_;
  std::wstring last_text_;
};

// The entries of a file's text (the first character is skipped as the U+FEFF mark), appended
// to `entries`; QEMU entries' parameters are cleaned afterwards.
void ParseEntries(std::wstring_view text, EntryList& entries, const Locale& locale);

// The whole text SaveEntries writes, U+FEFF included.
std::wstring EntriesText(const EntryList& entries, bool second_drives, bool cpu_virtualization,
                         const Locale& locale);

// Removes the first "-m <digits>" and then the first "-soundhw <name>" (each when it starts
// the text or follows a blank, together with that blank) from QEMU parameters: Memory and
// Audio supply those options.
void CleanQemuParameters(std::wstring& parameters);

}  // namespace kelvane
