#pragma once
#include <cstddef>
#include <cstdint>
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

// Files and folders, by full Windows path (wide, backslashes). Paths are never interpreted by
// the core beyond splitting at the last backslash.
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
};

}  // namespace kelvane
