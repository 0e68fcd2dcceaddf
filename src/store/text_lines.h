#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Characters at or below the blank (blanks, tabs, control characters) count as blanks.
inline bool IsBlank(wchar_t c) { return c <= L' '; }

std::wstring_view TrimBlanks(std::wstring_view text);

// The lines of a data file's text: the first character (the U+FEFF mark) is skipped whatever
// it is; every CR ends a line and a LF right after it belongs to that line end; text after the
// last CR is a final line. Every line is trimmed of blanks. The views point into `text`.
std::vector<std::wstring_view> SplitDataLines(std::wstring_view text);

// UTF-16 little-endian, one code unit per wchar_t (an odd last byte is dropped).
std::wstring DecodeUtf16Le(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeUtf16Le(std::wstring_view text);

}  // namespace kelvane
