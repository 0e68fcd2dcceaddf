/*
 * Checks that DecimalText writes a 64-bit integer in base ten, with a minus sign only for
 * negatives and no leading zeros. The cases include both ends of the int64 range, where the
 * minimum has no positive counterpart.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvane {
namespace {

TEST(DecimalText, WritesTheSignAndTheDigitsWithoutLeadingZeros) {
  struct Case {
    std::int64_t value;
    std::wstring text;
  };
  const Case cases[] = {
      {0, L"0"},
      {7, L"7"},
      {10, L"10"},
      {512, L"512"},
      {65535, L"65535"},
      {-1, L"-1"},
      {-2147483648LL, L"-2147483648"},
      {std::numeric_limits<std::int64_t>::max(), L"9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), L"-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace kelvane
