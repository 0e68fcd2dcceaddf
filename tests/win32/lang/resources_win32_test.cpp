/*
 * Checks the Win32 program-resource reader against the resources built into the test program. It
 * lists names per type, loads bytes that must equal the source XML files, matches
 * case-insensitively, and gives nothing for absent names or types. The same reader then feeds the
 * language loader and the language list. There the fake file system's Languages folder is empty,
 * so every language found must come from the embedded resources.
 */
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "lang/language_list.h"
#include "platform/win32/resources_win32.h"

namespace kelvane {
namespace {

// Reads a file under the source tree as raw bytes; if it cannot be opened, the stream iterator
// ends at once and the vector is empty.
std::vector<std::uint8_t> SourceBytes(const char* relative) {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Win32ProgramResources, ListsNamesAndLoadsTheExactBytes) {
  win32::Win32ProgramResources resources;
  // The listed order is checked exactly: both named resources first, then the numbered one.
  EXPECT_THAT(resources.Names(L"Languages"), ::testing::ElementsAre(L"ENGLISH",
                                                                             L"PIRATE", L"#7"));
  const auto english = resources.Load(L"Languages", L"ENGLISH");
  ASSERT_TRUE(english);
  EXPECT_EQ(*english, SourceBytes("src/lang/English.xml"));
  // Names and types are found without regard to case, as the setting may spell them.
  EXPECT_TRUE(resources.Load(L"LANGUAGES", L"english"));
  EXPECT_TRUE(resources.Load(L"Languages", L"#7"));
  EXPECT_FALSE(resources.Load(L"Languages", L"MISSING"));
  EXPECT_TRUE(resources.Names(L"NoSuchType").empty());
}

TEST(Win32ProgramResources, FeedTheLanguageLoaderAndList) {
  win32::Win32ProgramResources resources;
  fakes::FakeFileSystem files;
  files.AddDirectory(L"C:\\K\\Languages");
  // The folder exists but holds nothing, so each language the loader and ListLanguages find comes
  // from the resources.
  const LanguageSources sources{files, resources, L"C:\\K\\Languages"};
  fakes::ScriptedUser user;
  Language language;
  std::wstring setting = L"ENGLISH";
  ASSERT_EQ(language.LoadLanguage(setting, sources, user, kNoWindow), LoadLanguageResult::Loaded);
  EXPECT_EQ(language.GetLangText(LangSection::Main, {"Messages", "NotVolDrive"}, "?"),
            L"Not a volume or drive !");
  setting = L"PIRATE";
  ASSERT_EQ(language.LoadLanguage(setting, sources, user, kNoWindow), LoadLanguageResult::Loaded);
  EXPECT_EQ(language.DisplayText(), L"Pirate, translated by Crew");
  // Neither load asked the user anything.
  EXPECT_TRUE(user.boxes().empty());

  const auto list = ListLanguages(sources);
  ASSERT_EQ(list.size(), 2u);  // the numbered copy of Pirate has the same display text
  EXPECT_THAT(list, ::testing::Contains(LanguageChoice{
                        L"English, translated by Kelvane translators' team", L"ENGLISH"}));
}

}  // namespace
}  // namespace kelvane
