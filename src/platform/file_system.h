#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kelvane {

// Outcome of a file operation: 0 or the Windows error code of the call that failed.
struct FileResult {
  std::uint32_t error = 0;
  bool ok() const { return error == 0; }
};

struct FileReadResult : FileResult {
  std::vector<std::uint8_t> bytes;
};

struct FileSizeResult : FileResult {
  std::uint64_t size = 0;
};

// `written` can be less than asked although `error` is 0 (a short write).
struct FileWriteResult : FileResult {
  std::size_t written = 0;
};

// A file opened by FileSystem; destroying it closes the handle (close failures are ignored,
// as every caller would ignore them).
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // GetFileSizeEx.
  virtual FileSizeResult Size() const = 0;
  // Reads at most `max_bytes` from `offset` (SetFilePointerEx + ReadFile); fewer bytes come back
  // at the end of the file.
  virtual FileReadResult Read(std::uint64_t offset, std::size_t max_bytes) = 0;
  // Sets the end of the file at `size` (SetFilePointerEx + SetEndOfFile).
  virtual FileResult SetSize(std::uint64_t size) = 0;
  // Writes `bytes` at `offset` (SetFilePointerEx + WriteFile).
  virtual FileWriteResult Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // FlushFileBuffers: the written bytes are on the disk when it succeeds.
  virtual FileResult Flush() = 0;
};

struct FileOpenResult : FileResult {
  std::unique_ptr<OpenFile> file;  // set exactly when ok()
};

// How CreateForWriting creates its file.
struct CreateOptions {
  bool fail_if_exists = false;  // CREATE_NEW (error 80 when the file exists) instead of CREATE_ALWAYS
  bool write_through = false;   // FILE_FLAG_WRITE_THROUGH
};

// GetFileAttributesW: the FILE_ATTRIBUTE_* bits of an existing file.
struct FileAttributesResult : FileResult {
  std::uint32_t attributes = 0;
};

inline constexpr std::uint32_t kFileAttributeReadOnly = 0x1;  // FILE_ATTRIBUTE_READONLY
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;   // FILE_ATTRIBUTE_NORMAL

// Files and folders, by full Windows path (wide, backslashes). Paths are never interpreted by
// the core beyond splitting at the last backslash.
// (Method names avoid the Win32 A/W macros such as DeleteFile and CreateDirectory.)
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // An existing file; a folder does not count.
  virtual bool FileExists(const std::wstring& path) const = 0;
  // An existing folder.
  virtual bool DirectoryExists(const std::wstring& path) const = 0;
  // File names (without folder) matching a wildcard pattern such as L"C:\\x\\Languages\\*.lng",
  // in the order the file system lists them.
  virtual std::vector<std::wstring> ListFiles(const std::wstring& pattern) const = 0;
  // Reads at most `max_bytes` of a file opened for reading while denying other writers.
  virtual FileReadResult ReadFile(const std::wstring& path, std::size_t max_bytes) const = 0;
  // The same for a file that others may still hold open for writing (a program's standard
  // error, which a program it started may have inherited): shares reading, writing and deleting.
  virtual FileReadResult ReadSharedFile(const std::wstring& path, std::size_t max_bytes) const = 0;

  // Opens an existing file for reading while denying other writers (share mode read only).
  virtual FileOpenResult OpenForReading(const std::wstring& path) = 0;
  // Creates a file or truncates an existing one, for reading and writing, sharing nothing.
  FileOpenResult CreateForWriting(const std::wstring& path) { return CreateForWriting(path, {}); }
  virtual FileOpenResult CreateForWriting(const std::wstring& path, CreateOptions options) = 0;
  // DeleteFileW.
  virtual FileResult RemoveFile(const std::wstring& path) = 0;
  // MoveFileW: renames a file; fails when `to` exists.
  virtual FileResult RenameFile(const std::wstring& from, const std::wstring& to) = 0;
  // CreateDirectoryW: one folder whose parent must exist.
  virtual FileResult MakeDirectory(const std::wstring& path) = 0;
  // MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: `from` takes the name
  // `to` in one step, replacing a file of that name; `to` never stops existing meanwhile.
  virtual FileResult MoveReplacing(const std::wstring& from, const std::wstring& to) = 0;
  // CopyFileW with bFailIfExists: a new file `to` with the contents and attributes of `from`.
  virtual FileResult CopyToNew(const std::wstring& from, const std::wstring& to) = 0;
  virtual FileAttributesResult GetAttributes(const std::wstring& path) const = 0;
  // SetFileAttributesW (0 is taken as FILE_ATTRIBUTE_NORMAL, as Windows does).
  virtual FileResult SetAttributes(const std::wstring& path, std::uint32_t attributes) = 0;
};

}  // namespace kelvane
