/*
 * Checks two value rules of the store. Integer text is accepted only as ASCII decimal with an
 * optional sign, and only if it fits in 32 bits. Integer division rounds exact halves to the even
 * quotient.
 */
#include "store/value_rules.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(ValueRulesTest, IntegersAreDecimalWithASignAndFit32Bits) {
  const struct {
    std::wstring_view text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {L"0", 0},           {L"+17", 17},         {L"-16777208", -16777208},
      {L"2147483647", 2147483647}, {L"-2147483648", INT32_MIN},
      {L"2147483648", std::nullopt}, {L"99999999999999999999", std::nullopt},
      {L"", std::nullopt}, {L"-", std::nullopt}, {L"1.0", std::nullopt},
      {L"$10", std::nullopt}, {L"1 2", std::nullopt}, {L"\x0661", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(ValueRulesTest, RoundingTakesHalvesToTheEvenNeighbour) {
  // 5 / 10 is exactly 0.5, so the even neighbour 0 wins over 1. 15 / 10 and 25 / 10 both land on
  // the even 2 for the same reason.
  EXPECT_EQ(DivideRoundHalfEven(5, 10), 0);
  EXPECT_EQ(DivideRoundHalfEven(15, 10), 2);
  EXPECT_EQ(DivideRoundHalfEven(25, 10), 2);
  EXPECT_EQ(DivideRoundHalfEven(26, 10), 3);
  EXPECT_EQ(DivideRoundHalfEven(-5, 10), 0);
  EXPECT_EQ(DivideRoundHalfEven(-15, 10), -2);
  EXPECT_EQ(DivideRoundHalfEven(-14, 10), -1);
  // 5740000 / 1920 is about 2989.58, which is not a half, so it rounds to the nearer 2990.
  EXPECT_EQ(DivideRoundHalfEven(5740000, 1920), 2990);
}

}  // namespace
}  // namespace kelvane
