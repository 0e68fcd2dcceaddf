#pragma once
// Integers written as decimal text, as the data files and the messages hold them: "-" for a
// negative value, then the digits without leading zeros ("0" for zero). Written by hand: the
// library's wide formatting goes through a printf, which the entries file's save would pay for
// on every entry.
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane {

// The text in a buffer of its own, for writers that only append it (no allocation).
class DecimalDigits {
 public:
  explicit DecimalDigits(std::int64_t value);
  std::wstring_view view() const { return {text_ + first_, kSize - first_}; }

 private:
  static constexpr std::size_t kSize = 20;  // 2^63 has 19 digits, and one for the sign
  wchar_t text_[kSize];
  std::size_t first_ = kSize;
};

inline std::wstring DecimalText(std::int64_t value) { return std::wstring(DecimalDigits(value).view()); }

}  // namespace kelvane
