/*
 * Reads a file's fixed version number from its version resource, and gives nullopt if any step
 * fails.
 */
#include "platform/win32/file_version_win32.h"

#include <windows.h>

#include <vector>

namespace kelvane::win32 {

std::optional<FileVersion> Win32FileVersions::Read(const std::wstring& path) const {
  DWORD ignored = 0;
  // A size of zero means the file has no version resource or cannot be read.
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<std::byte> data(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root block "\\" holds VS_FIXEDFILEINFO. A block shorter than that structure is rejected
  // before any field is read.
  if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  return FileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                     HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)};
}

}  // namespace kelvane::win32
