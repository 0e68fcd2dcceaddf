// The message catalogue against the documents it names: a key written wrong, or an English
// text that differs from the built-in document's, would show another text than the Parts give.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/lang_text.h"
#include "lang/message_catalogue.h"
#include "lang/messages.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

std::string PathOf(const MessageRow& row) {
  std::string path = row.place.group.empty() ? std::string() : std::string(row.place.group) + "/";
  return path + std::string(row.key);
}

std::optional<std::wstring> TextOf(const Language& language, const MessageRow& row) {
  const LangSection section = row.place.section;
  if (row.place.group.empty()) return language.RawText(section, {row.key});
  return language.RawText(section, {row.place.group, row.key});
}

class MessageCatalogueTest : public LanguageTest {
 protected:
  void LoadDocument(std::wstring setting) {
    ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
    ASSERT_TRUE(user.boxes().empty());
  }
};

TEST_F(MessageCatalogueTest, EveryKeyIsInTheBuiltInDocumentWithTheRowsEnglishText) {
  LoadDocument(kEnglishLanguage);
  int keyed = 0;
  for (const MessageRow& row : MessageRows()) {
    if (row.key.empty()) continue;
    ++keyed;
    SCOPED_TRACE(PathOf(row));
    const std::optional<std::wstring> text = TextOf(language, row);
    ASSERT_TRUE(text.has_value()) << "the built-in document has no such text";
    EXPECT_EQ(ExpandEscapes(*text), Utf8ToUtf16(row.english));
  }
  EXPECT_GT(keyed, 100);
}

// The translation may lack texts of Additions (they show in English); every other key must be
// there, or the translation would not pass the structure check.
TEST_F(MessageCatalogueTest, EveryKeyIsInTheGermanTranslationAdditionsMayFallBack) {
  AddLanguageFile(L"Deutsch.lng", ReadSourceFile("Languages/Deutsch.lng"));
  LoadDocument(L"Deutsch.lng");
  std::vector<std::string> english_in_german;
  for (const MessageRow& row : MessageRows()) {
    if (row.key.empty() || TextOf(language, row)) continue;
    if (row.place.section == LangSection::Additions) {
      english_in_german.push_back(PathOf(row));
    } else {
      ADD_FAILURE() << PathOf(row) << " is missing in Deutsch.lng";
    }
  }
  std::cout << "Additions shown in English in Deutsch.lng: "
            << (english_in_german.empty() ? "none" : "") << "\n";
  for (const std::string& path : english_in_german) std::cout << "  Additions/" << path << "\n";
}

TEST_F(MessageCatalogueTest, TextsWithoutAKeyStayEnglishAndFixedOnesKeepTheEnglishCaption) {
  AddLanguageFile(L"Deutsch.lng", ReadSourceFile("Languages/Deutsch.lng"));
  LoadDocument(L"Deutsch.lng");
  user.Answer(MessageResult::Yes);
  EXPECT_TRUE(Ask(user, language, Msg::CantLockVolume, {std::wstring(L"E"), std::wstring(L"Stick 50%"),
                                                         std::wstring(L"Zugriff verweigert")},
                  kNoWindow));
  Tell(user, language, Msg::NoLanguageChosen, {}, kOwner);
  Tell(user, language, Msg::SureDeleteEntry, {}, kOwner);
  EXPECT_EQ(user.boxes(),
            (std::vector<MessageBoxRequest>{
                {L"Unable to lock volume 'E' on \"Stick 50%\" !\r\n\r\nSystem message: Zugriff verweigert"
                 L"\r\n\r\nAre you sure you want to continue...?",
                 L"Warnung", MessageButtons::YesNo, MessageIcon::Warning, 2, kNoWindow},
                {L"A language for the interface must be selected...!", L"Warning", MessageButtons::Ok,
                 MessageIcon::Warning, 1, kOwner},
                {L"M\u00F6chten Sie diesen Eintrag wirklich l\u00F6schen...?", L"Warnung", MessageButtons::YesNo,
                 MessageIcon::Warning, 2, kOwner}}));
}

}  // namespace
}  // namespace kelvane::testing
