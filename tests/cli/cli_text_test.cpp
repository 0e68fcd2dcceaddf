// The command's small text rules: columns on a terminal, the form of a drive's name, and how
// close a mistyped name is.
#include <gtest/gtest.h>

#include "cli/display_width.h"
#include "cli/entry_names.h"

namespace kelvane::cli {
namespace {

TEST(CliText, DisplayWidthCountsWideCharactersTwiceAndMarksNever) {
  struct Case {
    std::wstring text;
    std::size_t width;
  };
  const Case cases[] = {
      {L"Stick", 5},
      {L"Büro", 4},
      {L"Bu\u0308ro", 4},        // u + combining diaeresis
      {L"東京", 4},              // CJK ideographs
      {L"ｶﾅ", 2},                // halfwidth katakana stay narrow
      {L"ＡＢ", 4},              // fullwidth forms
      {L"한국", 4},              // Hangul syllables
      {L"\xD83D\xDE00", 2},      // U+1F600 as a surrogate pair
      {L"\xD840\xDC00x", 3},     // U+20000 (CJK extension B) and x
      {L"a\u200Db", 2},          // zero width joiner
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.width;
}

TEST(CliText, TheFormOfADrivesName) {
  for (const char* name : {"Acme Flash, 14.9 GB", "Kelvane Boot Stick, 1.00 MB", "Samsung SSD 970, 466 GB",
                           "A, 1.000 TB", "ATA ST1000, 0.977 TB"}) {
    EXPECT_TRUE(IsDriveNameForm(name)) << name;
  }
  for (const char* name : {"/dev/sdb", "sdb", "Acme Flash, 14.9GB", "Acme Flash 14.9 GB", ", 14.9 GB",
                           "Acme Flash, 14.9 gb", "Acme Flash, 14,9 GB", "Acme Flash, .9 GB", "Acme Flash, 14.9 PB",
                           "Acme Flash, 14.9 GB "}) {
    EXPECT_FALSE(IsDriveNameForm(name)) << name;
  }
}

TEST(CliText, TheClosestNameIgnoresCase) {
  EXPECT_EQ(EditDistance("Stik", "stick"), 1u);
  EXPECT_EQ(ClosestName("acme flash, 14.9GB", {"Samsung SSD 970, 466 GB", "Acme Flash, 14.9 GB"}),
            "Acme Flash, 14.9 GB");
  EXPECT_EQ(ClosestName("x", {}), std::nullopt);
}

}  // namespace
}  // namespace kelvane::cli
