#pragma once
// The two trims of the program. Both return a view into the text they are given.
#include <string_view>

namespace kelvane {

// A blank is any character at or below the space: blanks, tabs, line ends and the other control
// characters. This is the trim of the data files, the dialogs' fields and the command's operands.
constexpr bool IsBlank(wchar_t c) { return c <= L' '; }
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// White space as the C library counts it: space, tab, LF, VT, FF and CR, nothing else. The
// terminal's answers and the drives' identification strings are trimmed of these.
constexpr bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace trim_detail {

template <typename Char, typename Trimmed>
constexpr std::basic_string_view<Char> Trim(std::basic_string_view<Char> text, Trimmed trimmed) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && trimmed(text[begin])) ++begin;
  while (end > begin && trimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace trim_detail

// Without leading and trailing blanks.
constexpr std::wstring_view TrimBlanks(std::wstring_view text) {
  return trim_detail::Trim(text, [](wchar_t c) { return IsBlank(c); });
}
constexpr std::string_view TrimBlanks(std::string_view text) {
  return trim_detail::Trim(text, [](char c) { return IsBlank(c); });
}

// Without leading and trailing white space.
constexpr std::string_view TrimWhiteSpace(std::string_view text) {
  return trim_detail::Trim(text, [](char c) { return IsWhiteSpace(c); });
}

}  // namespace kelvane
