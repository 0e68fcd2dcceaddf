/*
 * Implements the portable file system on Windows with the wide-character file calls. Open gives a
 * Win32OpenFile that holds the handle; its Size, Read, Write, SetSize and Flush work at explicit
 * offsets by seeking first. ReadFile and ReadSharedFile open, size and read a whole file up to a
 * limit, differing only in what sharing they allow. Every failure carries a system error code
 * (ERROR_GEN_FAILURE when none is left). The directory, rename, copy and attribute calls each map
 * onto one Windows call through Outcome.
 */
#include "platform/win32/file_system_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

void CloseFind(HANDLE h) { ::FindClose(h); }
using UniqueFind = UniqueHandle<HANDLE, CloseFind, -1>;

std::uint32_t LastError() {
  const DWORD code = ::GetLastError();
  // A failed call always reports a failure, even if the system left no code behind.
  return code != 0 ? code : ERROR_GEN_FAILURE;
}

// Read, Write and SetSize each set the file pointer first, so each works at its own offset
// whatever earlier calls left behind.
bool Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

class Win32OpenFile : public OpenFile {
 public:
  explicit Win32OpenFile(UniqueFile file) : file_(std::move(file)) {}

  FileSizeResult Size() const override {
    FileSizeResult r;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(file_.get(), &size)) {
      r.size = static_cast<std::uint64_t>(size.QuadPart);
    } else {
      r.error = LastError();
    }
    return r;
  }

  FileReadResult Read(std::uint64_t offset, std::size_t max_bytes) override {
    FileReadResult r;
    if (!Seek(file_.get(), offset)) {
      r.error = LastError();
      return r;
    }
    // Sized for the whole request first and cut to what was read at the end; e.g. asking 100 bytes
    // of a 60-byte remainder returns 60 bytes and no error.
    r.bytes.resize(max_bytes);
    std::size_t total = 0;
    // ReadFile takes a 32-bit count; a disk file returns what was asked unless it ends first.
    while (total < max_bytes) {
      // 1 << 30 caps each call at 1 GiB, inside DWORD; e.g. 3 GiB is read in three calls.
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(max_bytes - total, 1u << 30));
      DWORD got = 0;
      if (!::ReadFile(file_.get(), r.bytes.data() + total, chunk, &got, nullptr)) {
        r.error = LastError();
        break;
      }
      total += got;
      // A short read means the end of the file, so the loop stops without an error; a failing call
      // keeps the bytes read before it along with the code.
      if (got < chunk) break;
    }
    r.bytes.resize(total);
    return r;
  }

  FileResult SetSize(std::uint64_t size) override {
    FileResult r;
    // SetEndOfFile cuts or extends the file at the pointer, so seeking to `size` first sets the
    // length; e.g. size 0 empties the file.
    if (!Seek(file_.get(), size) || !::SetEndOfFile(file_.get())) r.error = LastError();
    return r;
  }

  FileWriteResult Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    FileWriteResult r;
    if (!Seek(file_.get(), offset)) {
      r.error = LastError();
      return r;
    }
    // A short write stops the loop without an error code, leaving `written` below bytes.size().
    while (r.written < bytes.size()) {
      const DWORD chunk =
          static_cast<DWORD>(std::min<std::size_t>(bytes.size() - r.written, 1u << 30));
      DWORD put = 0;
      if (!::WriteFile(file_.get(), bytes.data() + r.written, chunk, &put, nullptr)) {
        r.error = LastError();
        break;
      }
      r.written += put;
      if (put < chunk) break;
    }
    return r;
  }

  FileResult Flush() override {
    FileResult r;
    if (!::FlushFileBuffers(file_.get())) r.error = LastError();
    return r;
  }

 private:
  UniqueFile file_;
};

FileOpenResult Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                    DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  FileOpenResult r;
  UniqueFile file(::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr));
  if (!file) {
    r.error = LastError();
  } else {
    r.file = std::make_unique<Win32OpenFile>(std::move(file));
  }
  return r;
}

FileResult Outcome(BOOL ok) {
  FileResult r;
  if (!ok) r.error = LastError();
  return r;
}

}  // namespace

bool Win32FileSystem::FileExists(const std::wstring& path) const {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // Any failure to read the attributes, such as a missing path or denied access, counts as absent.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::DirectoryExists(const std::wstring& path) const {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> Win32FileSystem::ListFiles(const std::wstring& pattern) const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  UniqueFind find(::FindFirstFileW(pattern.c_str(), &data));
  // A pattern that matches nothing or fails gives an empty list; names come without their
  // directory, and subdirectories are left out.
  if (!find) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
  } while (::FindNextFileW(find.get(), &data));
  return names;
}

namespace {

FileReadResult ReadSharing(const std::wstring& path, std::size_t max_bytes, DWORD share) {
  FileOpenResult opened = Open(path, GENERIC_READ, share, OPEN_EXISTING);
  if (!opened.ok()) {
    FileReadResult r;
    r.error = opened.error;
    return r;
  }
  const FileSizeResult size = opened.file->Size();
  if (!size.ok()) {
    FileReadResult r;
    r.error = size.error;
    return r;
  }
  // Reads min(size, max_bytes) from offset 0; e.g. a 10 MB file with a 1 MB limit yields its first
  // 1 MB, and a file that grows after sizing is still cut at the size taken.
  return opened.file->Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size.size, max_bytes)));
}

}  // namespace

FileReadResult Win32FileSystem::ReadFile(const std::wstring& path, std::size_t max_bytes) const {
  // Allows other readers only, so opening fails while someone else holds the file open for
  // writing.
  return ReadSharing(path, max_bytes, FILE_SHARE_READ);
}

FileReadResult Win32FileSystem::ReadSharedFile(const std::wstring& path, std::size_t max_bytes) const {
  // Opens even files that others hold open for writing or deleting, e.g. a log still being
  // written.
  return ReadSharing(path, max_bytes, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

FileOpenResult Win32FileSystem::OpenForReading(const std::wstring& path) {
  return Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

FileOpenResult Win32FileSystem::CreateForWriting(const std::wstring& path,
                                                 CreateOptions options) {
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (options.write_through) flags |= FILE_FLAG_WRITE_THROUGH;
  // Share mode 0 keeps others from opening the file while it is held; CREATE_NEW fails on an
  // existing file, and CREATE_ALWAYS truncates it.
  return Open(path, GENERIC_READ | GENERIC_WRITE, 0,
              options.fail_if_exists ? CREATE_NEW : CREATE_ALWAYS, flags);
}

FileResult Win32FileSystem::RemoveFile(const std::wstring& path) {
  return Outcome(::DeleteFileW(path.c_str()));
}

FileResult Win32FileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  // MoveFileW fails when `to` exists; MoveReplacing is the replacing form.
  return Outcome(::MoveFileW(from.c_str(), to.c_str()));
}

FileResult Win32FileSystem::MakeDirectory(const std::wstring& path) {
  return Outcome(::CreateDirectoryW(path.c_str(), nullptr));
}

FileResult Win32FileSystem::MoveReplacing(const std::wstring& from, const std::wstring& to) {
  // Not ReplaceFileW: it fails when `to` does not exist and, failing half-way, can leave
  // neither name holding the file.
  return Outcome(::MoveFileExW(from.c_str(), to.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

FileResult Win32FileSystem::CopyToNew(const std::wstring& from, const std::wstring& to) {
  // TRUE makes the copy fail when `to` already exists.
  return Outcome(::CopyFileW(from.c_str(), to.c_str(), TRUE));
}

FileAttributesResult Win32FileSystem::GetAttributes(const std::wstring& path) const {
  FileAttributesResult r;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // Unlike FileExists, a failure is reported with its code, which tells a missing file from a
  // denied one.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    r.error = LastError();
  } else {
    r.attributes = attributes;
  }
  return r;
}

FileResult Win32FileSystem::SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  return Outcome(::SetFileAttributesW(path.c_str(), attributes));
}

}  // namespace kelvane::win32
