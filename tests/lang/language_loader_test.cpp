/*
 * Checks LoadLanguage, which reads the document named by the setting and writes back the name of
 * the document actually in use. A folder file must match the built-in English document in
 * structure, except within Additions; resources skip that check. A file that fails the check or
 * cannot be read, and a resource that is missing, unloadable or not XML, fall back to English
 * after one warning box. A built-in English document that cannot be used ends in the fatal result
 * with an error box.
 */
#include <gtest/gtest.h>

#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

constexpr wchar_t kCorruptFile[] =
    L"Corrupt language file !\r\n\r\nThe default language (english) was loaded...";
constexpr wchar_t kCorruptResource[] =
    L"Corrupt language resource !\r\n\r\nThe default language (english) was loaded...";
// Shown with the Error caption and icon, and only when the built-in English document is unusable.
constexpr wchar_t kCorruptProgram[] =
    L"Corrupt application exe file !\r\n\r\nThe application will now be terminated...";

class LoadLanguageTest : public LanguageTest {
 protected:
  // Exactly one box must have been shown, with only an OK button, and owned by the window handle
  // passed to Load.
  void ExpectOneBox(const wchar_t* text, const wchar_t* caption, MessageIcon icon) {
    ASSERT_EQ(user.boxes().size(), 1u);
    const MessageBoxRequest& box = user.boxes()[0];
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.icon, icon);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.owner, kOwner);
  }

  // Reads a text that Retexted changes, so the result shows which document is in use.
  std::wstring CantCreateText() const {
    return language.GetLangText(LangSection::Main, {"Messages", "CantCreate"}, "default");
  }
};

// A copy of the English document with only texts changed.
std::string Retexted() {
  // The new name shows up in the display text, which tells this copy apart from English.
  std::string doc = ReplaceOnce(EnglishDocument(), "<Name>English</Name>", "<Name>Pirate</Name>");
  return ReplaceOnce(doc, "<CantCreate>Could not create \"%s\" !</CantCreate>",
                     "<CantCreate>Arr, no \"%s\" !</CantCreate>");
}

TEST_F(LoadLanguageTest, EnglishComesFromTheBuiltInDocument) {
  std::wstring setting = kEnglishLanguage;
  EXPECT_EQ(Load(setting), LoadLanguageResult::Loaded);
  EXPECT_EQ(setting, kEnglishLanguage);
  EXPECT_TRUE(user.boxes().empty());
  // English gives its own text with the %s left in, not the lookup default.
  EXPECT_EQ(CantCreateText(), L"Could not create \"%s\" !");
}

TEST_F(LoadLanguageTest, AFileWithOnlyTextsChangedLoadsSilently) {
  AddLanguageFile(L"Pirate.lng", Retexted());
  std::wstring setting = L"Pirate.lng";
  EXPECT_EQ(Load(setting), LoadLanguageResult::Loaded);
  EXPECT_EQ(setting, L"Pirate.lng");
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(CantCreateText(), L"Arr, no \"%s\" !");
  // The author comes unchanged from the English copy, so only the name differs.
  EXPECT_EQ(language.DisplayText(), L"Pirate, translated by Kelvane translators' team");
  EXPECT_EQ(files.open_handles(), 0);
}

TEST_F(LoadLanguageTest, AFileWhoseStructureDiffersFallsBackToEnglish) {
  const std::string retexted = Retexted();
  const std::string empty_message = "<CantCreate></CantCreate>";
  struct Case { const char* what; std::string document; };
  // Each case keeps the texts but changes the element structure: a removed, added or moved
  // element, a comment, or the root name. Emptying an element's text also counts as a change, as
  // do a document that is not well-formed and an empty file.
  const Case cases[] = {
      {"one message removed", ReplaceOnce(retexted, "<NoInternet>No internet connection "
                                                    "detected !</NoInternet>", "")},
      {"one message added", ReplaceOnce(retexted, "<Messages>", "<Messages><Extra>x</Extra>")},
      {"two messages swapped",
       ReplaceOnce(ReplaceOnce(retexted, "<CancelHide>Hide</CancelHide>", ""),
                   "<WaitingVBSVCToClose>", "<CancelHide>Hide</CancelHide><WaitingVBSVCToClose>")},
      {"an emptied text", ReplaceOnce(retexted, "<CantCreate>Arr, no \"%s\" !</CantCreate>",
                                      empty_message)},
      {"a comment added", ReplaceOnce(retexted, "<Main>", "<Main><!-- note -->")},
      {"a renamed root", ReplaceOnce(ReplaceOnce(retexted, "<Interface>", "<Face>"),
                                     "</Interface>", "</Face>")},
      {"not well-formed", ReplaceOnce(retexted, "</Interface>", "")},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Language and user for each case keep one case's document and boxes out of the next.
    Language fresh;
    fakes::ScriptedUser answers;
    AddLanguageFile(L"Broken.lng", c.document);
    std::wstring setting = L"Broken.lng";
    EXPECT_EQ(fresh.LoadLanguage(setting, sources, answers, kOwner),
              LoadLanguageResult::FellBack);
    // After a fallback the setting names the English resource instead of the broken file.
    EXPECT_EQ(setting, kEnglishLanguage);
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].text, kCorruptFile);
    EXPECT_EQ(answers.boxes()[0].caption, L"Warning");
    EXPECT_EQ(answers.boxes()[0].icon, MessageIcon::Warning);
    // The English text is back, not the changed one from the file.
    EXPECT_EQ(fresh.GetLangText(LangSection::Main, {"Messages", "CantCreate"}, "default"),
              L"Could not create \"%s\" !");
    EXPECT_EQ(fresh.DisplayText(), L"English, translated by Kelvane translators' team");
  }
}

// Texts added after the first documents live in Additions, which the structure check leaves out
// on both sides: older translations keep loading and show English for the texts they lack.
TEST_F(LoadLanguageTest, TheAdditionsAreLeftOutOfTheStructureCheck) {
  // A translated addition lets each case show whether the file's Additions are read or the lookup
  // falls back.
  const std::string retexted = ReplaceOnce(
      Retexted(), "<NoEntries>The file holds text, but no entry could be found in it.</NoEntries>",
      "<NoEntries>Arr, no entries.</NoEntries>");
  const auto additions_at = retexted.find("  <Additions>");
  // The cut runs from the two spaces before the opening tag to just past the closing tag and its
  // newline. The 13 is the 12 characters of the closing tag plus that newline.
  const auto additions_end = retexted.find("</Additions>\n") + 13;
  ASSERT_NE(additions_at, std::string::npos);
  const std::string additions = retexted.substr(additions_at, additions_end - additions_at);
  const std::string without = ReplaceOnce(retexted, additions, "");
  const wchar_t* const too_long = L"The file holds more than %d characters, the most this program reads.";
  struct Case {
    const char* what;
    std::string document;
    // Two additions as the lookup then finds them (a translated one, an English one).
    const wchar_t* no_entries;
    const wchar_t* too_long;
  };
  // Without Additions, or with an empty one, both additions give the default. Removing TooLong
  // affects only that text. Unknown elements inside Additions, and Additions placed before Main,
  // still load and keep the translation.
  const Case cases[] = {
      {"no Additions at all", without, L"default", L"default"},
      {"an addition missing",
       ReplaceOnce(retexted, "<TooLong>The file holds more than %d characters, the most this "
                             "program reads.</TooLong>", ""),
       L"Arr, no entries.", L"default"},
      {"an unknown addition and a group of another helper",
       ReplaceOnce(retexted, "<DataFiles>", "<Later><Text>x</Text></Later><DataFiles><Odd/>"),
       L"Arr, no entries.", too_long},
      {"Additions in another place", ReplaceOnce(without, "<Main>", additions + "<Main>"),
       L"Arr, no entries.", too_long},
      {"Additions empty", ReplaceOnce(retexted, additions, "<Additions/>"), L"default",
       L"default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Language fresh;
    fakes::ScriptedUser answers;
    AddLanguageFile(L"Older.lng", c.document);
    std::wstring setting = L"Older.lng";
    EXPECT_EQ(fresh.LoadLanguage(setting, sources, answers, kOwner), LoadLanguageResult::Loaded);
    EXPECT_EQ(setting, L"Older.lng");
    EXPECT_TRUE(answers.boxes().empty());
    EXPECT_EQ(fresh.GetLangText(LangSection::Main, {"Messages", "CantCreate"}, "default"),
              L"Arr, no \"%s\" !");
    EXPECT_EQ(fresh.GetLangText(LangSection::Additions, {"DataFiles", "NoEntries"}, "default"),
              c.no_entries);
    EXPECT_EQ(fresh.GetLangText(LangSection::Additions, {"DataFiles", "TooLong"}, "default"),
              c.too_long);
  }

  // Outside Additions the check is as strict as before.
  AddLanguageFile(L"Broken.lng", ReplaceOnce(without, "<Main>", "<Main><Extra>x</Extra>"));
  // An extra element in Main still fails the check, even in a file that has no Additions.
  std::wstring setting = L"Broken.lng";
  EXPECT_EQ(Load(setting), LoadLanguageResult::FellBack);
}

TEST_F(LoadLanguageTest, ADeletedFileGivesTheResourceWarning) {
  std::wstring setting = L"Deleted.lng";
  // A setting that names no existing file gets the resource warning, not the file one.
  EXPECT_EQ(Load(setting), LoadLanguageResult::FellBack);
  EXPECT_EQ(setting, kEnglishLanguage);
  ExpectOneBox(kCorruptResource, L"Warning", MessageIcon::Warning);
  EXPECT_EQ(CantCreateText(), L"Could not create \"%s\" !");
}

TEST_F(LoadLanguageTest, AnUnreadableFileFallsBackWithTheFileWarning) {
  AddLanguageFile(L"Locked.lng", Retexted());
  // The fake's file reads are made to fail, so the file exists but cannot be read. This gives the
  // file warning.
  files.Fail(fakes::FsCall::ReadFile, 32);
  std::wstring setting = L"Locked.lng";
  EXPECT_EQ(Load(setting), LoadLanguageResult::FellBack);
  ExpectOneBox(kCorruptFile, L"Warning", MessageIcon::Warning);
}

TEST_F(LoadLanguageTest, ABuiltInResourceLoadsWithoutTheStructureCheck) {
  resources.Add(kLanguageResourceType, L"PIRATE",
                Bytes("<Interface><Language><Name>Pirate</Name><Author>Crew</Author>"
                      "</Language></Interface>"));
  std::wstring setting = L"PIRATE";
  EXPECT_EQ(Load(setting), LoadLanguageResult::Loaded);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(language.DisplayText(), L"Pirate, translated by Crew");
  // The resource has no Main group and still loads, so this lookup gives the default.
  EXPECT_EQ(CantCreateText(), L"default");
}

TEST_F(LoadLanguageTest, AnUnloadableResourceGivesTheResourceWarning) {
  resources.AddUnloadable(kLanguageResourceType, L"BROKEN");
  resources.Add(kLanguageResourceType, L"JUNK", Bytes("not xml"));
  // A resource that cannot be loaded and one that is not XML both end in the resource warning.
  for (const wchar_t* name : {L"BROKEN", L"JUNK"}) {
    fakes::ScriptedUser answers;
    std::wstring setting = name;
    EXPECT_EQ(language.LoadLanguage(setting, sources, answers, kOwner),
              LoadLanguageResult::FellBack);
    EXPECT_EQ(setting, kEnglishLanguage);
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].text, kCorruptResource);
  }
}

// Without a usable built-in document every road ends in the fatal error, which the caller
// turns into an aborted start-up that saves nothing.
TEST_F(LoadLanguageTest, AMissingBuiltInDocumentIsFatal) {
  struct Case { const char* what; std::wstring setting; bool add_file; };
  const Case cases[] = {
      {"English chosen", kEnglishLanguage, false},
      {"file to compare", L"Pirate.lng", true},
      {"fallback for a missing language", L"Gone.lng", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeResources no_resources;
    // The English resource is not well-formed, so the built-in document is unusable in every case.
    no_resources.Add(kLanguageResourceType, kEnglishLanguage, Bytes("<Interface>"));
    const LanguageSources broken{files, no_resources, kFolder};
    if (c.add_file) AddLanguageFile(L"Pirate.lng", Retexted());
    fakes::ScriptedUser answers;
    Language fresh;
    std::wstring setting = c.setting;
    EXPECT_EQ(fresh.LoadLanguage(setting, broken, answers, kOwner), LoadLanguageResult::Fatal);
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].text, kCorruptProgram);
    EXPECT_EQ(answers.boxes()[0].caption, L"Error");
    EXPECT_EQ(answers.boxes()[0].icon, MessageIcon::Error);
    // Nothing usable is loaded after the fatal result, so lookups give their defaults.
    EXPECT_EQ(fresh.GetLangText(LangSection::Main, {"Buttons", "Start"}, "Start"), L"Start");
  }
  // With no English resource at all, the result is fatal too.
  fakes::FakeResources none;
  std::wstring setting = kEnglishLanguage;
  EXPECT_EQ(language.LoadLanguage(setting, {files, none, kFolder}, user, kOwner),
            LoadLanguageResult::Fatal);
}

TEST_F(LoadLanguageTest, ReloadingReplacesTheDocumentInUse) {
  AddLanguageFile(L"Pirate.lng", Retexted());
  std::wstring setting = L"Pirate.lng";
  ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
  // Loading English after a file replaces the changed texts instead of keeping them.
  setting = kEnglishLanguage;
  ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
  EXPECT_EQ(CantCreateText(), L"Could not create \"%s\" !");
}

}  // namespace
}  // namespace kelvane::testing
