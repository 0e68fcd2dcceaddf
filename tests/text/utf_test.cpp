#include "text/utf.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Code units written out, so that a surrogate alone can stand in a case.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring text;
  for (const unsigned u : units) text += static_cast<wchar_t>(u);
  return text;
}

TEST(FromUtf8, DecodesAndGivesOneReplacementPerBadByte) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"", L""},
      {"plain ASCII", L"plain ASCII"},
      {"Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe"},
      {"\xE2\x82\xAC", L"\u20AC"},
      {"\xEF\xBF\xBF", Units({0xFFFF})},
      // Above U+FFFF: a surrogate pair.
      {"\xF0\x9D\x84\x9E", Units({0xD834, 0xDD1E})},
      {"\xF4\x8F\xBF\xBF", Units({0xDBFF, 0xDFFF})},
      // A byte that cannot begin a sequence, and a sequence cut off by the end.
      {"a\xFF" "b\xC3", L"a\uFFFDb\uFFFD"},
      {"\x80", L"\uFFFD"},
      {"\xF8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      // A lead byte without its continuation: the lead is replaced, the next byte read anew.
      {"\xE2\x28\xA1", L"\uFFFD(\uFFFD"},
      {"\xE2\x82", L"\uFFFD\uFFFD"},
      // Overlong, an encoded surrogate and beyond U+10FFFF: each byte replaced.
      {"\xC0\xAF", L"\uFFFD\uFFFD"},
      {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
}

TEST(ToUtf8, EncodesPairsAndReplacesUnpairedSurrogates) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  };
  const Case cases[] = {
      {L"", ""},
      {L"plain ASCII", "plain ASCII"},
      {L"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F" "e"},
      {L"\u20AC", "\xE2\x82\xAC"},
      {Units({0xD834, 0xDD1E}), "\xF0\x9D\x84\x9E"},
      {Units({0xD834}), "\xEF\xBF\xBD"},
      {Units({0xD834, 'A'}), "\xEF\xBF\xBD" "A"},
      {Units({0xDD1E, 0xD834}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {Units({'x', 0xDC00, 'y'}), "x\xEF\xBF\xBDy"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.wide), c.utf8) << ::testing::PrintToString(c.utf8);
}

TEST(Utf8, WellFormedTextRoundTrips) {
  const std::wstring texts[] = {
      L"",
      L"C:\\VMs\\Win 10\\Win 10.vbox",
      L"\u00E9t\u00E9 \u65E5\u672C\u8A9E \uFFFD",
      Units({'a', 0xD83D, 0xDE00, 'b', 0xDBFF, 0xDFFF}),
      Units({0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF}),
  };
  for (const std::wstring& text : texts) EXPECT_EQ(FromUtf8(ToUtf8(text)), text) << ToUtf8(text);
}

TEST(AppendUtf8, UsesTheShortestFormAtEachBoundary) {
  struct Case {
    char32_t code_point;
    std::string utf8;
  };
  const Case cases[] = {
      {0x00, std::string(1, '\0')}, {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},           {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    AppendUtf8(out, c.code_point);
    EXPECT_EQ(out, "<" + c.utf8) << static_cast<unsigned>(c.code_point);
  }
}

}  // namespace
}  // namespace kelvane
