#pragma once
// What stands for a version resource on Linux: the version a program reports when asked with
// --version ("QEMU emulator version 7.2.22 (Debian ...)", read by ParseReportedVersion).
#include "platform/file_version.h"

namespace kelvane::linux_host {

// Runs the existing executable file `path` with --version (for at most ten seconds) and parses
// what it prints.
class LinuxFileVersions : public FileVersions {
 public:
  std::optional<FileVersion> Read(const std::wstring& path) const override;
};

}  // namespace kelvane::linux_host
