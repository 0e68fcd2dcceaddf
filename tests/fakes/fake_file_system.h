#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/process_life.h"
#include "platform/file_system.h"

namespace kelvane::fakes {

// Calls of FileSystem that a test can make fail.
enum class FsCall {
  ReadFile,
  OpenForReading,
  CreateForWriting,
  Size,
  Read,
  SetSize,
  Write,
  RemoveFile,
  RenameFile,
  MakeDirectory,
  Flush,
  MoveReplacing,
  CopyToNew,
  GetAttributes,
  SetAttributes,
};

// Windows error codes the fake file system gives on its own.
namespace file_errors {
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kPathNotFound = 3;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kSharingViolation = 32;
inline constexpr std::uint32_t kFileExists = 80;
inline constexpr std::uint32_t kAlreadyExists = 183;
}  // namespace file_errors

// In-memory files and folders with Windows' rules: paths compare without regard to ASCII case,
// a file needs its folder, a folder needs its parent, readers deny writers, a file created
// for writing shares nothing and a read-only file can be neither written, deleted nor replaced. Any call can be made to fail with a chosen error code, writes can
// be cut short, every call is recorded and open handles are counted.
class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem();
  ~FakeFileSystem() override;

  // --- set-up and inspection (parents are created as needed) ---
  void AddDirectory(const std::wstring& path);
  void AddFile(const std::wstring& path, std::vector<std::uint8_t> bytes);
  // A UTF-16LE file holding `text` (no mark is added).
  void AddTextFile(const std::wstring& path, const std::wstring& text);
  // The file's FILE_ATTRIBUTE_* bits (new files have FILE_ATTRIBUTE_ARCHIVE); nullopt when missing.
  std::optional<std::uint32_t> Attributes(const std::wstring& path) const;
  // Removes a folder with everything below it (open files included: the test's own doing).
  void RemoveTree(const std::wstring& path);
  std::optional<std::vector<std::uint8_t>> Contents(const std::wstring& path) const;
  // The file decoded from UTF-16LE (an odd last byte is dropped).
  std::optional<std::wstring> TextContents(const std::wstring& path) const;

  // Every later call of `call` (on `path` only, when given) fails with `error`.
  void Fail(FsCall call, std::uint32_t error, const std::wstring& path = {});
  void ClearFailures();
  // Every later Write stores and reports at most `max_bytes`, with no error.
  void LimitWrites(std::size_t max_bytes) { write_limit_ = max_bytes; }
  // The `n`-th call from now (counting the calls that calls() records, 1 for the next one)
  // does nothing and throws ProcessStopped, as if the process were killed just before it; so
  // does every call after it, until StopAtCall(0) starts the program again. The files stay as
  // the calls before it left them; handles close as the stack unwinds.
  void StopAtCall(int n) {
    stop_countdown_ = n;
    if (n == 0) life_->Begin();
  }
  // The life that the stop ends (by default the file system's own); the machine room shares
  // one with its other fakes.
  void ShareLife(ProcessLife& life) { life_ = &life; }
  // Another process holds the file open sharing nothing: opening, copying, renaming, removing
  // and replacing it fail with a sharing violation until Unlock.
  void Lock(const std::wstring& path);
  void Unlock(const std::wstring& path);

  int open_handles() const { return open_handles_; }
  // One line per call: the call's name, a blank and its path(s), e.g. L"RemoveFile C:\\x.bak".
  const std::vector<std::wstring>& calls() const { return calls_; }
  // How many calls of `name` (e.g. L"Write") were made.
  int CountCalls(const std::wstring& name) const;

  // --- FileSystem ---
  bool FileExists(const std::wstring& path) const override;
  bool DirectoryExists(const std::wstring& path) const override;
  std::vector<std::wstring> ListFiles(const std::wstring& pattern) const override;
  FileReadResult ReadFile(const std::wstring& path, std::size_t max_bytes) const override;
  FileReadResult ReadSharedFile(const std::wstring& path, std::size_t max_bytes) const override {
    return ReadFile(path, max_bytes);
  }
  FileOpenResult OpenForReading(const std::wstring& path) override;
  using FileSystem::CreateForWriting;
  FileOpenResult CreateForWriting(const std::wstring& path, CreateOptions options) override;
  FileResult RemoveFile(const std::wstring& path) override;
  FileResult RenameFile(const std::wstring& from, const std::wstring& to) override;
  FileResult MakeDirectory(const std::wstring& path) override;
  FileResult MoveReplacing(const std::wstring& from, const std::wstring& to) override;
  FileResult CopyToNew(const std::wstring& from, const std::wstring& to) override;
  FileAttributesResult GetAttributes(const std::wstring& path) const override;
  FileResult SetAttributes(const std::wstring& path, std::uint32_t attributes) override;

 private:
  class Handle;
  struct File {
    std::wstring name;  // as created, without folder
    std::vector<std::uint8_t> bytes;
    std::uint32_t attributes = kArchive;
    int readers = 0;
    int writers = 0;
  };
  struct Failure {
    FsCall call;
    std::uint32_t error;
    std::wstring key;  // empty: any path
  };

  static constexpr std::uint32_t kArchive = 0x20;  // FILE_ATTRIBUTE_ARCHIVE
  static std::wstring Key(const std::wstring& path);
  static std::wstring Parent(const std::wstring& key);
  std::uint32_t InjectedError(FsCall call, const std::wstring& path) const;
  void Record(std::wstring line) const;

  std::map<std::wstring, std::shared_ptr<File>> files_;  // by key
  std::map<std::wstring, std::wstring> directories_;     // key -> path as created
  std::vector<Failure> failures_;
  std::optional<std::size_t> write_limit_;
  mutable std::vector<std::wstring> calls_;
  mutable int stop_countdown_ = 0;
  ProcessLife own_life_;
  ProcessLife* life_ = &own_life_;
  int open_handles_ = 0;
};

}  // namespace kelvane::fakes
