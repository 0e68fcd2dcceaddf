/*
 * Checks Win32Locale's conversions through the system ANSI code page, its case-insensitive
 * comparison and its decimal separator, and that Win32Fonts lists screen font names without
 * duplicates or '@' names.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/fonts_win32.h"
#include "platform/win32/locale_win32.h"

namespace kelvane::win32 {
namespace {

TEST(Win32LocaleTest, ConvertsThroughTheSystemCodePage) {
  Win32Locale locale;
  EXPECT_EQ(locale.ToCodePage(L"SanDisk Cruzer, 7.5 GB"), "SanDisk Cruzer, 7.5 GB");
  EXPECT_EQ(locale.FromCodePage("USB Flash Disk, 3.8 GB"), L"USB Flash Disk, 3.8 GB");
  EXPECT_EQ(locale.ToCodePage(L""), "");
  // The single byte for é is checked only under code page 1252; other code pages map it
  // differently or not at all.
  if (::GetACP() == 1252) {
    EXPECT_EQ(locale.ToCodePage(L"Caf\u00e9"), "Caf\xe9");
    EXPECT_EQ(locale.FromCodePage("Caf\xe9"), L"Caf\u00e9");
  }
}

TEST(Win32LocaleTest, ComparesWithoutCaseAndHasADecimalSeparator) {
  Win32Locale locale;
  EXPECT_TRUE(locale.SameTextIgnoringCase(L"Courier New", L"COURIER new"));
  EXPECT_FALSE(locale.SameTextIgnoringCase(L"Courier New", L"Courier"));
  const wchar_t separator = locale.DecimalSeparator();
  // The separator comes from the user's locale, so either of the two is accepted.
  EXPECT_TRUE(separator == L'.' || separator == L',') << static_cast<int>(separator);
}

TEST(Win32FontsTest, ListsEachScreenFontOnce) {
  const std::vector<std::wstring> names = Win32Fonts().ScreenFontNames();
  ASSERT_FALSE(names.empty());
  std::vector<std::wstring> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  // adjacent_find on the sorted copy finds any name that appears twice.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // The failure message gives the name's length, because a wide string cannot go into the narrow
  // stream.
  for (const std::wstring& name : names) EXPECT_NE(name.front(), L'@') << name.size();
}

}  // namespace
}  // namespace kelvane::win32
