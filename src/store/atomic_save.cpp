#include "store/atomic_save.h"

#include <string>

namespace kelvane {
namespace {

constexpr std::uint32_t kDiskFull = 112;     // ERROR_DISK_FULL, for a short write
constexpr std::uint32_t kFileExists = 80;    // ERROR_FILE_EXISTS
constexpr std::uint32_t kAlreadyExists = 183;  // ERROR_ALREADY_EXISTS
// A stale temporary file of a killed run takes a name; this many are tried before giving up.
constexpr int kTemporaryNames = 100;

bool NameTaken(std::uint32_t error) { return error == kFileExists || error == kAlreadyExists; }

// "<path>.<purpose>-<n>.tmp": beside the file, so that the final move stays on one volume.
std::wstring TemporaryName(const std::wstring& path, const wchar_t* purpose, int n) {
  return path + L"." + purpose + L"-" + std::to_wstring(n) + L".tmp";
}

struct Temporary {
  std::wstring path;
  FileOpenResult opened;
};

Temporary CreateTemporary(FileSystem& files, const std::wstring& path, bool write_through) {
  Temporary t;
  for (int n = 1; n <= kTemporaryNames; ++n) {
    t.path = TemporaryName(path, L"new", n);
    t.opened = files.CreateForWriting(t.path, CreateOptions{.fail_if_exists = true,
                                                            .write_through = write_through});
    if (t.opened.ok() || !NameTaken(t.opened.error)) break;
  }
  return t;
}

// Writes and flushes; 0 or the error code. The file is closed before returning.
std::uint32_t WriteWhole(std::unique_ptr<OpenFile> file, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) {
    const FileWriteResult written = file->Write(0, bytes);
    if (!written.ok()) return written.error;
    if (written.written != bytes.size()) return kDiskFull;
  }
  const FileResult flushed = file->Flush();
  return flushed.error;
}

// Copies the current file aside under a free temporary name; the name, or the error code.
std::uint32_t CopyAside(FileSystem& files, const std::wstring& path, std::wstring& copy) {
  std::uint32_t error = 0;
  for (int n = 1; n <= kTemporaryNames; ++n) {
    copy = TemporaryName(path, L"old", n);
    error = files.CopyToNew(path, copy).error;
    if (!NameTaken(error)) break;
  }
  return error;
}

// A current file of 0 bytes is no previous version worth a backup. A file that cannot be
// opened to tell counts as not empty: the copy then fails or succeeds on its own.
bool IsEmptyFile(FileSystem& files, const std::wstring& path) {
  const FileOpenResult opened = files.OpenForReading(path);
  if (!opened.ok()) return false;
  const FileSizeResult size = opened.file->Size();
  return size.ok() && size.size == 0;
}

}  // namespace

AtomicSaveResult SaveFileAtomically(FileSystem& files, const std::wstring& path,
                                    std::span<const std::uint8_t> bytes,
                                    const AtomicSaveOptions& options) {
  AtomicSaveResult result;
  auto fail = [&result](SaveStep step, std::uint32_t error) {
    result.failed_step = step;
    result.error = error;
    return result;
  };

  Temporary temporary = CreateTemporary(files, path, options.write_through);
  if (!temporary.opened.ok()) return fail(SaveStep::CreateTemporary, temporary.opened.error);
  if (const std::uint32_t error = WriteWhole(std::move(temporary.opened.file), bytes)) {
    files.RemoveFile(temporary.path);
    return fail(SaveStep::Write, error);
  }

  std::wstring copy;
  if (options.backup_path && files.FileExists(path) && !IsEmptyFile(files, path)) {
    if (const std::uint32_t error = CopyAside(files, path, copy)) {
      files.RemoveFile(temporary.path);
      if (!copy.empty() && files.FileExists(copy) && error != kFileExists) files.RemoveFile(copy);
      return fail(SaveStep::CopyBackup, error);
    }
  }

  if (const FileResult replaced = files.MoveReplacing(temporary.path, path); !replaced.ok()) {
    files.RemoveFile(temporary.path);
    if (!copy.empty()) files.RemoveFile(copy);
    return fail(SaveStep::Replace, replaced.error);
  }

  if (!copy.empty() && !files.MoveReplacing(copy, *options.backup_path).ok()) {
    files.RemoveFile(copy);
    result.backup_kept_old = true;
  }
  return result;
}

}  // namespace kelvane
