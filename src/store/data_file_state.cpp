/*
 * Tracks one data file's last read or written text and whether it was unreadable, and connects
 * reading, message boxes and atomic saving. Load fills last_text_ or marks the file unreadable,
 * and RefuseText lets the caller mark it so after parsing. Save compares against last_text_,
 * refuses oversized texts, prepares the folder, sets an existing unreadable file aside, then
 * writes atomically. The unreadable flag clears on a successful load, or once setting aside
 * succeeds or finds the file gone.
 */
#include "store/data_file_state.h"

#include <span>
#include <vector>

#include "lang/messages.h"
#include "store/atomic_save.h"
#include "store/data_file_save.h"
#include "store/text_lines.h"

namespace kelvane {
namespace {

constexpr std::uint32_t kFileNotFound = 2;     // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t kPathNotFound = 3;     // ERROR_PATH_NOT_FOUND

long long Count(std::size_t n) { return static_cast<long long>(n); }

// At start-up: the file could not be read, is left as it is and is renamed before anything is
// saved under its name. A warning: the program goes on.
void ShowUnreadable(const StoreServices& s, const std::wstring& path, UnreadableReason reason,
                    std::size_t max_chars, WindowHandle owner) {
  std::wstring why;
  switch (reason) {
    case UnreadableReason::NoMark: why = MessageText(s.language, Msg::NoMark); break;
    case UnreadableReason::TooLong: why = MessageText(s.language, Msg::TooLong, {Count(max_chars)}); break;
    case UnreadableReason::NoEntries: why = MessageText(s.language, Msg::NoEntries); break;
  }
  Tell(s.boxes, s.language, Msg::Unreadable, {path, why}, owner);
}

}  // namespace

std::optional<std::wstring_view> DataFileState::Load(const std::wstring& path,
                                                     LoadMessages messages, WindowHandle owner) {
  DataFileRead read = ReadDataFile(s_.files, path, max_chars_);
  // FixedEnglish only changes which message is chosen for open and read failures; the unreadable
  // messages are the same either way.
  const bool fixed = messages == LoadMessages::FixedEnglish;
  switch (read.failure) {
    case DataFileRead::Failure::None:
      // The returned view points into last_text_, so it lasts only until a later load, refusal or
      // successful save replaces that text.
      last_text_ = std::move(read.text);
      unreadable_ = false;
      return std::wstring_view(last_text_);
    case DataFileRead::Failure::Open:
      Tell(s_.boxes, s_.language, fixed ? Msg::ConfigurationCantOpen : Msg::CantOpenToRead,
           {path, s_.error_texts.Text(read.error)}, owner);
      break;
    case DataFileRead::Failure::Read:
      Tell(s_.boxes, s_.language, fixed ? Msg::ConfigurationCantRead : Msg::CantRead,
           {path, s_.error_texts.Text(read.error)}, owner);
      break;
    case DataFileRead::Failure::NoMark:
      ShowUnreadable(s_, path, UnreadableReason::NoMark, max_chars_, owner);
      break;
    case DataFileRead::Failure::TooLong:
      ShowUnreadable(s_, path, UnreadableReason::TooLong, max_chars_, owner);
      break;
  }
  // Every failure ends here, open and read errors included; at the next save the file is renamed
  // only if it still exists.
  MarkUnreadable();
  return std::nullopt;
}

void DataFileState::RefuseText(const std::wstring& path, UnreadableReason reason,
                               WindowHandle owner) {
  ShowUnreadable(s_, path, reason, max_chars_, owner);
  MarkUnreadable();
}

void DataFileState::MarkUnreadable() {
  unreadable_ = true;
  // The mark alone, so that saving an empty list, which is just the mark, compares equal and
  // writes nothing.
  last_text_.assign(1, kDataFileMark);
}

bool DataFileState::SetAside(const std::wstring& path, const DataFileSaveRequest& request) {
  const SetAsideResult set_aside = SetAsideUnreadable(s_.files, path);
  const std::uint32_t error = set_aside.error;
  if (error == 0) {
    Tell(s_.boxes, s_.language, Msg::SetAside, {path, set_aside.aside}, request.owner);
    return true;
  }
  // Gone meanwhile (deleted by the user, say): there is nothing left to save over.
  if (error == kFileNotFound || error == kPathNotFound) return true;
  if (!request.dont_warn) {
    Tell(s_.boxes, s_.language, Msg::CantSetAside, {path, s_.error_texts.Text(error)}, request.owner);
  }
  return false;
}

SaveOutcome DataFileState::Save(const std::wstring& path, std::wstring text,
                                const DataFileSaveRequest& request) {
  // Checked first, so an unchanged text causes no folder creation, no set-aside and no write, even
  // while the file counts as unreadable.
  if (text == last_text_) return SaveOutcome::Unchanged;
  // The limit counts the mark as `text` holds it: with max_chars 10, a mark plus ten characters
  // (11) is refused.
  if (text.size() > max_chars_) {
    if (!request.dont_warn) Tell(s_.boxes, s_.language, Msg::TooLarge, {path, Count(max_chars_)}, request.owner);
    return SaveOutcome::Failed;
  }
  if (!EnsureDataFolder(s_, path, request.create_folder, request.dont_warn, request.owner)) {
    return SaveOutcome::Failed;
  }
  if (unreadable_) {
    // A missing file needs no renaming; when renaming fails the flag stays set, so the next save
    // tries to set it aside again.
    if (s_.files.FileExists(path) && !SetAside(path, request)) return SaveOutcome::Failed;
    unreadable_ = false;
  }

  const std::vector<std::uint8_t> bytes = EncodeUtf16Le(text);
  AtomicSaveOptions options;
  if (request.keep_backup) options.backup_path = path + L".bak";
  const AtomicSaveResult saved = SaveFileAtomically(s_.files, path, bytes, options);
  if (!saved.ok()) {
    if (!request.dont_warn) {
      // Writing the new text is the write; every other step opens or creates a file.
      Tell(s_.boxes, s_.language, saved.failed_step == SaveStep::Write ? Msg::CantWrite : Msg::CantCreateOrOpen,
           {path, s_.error_texts.Text(saved.error)}, request.owner);
    }
    return SaveOutcome::Failed;
  }
  last_text_ = std::move(text);
  return SaveOutcome::Written;
}

}  // namespace kelvane
