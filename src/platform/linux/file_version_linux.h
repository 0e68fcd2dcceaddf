#pragma once
// What stands for a version resource on Linux: the version a program reports when asked with
// --version ("QEMU emulator version 7.2.22 (Debian ...)").
#include <optional>
#include <string_view>

#include "platform/file_version.h"

namespace kelvane::linux_host {

// The numbers after the first "version " of `text` (major.minor[.build[.revision]]); nothing
// when no such word is followed by a number.
std::optional<FileVersion> ParseReportedVersion(std::string_view text);

// Runs the existing executable file `path` with --version (for at most ten seconds) and parses
// what it prints.
class LinuxFileVersions : public FileVersions {
 public:
  std::optional<FileVersion> Read(const std::wstring& path) const override;
};

}  // namespace kelvane::linux_host
