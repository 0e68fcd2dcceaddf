/*
 * Implements the line helpers on top of ForEachDataLine and converts between wide strings and
 * UTF-16LE bytes, two bytes per code unit with the low byte first.
 */
#include "store/text_lines.h"

#include <bit>
#include <cstring>

namespace kelvane {

std::vector<std::wstring_view> SplitDataLines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  ForEachDataLine(text, [&lines](std::wstring_view line) { lines.push_back(line); });
  return lines;
}

bool HasDataLines(std::wstring_view text) {
  bool found = false;
  // The visit cannot stop early, so it keeps going after a hit; a text holding only the mark or
  // blank lines gives false.
  ForEachDataLine(text, [&found](std::wstring_view line) { found = found || !line.empty(); });
  return found;
}

std::wstring DecodeUtf16Le(std::span<const std::uint8_t> bytes) {
  // Integer division drops an odd last byte, so 5 bytes give 2 units.
  std::wstring text(bytes.size() / 2, L'\0');
  const std::uint8_t* in = bytes.data();
  wchar_t* out = text.data();
  for (std::size_t i = 0, n = text.size(); i < n; ++i) {
    out[i] = static_cast<wchar_t>(in[2 * i] | (in[2 * i + 1] << 8));
  }
  return text;
}

std::vector<std::uint8_t> EncodeUtf16Le(std::wstring_view text) {
  std::vector<std::uint8_t> bytes(text.size() * 2);
  EncodeUtf16Le(text, bytes.data());
  return bytes;
}

void EncodeUtf16Le(std::wstring_view text, std::uint8_t* out) {
  for (std::size_t i = 0, n = text.size(); i < n; ++i) {
    const auto unit = static_cast<std::uint16_t>(text[i]);
    if constexpr (std::endian::native == std::endian::little) {
      // One 16-bit store per unit: the compiler turns the loop into wide narrowing moves.
      std::memcpy(out + 2 * i, &unit, 2);
    } else {
      // Explicit shifts give the same byte order on a big-endian machine, so 0x0041 is written as
      // 41 00.
      out[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
      out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
  }
}

}  // namespace kelvane
