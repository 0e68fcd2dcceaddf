/*
 * Reads a whole UTF-16LE data file after checking its size and its FF FE mark, creates a folder
 * with its missing parents, and renames an unreadable file out of the way. Failures come back in
 * result structs or a bool, not as exceptions; the reader gives either decoded text or a failure
 * kind with its error code.
 */
#include "store/data_file.h"

#include "store/text_lines.h"
#include "text/paths.h"

namespace kelvane {
namespace {

constexpr std::uint32_t kAlreadyExists = 183;  // ERROR_ALREADY_EXISTS
constexpr std::uint32_t kFileExists = 80;      // ERROR_FILE_EXISTS
// Names tried for a set-aside file before giving up.
constexpr int kSetAsideNames = 1000;

}  // namespace

DataFileRead ReadDataFile(FileSystem& files, const std::wstring& path, std::size_t max_chars) {
  DataFileRead result;
  // Every failure path returns through this lambda, so the text is empty whenever a failure is
  // set.
  auto fail = [&result](DataFileRead::Failure failure, std::uint32_t error) {
    result.failure = failure;
    result.error = error;
    result.text.clear();
    return result;
  };
  FileOpenResult opened = files.OpenForReading(path);
  if (!opened.ok()) return fail(DataFileRead::Failure::Open, opened.error);
  const FileSizeResult size = opened.file->Size();
  if (!size.ok()) return fail(DataFileRead::Failure::Read, size.error);
  // A 0-byte file is a success with empty text and never reaches the mark check.
  if (size.size == 0) return result;
  // Checked before reading, so that a huge file costs no memory.
  if (size.size / 2 > max_chars) return fail(DataFileRead::Failure::TooLong, 0);
  const FileReadResult read = opened.file->Read(0, static_cast<std::size_t>(size.size));
  if (!read.ok()) return fail(DataFileRead::Failure::Read, read.error);
  if (read.bytes.size() < 2 || read.bytes[0] != 0xFF || read.bytes[1] != 0xFE) {
    return fail(DataFileRead::Failure::NoMark, 0);
  }
  result.text = DecodeUtf16Le(read.bytes);
  return result;
}

bool ForceDirectories(FileSystem& files, const std::wstring& folder) {
  if (folder.empty()) return false;
  std::wstring path = folder;
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  if (files.DirectoryExists(path)) return true;
  // Parents first; a drive root ("C:") or a share without its folder ends the climb.
  const std::wstring parent = FolderOf(path, kBackslash);
  // The parent's own result is ignored; only whether `path` exists after MakeDirectory decides the
  // answer.
  if (!parent.empty() && parent != path) ForceDirectories(files, parent);
  files.MakeDirectory(path);
  return files.DirectoryExists(path);
}

SetAsideResult SetAsideUnreadable(FileSystem& files, const std::wstring& path) {
  SetAsideResult result;
  for (int n = 1; n <= kSetAsideNames; ++n) {
    result.aside = path + L".unreadable-" + std::to_wstring(n);
    result.error = files.RenameFile(path, result.aside).error;
    // Only a name clash moves on to the next number; success or any other error ends the loop, and
    // after 1000 clashes the last clash error is returned.
    if (result.error != kAlreadyExists && result.error != kFileExists) break;
  }
  return result;
}

}  // namespace kelvane
