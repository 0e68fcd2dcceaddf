#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace kelvane {

// The most characters (UTF-16 code units, the mark included) that a data file may hold: the
// reader refuses longer files and the savers never write longer texts, so that whatever the
// program writes it reads back whole. 100,000 ordinary entries take about 19.5 million.
inline constexpr std::size_t kMaxDataFileChars = 32 * 1024 * 1024;

// The UTF-16LE mark that begins every data file the program writes (bytes FF FE).
inline constexpr wchar_t kDataFileMark = L'\xFEFF';

struct DataFileRead {
  enum class Failure {
    None,
    Open,     // the file could not be opened (locked by another program, say)
    Read,     // its size or its contents could not be read
    NoMark,   // it does not begin with FF FE (another encoding, or not a data file at all)
    TooLong,  // it holds more than the most characters the program reads
  };
  Failure failure = Failure::None;
  std::uint32_t error = 0;  // the Windows error code of Open and Read
  // The whole text, the mark included; empty for a 0-byte file and after every failure.
  std::wstring text;
};

// Opens the file denying other writers, reads it whole unless it holds more than `max_chars`
// characters, and closes it. An odd last byte is dropped.
DataFileRead ReadDataFile(FileSystem& files, const std::wstring& path,
                          std::size_t max_chars = kMaxDataFileChars);

// Creates `folder` with every missing parent (failures ignored) unless it exists; true when it
// exists afterwards.
bool ForceDirectories(FileSystem& files, const std::wstring& folder);

// A file this program could not read is kept under the first free name
// path + ".unreadable-<n>", never acted on nor saved over.
struct SetAsideResult {
  std::uint32_t error = 0;  // the rename's error; 0 when the file was set aside
  std::wstring aside;       // the name it now has
};
SetAsideResult SetAsideUnreadable(FileSystem& files, const std::wstring& path);

}  // namespace kelvane
