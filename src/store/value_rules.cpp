/*
 * Parses integers and booleans from configuration text and divides with round-half-to-even.
 * ParseBoolean tries ParseNumber first, which rewrites the locale's number into C form for strtod,
 * and only then tries the words true and false.
 */
#include "store/value_rules.h"

#include <cstdlib>
#include <string>

namespace kelvane {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Only A to Z are lowered, by adding 32, so `lower_word` must already be lower case.
bool SameAsciiWordIgnoringCase(std::wstring_view text, std::wstring_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    if (c != lower_word[i]) return false;
  }
  return true;
}

// A number with the given decimal separator: sign, digits, separator, digits, exponent. It is
// rewritten in the "C" format (the program never changes the C library's locale) and
// converted there; strtod must take the whole text.
std::optional<double> ParseNumber(std::wstring_view text, wchar_t separator) {
  std::string c_text;
  c_text.reserve(text.size());
  for (wchar_t c : text) {
    if (c == separator) {
      c_text += '.';
    } else if (IsDigit(c) || c == L'+' || c == L'-' || c == L'e' || c == L'E') {
      c_text += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  if (c_text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(c_text.c_str(), &end);
  // Partial conversions are refused: "1e" stops before the e and gives nothing, and "+-" converts
  // nothing at all.
  if (end != c_text.c_str() + c_text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::wstring_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
    negative = text[0] == L'-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - L'0');
    // Stops once the value passes 2147483648, the magnitude of INT32_MIN, so long digit strings
    // cannot overflow the long long.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  // A positive 2147483648 fails here, while -2147483648 passes.
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<bool> ParseBoolean(std::wstring_view text, wchar_t decimal_separator) {
  if (const auto number = ParseNumber(text, decimal_separator)) return *number != 0.0;
  if (SameAsciiWordIgnoringCase(text, L"true")) return true;
  if (SameAsciiWordIgnoringCase(text, L"false")) return false;
  return std::nullopt;
}

std::int64_t DivideRoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  // Example: -7 / 2 truncates to -3 with remainder -1, which is corrected to -4 with remainder 1.
  if (remainder < 0) {  // floor division
    --quotient;
    remainder += denominator;
  }
  const std::int64_t twice = 2 * remainder;
  // In that example, twice equals 2, the denominator, and -4 is even, so -3.5 stays -4. Likewise 5
  // / 2 gives 2 and 7 / 2 gives 4.
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace kelvane
