/*
 * Turns the raw texts of a language document into display text: escape expansion, a small
 * printf-like formatter that reports a mismatch instead of guessing, and a strict integer parser
 * for numeric values such as button sizes.
 */
#include "lang/lang_text.h"

#include <climits>

#include "text/decimal.h"

namespace kelvane {

std::wstring ExpandEscapes(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c != L'\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    // Consumes the character after the backslash, so in "\\n" the second backslash pairs with the
    // first, both are kept, and the "n" stays a plain letter.
    const wchar_t next = text[++i];
    switch (next) {
      case L'n': case L'N': out += L'\n'; break;
      case L'r': case L'R': out += L'\r'; break;
      case L't': case L'T': out += L'\t'; break;
      default:
        out += c;
        out += next;
    }
  }
  return out;
}

std::optional<std::wstring> FormatText(std::wstring_view format,
                                       std::initializer_list<FormatArg> args) {
  std::wstring out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') {
      out += format[i];
      continue;
    }
    // A lone "%" at the very end makes the whole format unusable.
    if (++i == format.size()) return std::nullopt;
    const wchar_t kind = format[i];
    if (kind == L'%') {
      out += L'%';
      continue;
    }
    if (next == args.end()) return std::nullopt;
    if (kind == L's' && std::holds_alternative<std::wstring>(*next)) {
      out += std::get<std::wstring>(*next);
    } else if (kind == L'd' && std::holds_alternative<long long>(*next)) {
      out += DecimalText(std::get<long long>(*next));
    } else {
      return std::nullopt;
    }
    ++next;
  }
  return out;
}

std::optional<int> ParseLangInteger(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
    // Allowing one past INT_MAX lets "-2147483648" through; the check also keeps the running value
    // from ever overflowing.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Positive 2147483648 passed the loop's check and is refused here.
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace kelvane
