#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/trim.h"

namespace kelvane {

// The lines of a data file's text: a leading U+FEFF mark is skipped (the reader refuses files
// without it); every CR ends a line and a LF right after it belongs to that line end; text after
// the last CR is a final line. Every line is trimmed of blanks. The views point into `text`.
template <typename Visit>
void ForEachDataLine(std::wstring_view text, Visit&& visit) {
  const std::size_t size = text.size();
  std::size_t start = size > 0 && text[0] == L'\xFEFF' ? 1 : 0;
  while (start < size) {
    std::size_t cr = text.find(L'\r', start);
    if (cr == std::wstring_view::npos) cr = size;
    visit(TrimBlanks(text.substr(start, cr - start)));
    if (cr == size) return;
    start = cr + 1;
    if (start < size && text[start] == L'\n') ++start;
  }
}

// Whether the text holds any line that is not blank.
bool HasDataLines(std::wstring_view text);

std::vector<std::wstring_view> SplitDataLines(std::wstring_view text);

// UTF-16 little-endian, one code unit per wchar_t (an odd last byte is dropped).
std::wstring DecodeUtf16Le(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeUtf16Le(std::wstring_view text);
// The same into `out`, which holds 2 * text.size() bytes.
void EncodeUtf16Le(std::wstring_view text, std::uint8_t* out);

}  // namespace kelvane
