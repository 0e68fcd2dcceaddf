#include "store/text_lines.h"

namespace kelvane {

std::wstring_view TrimBlanks(std::wstring_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::wstring_view> SplitDataLines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  if (text.size() <= 1) return lines;
  lines.reserve(text.size() / 32);
  std::size_t start = 1;
  while (start < text.size()) {
    const std::size_t cr = text.find(L'\r', start);
    if (cr == std::wstring_view::npos) {
      lines.push_back(TrimBlanks(text.substr(start)));
      break;
    }
    lines.push_back(TrimBlanks(text.substr(start, cr - start)));
    start = cr + 1;
    if (start < text.size() && text[start] == L'\n') ++start;
  }
  return lines;
}

std::wstring DecodeUtf16Le(std::span<const std::uint8_t> bytes) {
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
  std::uint8_t* out = bytes.data();
  for (std::size_t i = 0, n = text.size(); i < n; ++i) {
    const auto unit = static_cast<std::uint16_t>(text[i]);
    out[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
    out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
  }
  return bytes;
}

}  // namespace kelvane
