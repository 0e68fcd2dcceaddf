/*
 * Checks the two trims. TrimBlanks removes every code unit at or below the space from both ends,
 * in wide and narrow text alike. TrimWhiteSpace removes only the C library's white-space
 * characters. Both return a view into their argument, and TrimBlanks also runs at compile time.
 */
#include "text/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvane {
namespace {

TEST(TrimBlanks, TakesEveryCharacterAtOrBelowTheSpaceFromBothEnds) {
  struct Case {
    std::wstring text;
    std::wstring trimmed;
  };
  const Case cases[] = {
      {L"", L""},
      {L" \t\r\n ", L""},
      {L"  Win XP  ", L"Win XP"},
      {L"\tinner  blanks stay\t", L"inner  blanks stay"},
      {std::wstring(L"\0x\x01", 3), L"x"},
      {L"\x1F" L"x\x0B", L"x"},
      // Only control characters and the space: DEL and the no-break space are text.
      {L"\x7F" L"x\x7F", L"\x7F" L"x\x7F"},
      {L"\u00A0x\u00A0", L"\u00A0x\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << ::testing::PrintToString(c.text);
}

TEST(TrimBlanks, CountsBytesWithTheHighBitAsText) {
  // char is signed here: a byte above 0x7F must not count as a control character.
  EXPECT_EQ(TrimBlanks(std::string_view(" \xE9t\xE9\t")), "\xE9t\xE9");
  EXPECT_EQ(TrimBlanks(std::string_view("\x01 SanDisk \x1F")), "SanDisk");
  // A lone 0xA0 byte must stay; it would vanish if the comparison read the byte as a negative
  // value.
  EXPECT_EQ(TrimBlanks(std::string_view("\xA0")), "\xA0");
}

TEST(TrimWhiteSpace, TakesOnlyTheCLibrarysWhiteSpace) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\n\v\f\r", ""},
      {"  y\r\n", "y"},
      {"\x01y\x1B", "\x01y\x1B"},
      {" \xE9 ", "\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimWhiteSpace(c.text), c.trimmed) << ::testing::PrintToString(c.text);
}

TEST(Trims, GiveAViewIntoTheTextTheyAreGiven) {
  const std::wstring text = L"  name ";
  const std::wstring_view trimmed = TrimBlanks(text);
  // Comparing data pointers shows that no copy is made: the view starts two units into the
  // original string.
  EXPECT_EQ(trimmed.data(), text.data() + 2);
  static_assert(TrimBlanks(std::string_view(" a ")) == "a");
}

}  // namespace
}  // namespace kelvane
