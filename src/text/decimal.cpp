#include "text/decimal.h"

namespace kelvane {

DecimalDigits::DecimalDigits(std::int64_t value) {
  // In unsigned arithmetic, so that the smallest value has its magnitude too.
  std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    text_[--first_] = static_cast<wchar_t>(L'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) text_[--first_] = L'-';
}

}  // namespace kelvane
