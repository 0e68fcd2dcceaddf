/*
 * Splits a zero-separated string list into separate strings, stopping at an empty string or at the
 * buffer's end; L"a\0b\0\0" gives {"a", "b"}.
 */
#include "text/multi_string.h"

#include <algorithm>

namespace kelvane {

std::vector<std::wstring> SplitMultiString(std::wstring_view buffer) {
  std::vector<std::wstring> strings;
  std::size_t start = 0;
  while (start < buffer.size() && buffer[start] != L'\0') {
    // std::min turns npos (a last string with no zero after it) into the buffer's end.
    const std::size_t end = std::min(buffer.find(L'\0', start), buffer.size());
    strings.emplace_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

}  // namespace kelvane
