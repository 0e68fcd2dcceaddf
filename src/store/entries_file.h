#pragma once
#include <string>
#include <string_view>

#include "platform/window_handle.h"
#include "store/data_file_state.h"
#include "store/settings.h"
#include "store/store_services.h"
#include "store/vm_entry.h"

namespace kelvane {

// The entries file (".vml"): UTF-16LE text with a leading U+FEFF, one "[Name]" header per
// entry followed by its "Key=Value" lines, CR LF after every line.
class EntriesFile {
 public:
  // `max_chars`: the most characters read and written (a smaller limit serves the tests).
  explicit EntriesFile(const StoreServices& services, std::size_t max_chars = kMaxDataFileChars)
      : s_(services), state_(services, max_chars) {}

  // Appends the file's entries to `entries`. A file that cannot be opened or read, does not
  // begin with the UTF-16LE mark, is too long, or holds text but no entry counts as unreadable:
  // nothing of it is used, a message owned by `owner` names it, and it is not saved over.
  void LoadEntries(const std::wstring& path, EntryList& entries, WindowHandle owner);

  // Writes the list in one atomic step unless its text equals the text last read or written
  // (after an unreadable file: unless the list is no longer empty; the unreadable file is then
  // renamed first). Uses the settings BackupOldEntries, ShowSecondDriveOption,
  // ShowCPUVirtualizationOption and DontWarn; `create_folder` creates a missing folder with its
  // parents first.
  SaveOutcome SaveEntries(const std::wstring& path, const EntryList& entries,
                          const Settings& settings, bool create_folder, WindowHandle owner);

  // The file's text as last read or written successfully.
  const std::wstring& last_text() const { return state_.last_text(); }

 private:
  StoreServices s_;
  DataFileState state_;
};

// The entries of a file's text (a leading U+FEFF mark is skipped), appended to `entries`;
// QEMU entries' parameters are cleaned afterwards.
void ParseEntries(std::wstring_view text, EntryList& entries, const Locale& locale);

// The whole text SaveEntries writes, U+FEFF included.
std::wstring EntriesText(const EntryList& entries, bool second_drives, bool cpu_virtualization,
                         const Locale& locale);

// Removes the first "-m <digits>" and then the first "-soundhw <name>" (each when it starts
// the text or follows a blank, together with that blank) from QEMU parameters: Memory and
// Audio supply those options.
void CleanQemuParameters(std::wstring& parameters);

}  // namespace kelvane
