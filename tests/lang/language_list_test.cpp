/*
 * Checks ListLanguages, which offers the .lng files of the languages folder first and the language
 * resources after them. Each choice is shown by its name and author. A choice whose display text
 * is already listed is dropped. Documents that do not parse, lack an author, or cannot be loaded
 * are left out, as are files with another extension.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lang/language_list.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

// A minimal document holding only the Language group that the list reads.
std::string Named(std::string_view name, std::string_view author) {
  return "<?xml version=\"1.0\"?><Interface><Language><Name>" + std::string(name) +
         "</Name><Author>" + std::string(author) + "</Author></Language></Interface>";
}

using ListLanguagesTest = LanguageTest;

TEST_F(ListLanguagesTest, FilesFirstThenResourcesOncePerDisplayText) {
  AddLanguageFile(L"a.lng", Named("Deutsch", "Team"));
  AddLanguageFile(L"b.lng", Named("Deutsch", "Team"));     // same display text: left out
  AddLanguageFile(L"c.lng", Named("Deutsch", "Others"));
  AddLanguageFile(L"d.lng", "<Interface><Language><Name>No author</Name></Language></Interface>");
  AddLanguageFile(L"e.lng", "broken <");
  AddLanguageFile(L"f.txt", Named("Not", "listed"));
  // Its display text equals that of the built-in English resource, so the resource is the one left
  // out of the list.
  AddLanguageFile(L"g.lng", Named("English", "Kelvane translators' team"));
  resources.Add(kLanguageResourceType, L"PIRATE", Bytes(Named("Pirate", "Crew")));
  resources.AddUnloadable(kLanguageResourceType, L"GONE");

  EXPECT_THAT(ListLanguages(sources),
              ::testing::ElementsAre(
                  LanguageChoice{L"Deutsch, translated by Team", L"a.lng"},
                  LanguageChoice{L"Deutsch, translated by Others", L"c.lng"},
                  LanguageChoice{L"English, translated by Kelvane translators' team", L"g.lng"},
                  LanguageChoice{L"Pirate, translated by Crew", L"PIRATE"}));
  // Every file opened for reading has been closed again.
  EXPECT_EQ(files.open_handles(), 0);
}

TEST_F(ListLanguagesTest, TheBuiltInEnglishDocumentIsOffered) {
  EXPECT_THAT(ListLanguages(sources),
              ::testing::ElementsAre(LanguageChoice{
                  L"English, translated by Kelvane translators' team", L"ENGLISH"}));
}

TEST_F(ListLanguagesTest, ReadsTheDocumentElementWhateverItsNameAndEncoding) {
  // UTF-16LE with a byte-order mark, no XML declaration.
  const std::wstring text = L"<Doc><Language><Name>\u00C9sperant</Name><Author>X</Author>"
                            L"</Language></Doc>";
  // The bytes FF FE are the UTF-16LE byte-order mark. Each character then follows, low byte first.
  std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
  for (wchar_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  files.AddFile(std::wstring(kFolder) + L"\\w.lng", bytes);
  const auto list = ListLanguages(sources);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], (LanguageChoice{L"\u00C9sperant, translated by X", L"w.lng"}));
}

}  // namespace
}  // namespace kelvane::testing
