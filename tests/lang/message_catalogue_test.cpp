// The message catalogue against the documents it names: a key written wrong, or an English
// text that differs from the built-in document's, would show another text than the program means.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/fake_progress.h"
#include "lang/lang_text.h"
#include "text/utf.h"
#include "lang/message_catalogue.h"
#include "lang/messages.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

// Builds the label "group/key", or just the key when the row has no group; for example group
// "Messages" and key "X" give "Messages/X". It names each failing row the way the document nests
// it.
std::string PathOf(const MessageRow& row) {
  std::string path = row.place.group.empty() ? std::string() : std::string(row.place.group) + "/";
  return path + std::string(row.key);
}

// Reads the unexpanded text at the row's section. The path has one step for an ungrouped row and
// two steps otherwise. The tests treat an empty optional as the document lacking the text.
std::optional<std::wstring> TextOf(const Language& language, const MessageRow& row) {
  const LangSection section = row.place.section;
  // An empty group is left out of the path instead of being passed as an empty first step.
  if (row.place.group.empty()) return language.RawText(section, {row.key});
  return language.RawText(section, {row.place.group, row.key});
}

class MessageCatalogueTest : public LanguageTest {
 protected:
  // Loads the language named by `setting`. A failed ASSERT here ends only this helper, not the
  // calling test, which then runs on with whatever got loaded.
  void LoadDocument(std::wstring setting) {
    ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
    // Loading must show no box at all, so a document that loads only with a warning fails here.
    ASSERT_TRUE(user.boxes().empty());
  }
};

TEST_F(MessageCatalogueTest, EveryKeyIsInTheBuiltInDocumentWithTheRowsEnglishText) {
  LoadDocument(kEnglishLanguage);
  int keyed = 0;
  for (const MessageRow& row : MessageRows()) {
    // Rows without a key are texts the document does not hold; they are neither looked up nor
    // counted.
    if (row.key.empty()) continue;
    ++keyed;
    // Every failure inside this iteration is labelled with the row's path.
    SCOPED_TRACE(PathOf(row));
    const std::optional<std::wstring> text = TextOf(language, row);
    // A missing key stops the whole test at the first such row, because the comparison below would
    // dereference an empty optional.
    ASSERT_TRUE(text.has_value()) << "the built-in document has no such text";
    // The document's text goes through ExpandEscapes and the row's UTF-8 English through FromUtf8,
    // so both sides are compared as the same wide text.
    EXPECT_EQ(ExpandEscapes(*text), FromUtf8(row.english));
  }
  // Guards against a loop that passes only because it checked almost nothing: at least 101 keyed
  // rows must have been compared.
  EXPECT_GT(keyed, 100);
}

// The translation may lack texts of Additions (they show in English); every other key must be
// there, or the translation would not pass the structure check.
TEST_F(MessageCatalogueTest, EveryKeyIsInTheGermanTranslationAdditionsMayFallBack) {
  // The German file is read from the source tree and registered under its file name, which is also
  // the setting that loads it.
  AddLanguageFile(L"Deutsch.lng", ReadSourceFile("Languages/Deutsch.lng"));
  LoadDocument(L"Deutsch.lng");
  std::vector<std::string> english_in_german;
  for (const MessageRow& row : MessageRows()) {
    // Keyed rows that the translation holds need no further check.
    if (row.key.empty() || TextOf(language, row)) continue;
    // A missing Additions text is only collected; a missing key in any other section fails the
    // test.
    if (row.place.section == LangSection::Additions) {
      english_in_german.push_back(PathOf(row));
    } else {
      ADD_FAILURE() << PathOf(row) << " is missing in Deutsch.lng";
    }
  }
  // The report goes to standard output and prints "none" when nothing falls back; it never fails
  // the test.
  std::cout << "Additions shown in English in Deutsch.lng: "
            << (english_in_german.empty() ? "none" : "") << "\n";
  for (const std::string& path : english_in_german) std::cout << "  Additions/" << path << "\n";
}

// Whoever answers for the user (the command's --yes) may say Yes to every question but these:
// after them the host would keep a volume mounted on the disk the guest writes to.
TEST(MessageCatalogue, OnlyTheVolumeQuestionsLetHostAndGuestShareADisk) {
  // Gathers, in catalogue order, the ids of every row whose box is flagged yes_shares_disk.
  std::vector<Msg> sharing;
  for (const MessageRow& row : MessageRows()) {
    if (row.box.yes_shares_disk) sharing.push_back(row.id);
  }
  // Vector equality checks both the set and the order, so a newly flagged row or a reordering
  // fails the test.
  EXPECT_EQ(sharing, (std::vector<Msg>{Msg::CantAccessVolume, Msg::UnableDismVolume, Msg::CantLockVolume}));
}

TEST_F(MessageCatalogueTest, TextsWithoutAKeyStayEnglishAndFixedOnesKeepTheEnglishCaption) {
  AddLanguageFile(L"Deutsch.lng", ReadSourceFile("Languages/Deutsch.lng"));
  LoadDocument(L"Deutsch.lng");
  user.Answer(MessageResult::Yes);
  // The three arguments fill the message's placeholders in order: volume letter, drive name,
  // system message. "Stick 50%" shows that a percent sign inside an argument appears as it is.
  EXPECT_TRUE(Ask(user, language, Msg::CantLockVolume, {std::wstring(L"E"), std::wstring(L"Stick 50%"),
                                                         std::wstring(L"Zugriff verweigert")},
                  kNoWindow));
  // NoLanguageChosen keeps its English text and its English caption "Warning" even with German
  // loaded. The other two boxes take the German caption "Warnung".
  Tell(user, language, Msg::NoLanguageChosen, {}, kOwner);
  Tell(user, language, Msg::SureDeleteEntry, {}, kOwner);
  EXPECT_EQ(user.boxes(),
            (std::vector<MessageBoxRequest>{
                {L"Unable to lock volume 'E' on \"Stick 50%\" !\r\n\r\nSystem message: Zugriff verweigert"
                 L"\r\n\r\nAre you sure you want to continue...?",
                 L"Warnung", MessageButtons::YesNo, MessageIcon::Warning, 2, kNoWindow, true},
                {L"A language for the interface must be selected...!", L"Warning", MessageButtons::Ok,
                 MessageIcon::Warning, 1, kOwner},
                {L"M\u00F6chten Sie diesen Eintrag wirklich l\u00F6schen...?", L"Warnung", MessageButtons::YesNo,
                 MessageIcon::Warning, 2, kOwner}}));
}

// The answers are used in the order they were queued. The first Ask gets No and returns false; the
// second gets Yes and returns true.
TEST(SureDeleteEntry, AWarningQuestionWithNoAsDefault) {
  Language english;
  fakes::ScriptedUser user;
  user.Answer(MessageResult::No);
  user.Answer(MessageResult::Yes);
  EXPECT_FALSE(Ask(user, english, Msg::SureDeleteEntry, {}, 5));
  EXPECT_TRUE(Ask(user, english, Msg::SureDeleteEntry, {}, 5));
  // Both calls record a box; only the first is inspected.
  const MessageBoxRequest& box = user.boxes()[0];
  EXPECT_EQ(box.text, L"Are you sure you want to delete this entry...?");
  EXPECT_EQ(box.caption, L"Warning");
  EXPECT_EQ(box.buttons, MessageButtons::YesNo);
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_EQ(box.default_button, 2);
  EXPECT_EQ(box.owner, 5u);
}

// The exception text follows the fixed message after one blank line. With an empty text, neither
// the text nor the separator is added, as the second expected box shows.
TEST(UnexpectedError, UnknownErrorWithTheExceptionsTextInAnErrorBox) {
  Language english;
  fakes::ScriptedUser user;
  ShowUnexpectedError(user, english, 5, L"the list menu has no item 999");
  ShowUnexpectedError(user, english, kNoWindow, L"");
  const std::wstring unknown =
      L"unknown error, please report it to the author\r\nwith a complete description of what you're doing.";
  EXPECT_EQ(user.boxes(),
            (std::vector<MessageBoxRequest>{
                {unknown + L"\r\n\r\nthe list menu has no item 999", L"Error", MessageButtons::Ok,
                 MessageIcon::Error, 1, 5},
                {unknown, L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}}));
}

TEST(Information, TextsFromTheLanguageTheOkCaptionInTheMessageAndTheCheckBoxResult) {
  Language english;  // no document: every text is its English default
  fakes::FakeInfoDialog dialog;
  // The result is the check box's state when the dialog closes. The fake leaves it ticked until
  // UntickOnShow, after which the same call returns false.
  EXPECT_TRUE(ShowInformation(dialog, english, Msg::InfoStart, 77));
  ASSERT_EQ(dialog.requests().size(), 1u);
  const InfoRequest& r = dialog.requests()[0];
  EXPECT_EQ(r.caption, L"Information");
  EXPECT_EQ(r.ok_caption, L"OK");
  // The English format ends in "Click on %s to continue...", whose "%s" becomes the OK caption
  // "OK".
  EXPECT_EQ(r.message,
            L"It will take a few seconds to modify the VM configuration file\r\nand another few seconds to start "
            L"it.\r\n\r\nSo please be patient while I carry out these operations.\r\n\r\nClick on OK to "
            L"continue...");
  EXPECT_EQ(r.check_caption, L"Don't show this next time");
  EXPECT_TRUE(r.checked);
  // The window handle passed in comes back as the window to centre on.
  EXPECT_EQ(r.centre_on, 77u);
  dialog.UntickOnShow();
  EXPECT_FALSE(ShowInformation(dialog, english, Msg::InfoStart, 77));
}

// Only a text whose English names the OK button is a format: the editor's note is shown as the
// document holds it.
TEST_F(MessageCatalogueTest, OnlyTheInformationThatNamesItsButtonIsFormatted) {
  // The English document is edited in memory. InfoStart's format tail becomes "Weiter mit %s,
  // 100%%", and the AddFirstPort note gains a literal "100%%".
  std::string document = ReplaceOnce(EnglishDocument(), "Click on %s to continue...", "Weiter mit %s, 100%%");
  document = ReplaceOnce(document, "make sure the available port", "make 100%% sure the available port");
  // The edited bytes are registered as a language resource named TEST, which is what
  // LoadDocument(L"TEST") loads.
  resources.Add(kLanguageResourceType, L"TEST", Bytes(document));
  LoadDocument(L"TEST");
  fakes::FakeInfoDialog dialog;
  ShowInformation(dialog, language, Msg::InfoStart, 1);
  ShowInformation(dialog, language, Msg::AddFirstPort, 1);
  ASSERT_EQ(dialog.requests().size(), 2u);
  // In the format, "%s" becomes "OK" and "%%" becomes "%".
  EXPECT_TRUE(dialog.requests()[0].message.ends_with(L"Weiter mit OK, 100%"));
  // The unformatted note keeps "%%" exactly as the document holds it.
  EXPECT_NE(dialog.requests()[1].message.find(L"make 100%% sure"), std::wstring::npos);
}

}  // namespace
}  // namespace kelvane::testing
