#pragma once
// The fixed file version of an executable's or library's version resource.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;
  friend constexpr auto operator<=>(const FileVersion&, const FileVersion&) = default;
};

class FileVersions {
 public:
  virtual ~FileVersions() = default;
  // GetFileVersionInfoSizeW + GetFileVersionInfoW + VerQueryValueW("\\"): the FILEVERSION
  // numbers; nullopt when the file has no version resource (or cannot be read).
  virtual std::optional<FileVersion> Read(const std::wstring& path) const = 0;
};

}  // namespace kelvane
