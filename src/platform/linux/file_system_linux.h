#pragma once
// The file-system seam over a Linux file system.
#include <string>

#include "platform/file_system.h"

namespace kelvane::linux_host {

// How the core's paths name Unix files.
enum class PathForm {
  // Unix paths ("/home/ann/.config/kelvane/kelvane.vml"). The core joins a folder and a name
  // with a backslash, so a backslash is read as "/"; a Unix name holding a backslash cannot be
  // reached.
  Unix,
  // Windows paths on drive Z: stand for the Unix paths below "/", as Wine maps them:
  // Z:\home\ann\VM.vbox is /home/ann/VM.vbox. Any other path names no file.
  WineDriveZ,
};

// "Z:\..." for an absolute Unix path.
std::wstring WindowsPathOf(const std::string& unix_path);

// Errors come back as linux_error.h describes. Windows' share modes have no Unix counterpart:
// a file opened for reading does not keep others from writing it.
class LinuxFileSystem : public FileSystem {
 public:
  explicit LinuxFileSystem(PathForm form = PathForm::Unix) : form_(form) {}

  bool FileExists(const std::wstring& path) const override;
  bool DirectoryExists(const std::wstring& path) const override;
  std::vector<std::wstring> ListFiles(const std::wstring& pattern) const override;
  FileReadResult ReadFile(const std::wstring& path, std::size_t max_bytes) const override;
  // Nothing is denied to others here.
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
  PathForm form_;
};

}  // namespace kelvane::linux_host
