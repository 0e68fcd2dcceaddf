#include "store/value_rules.h"

#include <cstdlib>
#include <string>

namespace kelvane {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool SameAsciiWordIgnoringCase(std::wstring_view text, std::wstring_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    if (c != lower_word[i]) return false;
  }
  return true;
}

// A number with the given decimal separator: it is rewritten in the "C" format (the program
// never changes the C library's locale) and converted there.
std::optional<double> ParseNumber(std::wstring_view text, wchar_t separator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  std::string digits;  // mantissa digits without the separator
  long long point = -1;
  bool any = false;
  for (; i < n; ++i) {
    if (IsDigit(text[i])) {
      digits += static_cast<char>(text[i]);
      any = true;
    } else if (text[i] == separator && point < 0) {
      point = static_cast<long long>(digits.size());
    } else {
      break;
    }
  }
  if (!any) return std::nullopt;
  long long exponent = 0;
  if (i < n && (text[i] == L'e' || text[i] == L'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) negative_exponent = text[i++] == L'-';
    if (i == n) return std::nullopt;
    for (; i < n; ++i) {
      if (!IsDigit(text[i])) return std::nullopt;
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - L'0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  std::string number = (negative ? "-" : "") + digits.substr(0, point < 0 ? digits.size() : point);
  if (number.empty() || number == "-") number += '0';
  if (point >= 0) number += "." + digits.substr(static_cast<std::size_t>(point));
  number += "e" + std::to_string(exponent);
  return std::strtod(number.c_str(), nullptr);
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
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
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
  if (remainder < 0) {  // floor division
    --quotient;
    remainder += denominator;
  }
  const std::int64_t twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace kelvane
