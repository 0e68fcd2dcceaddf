#pragma once
// What the program knows of one data file between start-up and its saves: the text last read
// or written (a save of the same text writes nothing) and whether the file could be read. A
// file that exists but could not be read is never saved over: before the first save it is
// renamed (set aside) and the user is told its new name; when it cannot be renamed, nothing is
// saved.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_handle.h"
#include "store/data_file.h"
#include "store/store_services.h"

namespace kelvane {

// How the open and read errors of a load are worded: the configuration is read before any
// language document, so its errors are fixed English texts.
enum class LoadMessages { Translated, FixedEnglish };

// Why a data file that exists counts as unreadable, beyond the open and read errors.
enum class UnreadableReason {
  NoMark,     // it does not begin with the UTF-16LE mark
  TooLong,    // it holds more characters than the program reads
  NoEntries,  // it holds more than blank lines, yet no entry was found in it
};

struct DataFileSaveRequest {
  // Creates a missing folder with its parents when there is something to write.
  bool create_folder = false;
  // The previous version of the file is kept as path + ".bak".
  bool keep_backup = false;
  // No box for a failed save (the information about a renamed file is shown all the same).
  bool dont_warn = false;
  WindowHandle owner = kNoWindow;
};

class DataFileState {
 public:
  explicit DataFileState(const StoreServices& services,
                         std::size_t max_chars = kMaxDataFileChars)
      : s_(services), max_chars_(max_chars) {}

  // Reads the file. Gives its text (the mark included; empty for a 0-byte file) for the caller
  // to apply, or nothing when it could not be read: the message naming the file has then been
  // shown and the file counts as unreadable.
  std::optional<std::wstring_view> Load(const std::wstring& path, LoadMessages messages,
                                        WindowHandle owner);

  // The caller found nothing to apply in a text that holds more than blank lines: the file
  // counts as unreadable (the message has been shown).
  void RefuseText(const std::wstring& path, UnreadableReason reason, WindowHandle owner);

  // Writes `text` (the mark included) as the whole file in one atomic step, unless it equals
  // the text last read or written. An unreadable file is set aside first. Failures are shown
  // as the request says; the text last written stays, so the next save tries again.
  SaveOutcome Save(const std::wstring& path, std::wstring text,
                   const DataFileSaveRequest& request);

  // The text as last read or written. After an unreadable load it is the text of no data (the
  // mark alone), so that an entries list that stays empty is not written.
  const std::wstring& last_text() const { return last_text_; }
  bool unreadable() const { return unreadable_; }

 private:
  void MarkUnreadable();
  // Renames the unreadable file to the first free name path + ".unreadable-<n>"; false when
  // it cannot be renamed (the message has been shown unless `dont_warn`).
  bool SetAside(const std::wstring& path, const DataFileSaveRequest& request);

  StoreServices s_;
  std::size_t max_chars_;
  std::wstring last_text_;
  bool unreadable_ = false;
};

}  // namespace kelvane
