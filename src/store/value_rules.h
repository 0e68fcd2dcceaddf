#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvane {

// A decimal integer with an optional sign that fits 32 bits; nothing otherwise.
std::optional<std::int32_t> ParseInteger(std::wstring_view text);

// The boolean rule: a number in the system's number format (sign, digits, the decimal
// separator, an exponent) is true when it is not zero; otherwise True and False in any letter
// case; nothing for anything else, an empty text included.
std::optional<bool> ParseBoolean(std::wstring_view text, wchar_t decimal_separator);

// The nearest integer to numerator / denominator (denominator > 0), halves to the even
// neighbour; exact, so that a window at the middle of a work area rounds the same everywhere.
std::int64_t DivideRoundHalfEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace kelvane
