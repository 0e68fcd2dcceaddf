#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kelvane {

// Only this many characters of a data file are read.
inline constexpr std::size_t kMaxDataFileChars = 1048576;

struct DataFileRead {
  enum class Failure { None, Open, Read };
  Failure failure = Failure::None;
  std::uint32_t error = 0;
  // The characters read (after a read error: those read before it).
  std::wstring text;
};

// Opens the file denying other writers, reads min(size div 2, 1048576) characters from
// offset 0 and closes it.
DataFileRead ReadDataFile(FileSystem& files, const std::wstring& path);

// The folder part of a path (up to the last backslash, without it); empty when there is none.
std::wstring FolderOf(const std::wstring& path);

// Creates `folder` with every missing parent (failures ignored) unless it exists; true when it
// exists afterwards.
bool ForceDirectories(FileSystem& files, const std::wstring& folder);

struct DataFileWrite {
  enum class Failure { None, Create, Write };
  Failure failure = Failure::None;
  std::uint32_t error = 0;
};

// Creates or truncates the file exclusively, sets its size to the text's bytes and writes the
// text as UTF-16LE from offset 0; the file is closed on every path.
DataFileWrite WriteDataFile(FileSystem& files, const std::wstring& path, std::wstring_view text);

}  // namespace kelvane
