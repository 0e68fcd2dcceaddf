/*
 * Reads executable version numbers through the Windows version resource.
 */
#pragma once
#include "platform/file_version.h"

namespace kelvane::win32 {

class Win32FileVersions : public FileVersions {
 public:
  std::optional<FileVersion> Read(const std::wstring& path) const override;
};

}  // namespace kelvane::win32
