// The translation shipped beside the program must pass the structure check and keep every
// message's placeholders, or its users would see English.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "english_table.h"
#include "lang/language_list.h"
#include "lang_test_support.h"
#include "text/utf.h"

namespace kelvane::testing {
namespace {

// The "%" sequences of a format, in order ("%%" included).
std::wstring Placeholders(const std::wstring& format) {
  // Each '%' takes the character after it, and ++i skips that character, so "%%" counts as one
  // sequence. A '%' in the last position is dropped. For example, "50%% of %s" gives "%%%s".
  std::wstring found;
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != L'%') continue;
    found += format.substr(i, 2);
    ++i;
  }
  return found;
}

class GermanTranslation : public LanguageTest {
 protected:
  // Every test of this fixture starts with the German file registered.
  GermanTranslation() { AddLanguageFile(L"Deutsch.lng", ReadSourceFile("Languages/Deutsch.lng")); }
};

TEST_F(GermanTranslation, LoadsWithoutWarningAndKeepsEveryPlaceholder) {
  std::wstring setting = L"Deutsch.lng";
  ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(language.DisplayText(), L"Deutsch, translated by Kelvane-\u00DCbersetzerteam");
  EXPECT_EQ(language.GetLangText(LangSection::Main, {"Buttons", "Delete"}, "Delete"),
            L"L\u00F6schen");

  // Each English table entry must exist in German; "(missing)" is the fallback that marks its
  // absence. Its placeholders must also match in the same order.
  for (const EnglishText& entry : kEnglishTexts) {
    const std::wstring german = LookUp(language, entry.section, entry.path, "(missing)");
    EXPECT_NE(german, L"(missing)") << entry.path;
    EXPECT_EQ(Placeholders(german), Placeholders(FromUtf8(entry.text))) << entry.path;
  }
  // The two integers fill the German format, and its "%%" prints as the single "%" of "50%".
  EXPECT_EQ(language.GetLangTextFmt(LangSection::AddEdit, {"Messages", "MoreThanHalfRam"},
                                    "English", {5000LL, 8000LL}),
            L"Sie haben mehr als 50% des gesamten\r\nphysischen Arbeitsspeichers zugewiesen "
            L"(5000 von 8000 MB) !\r\n\r\nSind Sie sicher, dass das klug ist...?");
}

TEST_F(GermanTranslation, IsOfferedBeforeTheBuiltInEnglish) {
  // ElementsAre also checks the order: the German file comes first, then the built-in English with
  // the setting "ENGLISH".
  EXPECT_THAT(ListLanguages(sources),
              ::testing::ElementsAre(
                  LanguageChoice{L"Deutsch, translated by Kelvane-\u00DCbersetzerteam",
                                 L"Deutsch.lng"},
                  LanguageChoice{L"English, translated by Kelvane translators' team",
                                 L"ENGLISH"}));
}

}  // namespace
}  // namespace kelvane::testing
