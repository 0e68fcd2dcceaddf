/*
 * Checks the text helpers of the language layer and the lookups built on them. Escape expansion,
 * placeholder formatting and integer parsing are tested as plain functions. GetLangText and
 * GetLangTextFmt are then tested against small documents loaded as resources. A lookup gives the
 * caller's English default whenever the path, the element's content or the format does not fit,
 * and a format that fits neither side gives a fixed error text.
 */
#include <gtest/gtest.h>

#include "lang/lang_text.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

TEST(ExpandEscapes, FollowsTheDocumentsRules) {
  struct Case { const wchar_t* text; const wchar_t* expanded; };
  // Only n, r and t are expanded, in either case. Any other character after a backslash is kept
  // along with it, so the n after two backslashes stays literal. A backslash at the very end also
  // stays.
  const Case cases[] = {
      {L"Line 1\\nLine 2", L"Line 1\nLine 2"},
      // The escape letter's case does not matter: "\T" is a TAB as "\t" is.
      {L"C:\\Temp", L"C:\t" L"emp"},
      {L"C:\\Data", L"C:\\Data"},
      {L"C:\\new", L"C:\new"},
      {L"a\\r\\nb", L"a\r\nb"},
      {L"A\\NB\\RC\\TD", L"A\nB\rC\tD"},
      {L"tab\\there", L"tab\there"},
      {L"two \\\\n backslashes", L"two \\\\n backslashes"},
      {L"ends with \\", L"ends with \\"},
      {L"\\", L"\\"},
      {L"\\x\\\"", L"\\x\\\""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandEscapes(c.text), c.expanded) << c.text;
}

TEST(FormatText, FillsTextAndIntegerPlaceholders) {
  struct Case {
    const wchar_t* format;
    std::initializer_list<FormatArg> args;
    std::optional<std::wstring> result;
  };
  // A doubled percent sign gives one percent sign, and %s and %d take a string and a whole number
  // in order. Arguments left over are ignored. Too few arguments, a wrong kind, a lone percent
  // sign at the end, or an unknown conversion such as %x give no result instead of partial text.
  const Case cases[] = {
      {L"Could not create \"%s\" !", {std::wstring(L"C:\\x")}, L"Could not create \"C:\\x\" !"},
      {L"more than 50%% (%d from %d MB)", {4096LL, 8000LL}, L"more than 50% (4096 from 8000 MB)"},
      {L"code %d, job %s", {-1LL, std::wstring(L"j")}, L"code -1, job j"},
      {L"no placeholders", {std::wstring(L"unused")}, L"no placeholders"},
      {L"%s and %s", {std::wstring(L"one")}, std::nullopt},
      {L"%d", {std::wstring(L"text")}, std::nullopt},
      {L"%s", {5LL}, std::nullopt},
      {L"100%", {}, std::nullopt},
      {L"%x", {5LL}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.result) << c.format;
}

TEST(ParseLangInteger, AcceptsOnlyWholeDecimalNumbers) {
  EXPECT_EQ(ParseLangInteger(L"75"), 75);
  EXPECT_EQ(ParseLangInteger(L"  -3"), -3);
  EXPECT_EQ(ParseLangInteger(L"+300"), 300);
  EXPECT_EQ(ParseLangInteger(L"abc"), std::nullopt);
  // Trailing characters reject the whole text instead of giving 12.
  EXPECT_EQ(ParseLangInteger(L"12px"), std::nullopt);
  EXPECT_EQ(ParseLangInteger(L""), std::nullopt);
  EXPECT_EQ(ParseLangInteger(L"-"), std::nullopt);
  // A value too large for the result is refused rather than wrapped.
  EXPECT_EQ(ParseLangInteger(L"99999999999"), std::nullopt);
}

// A resource document is taken without the structure check, so it can hold any shape.
class LookUpTest : public LanguageTest {
 protected:
  void UseDocument(std::string_view xml) {
    resources.Add(kLanguageResourceType, L"TEST", Bytes(xml));
    std::wstring setting = L"TEST";
    ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
  }
};

TEST_F(LookUpTest, TakesTheFirstElementOfEachNameAndFallsBackOnAnyFailure) {
  UseDocument(
      "<?xml version=\"1.0\"?><Interface><Main><Messages>"
      "<A>first</A><A>second</A><Empty/><Nested><X>x</X></Nested><Data><![CDATA[a<b]]></Data>"
      "<Mixed>t<!--c--></Mixed><Esc>C:\\new\\Data</Esc><Case>lower</Case>"
      "</Messages></Main><Main><Messages><B>second section</B></Messages></Main></Interface>");
  struct Case { const char* path; const wchar_t* expected; };
  // The first of two same-named elements wins. An element with only text gives that text, even
  // when it is empty. One with child elements or a comment inside gives the default. CDATA reads
  // as text, and names match case-sensitively. Only the first Main is searched, so B in the second
  // Main is not found. In Esc the \n becomes a newline while \D is kept.
  const Case cases[] = {
      {"Messages/A", L"first"},
      {"Messages/Empty", L""},
      {"Messages/Nested", L"default"},
      {"Messages/Nested/X", L"x"},
      {"Messages/Data", L"a<b"},
      {"Messages/Mixed", L"default"},
      {"Messages/Esc", L"C:\new\\Data"},
      {"Messages/case", L"default"},
      {"Messages/B", L"default"},
      {"Messages/Missing", L"default"},
      {"Nothing/Missing", L"default"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookUp(language, LangSection::Main, c.path, "default"), c.expected) << c.path;
  }
  // A section the document lacks falls back like a missing element.
  EXPECT_EQ(language.GetLangText(LangSection::Options, {"Caption"}, "Options"), L"Options");
}

TEST_F(LookUpTest, WithoutADocumentEveryLookUpGivesItsDefaultUnchanged) {
  EXPECT_EQ(language.GetLangText(LangSection::Main, {"Buttons", "Start"}, "Start\r\nnow"),
            L"Start\r\nnow");
  // Even without a document, the default is formatted with the arguments.
  EXPECT_EQ(language.GetLangTextFmt(LangSection::Main, {"Messages", "CantCreate"},
                                    "Could not create \"%s\" !", {std::wstring(L"C:\\d")}),
            L"Could not create \"C:\\d\" !");
  EXPECT_FALSE(language.DisplayText());
}

TEST_F(LookUpTest, AFormatThatDoesNotFitFallsBackToEnglishThenToInternalError) {
  UseDocument(
      "<Interface><Main><Messages>"
      "<CantCreate>Konnte \"%s\" nicht in \"%s\" anlegen !</CantCreate>"
      "<CantWrite>\"%s\" ist schreibgesch\xC3\xBCtzt.\\r\\n%s</CantWrite>"
      "<Percent>50%% von %d</Percent>"
      "</Messages></Main></Interface>");
  const std::wstring path = L"C:\\Users\\me\\Kelvane";
  // The translation has two %s for one argument, so the English default is formatted instead.
  EXPECT_EQ(language.GetLangTextFmt(LangSection::Main, {"Messages", "CantCreate"},
                                    "Could not create \"%s\" !", {path}),
            L"Could not create \"" + path + L"\" !");
  // Wording and argument count may differ from English as long as the placeholders fit the
  // arguments. The UTF-8 bytes are decoded and the \r\n escape is expanded.
  EXPECT_EQ(language.GetLangTextFmt(LangSection::Main, {"Messages", "CantWrite"},
                                    "Could not write into \"%s\" !\r\n\r\nSystem message: %s",
                                    {path, std::wstring(L"Denied.")}),
            L"\"" + path + L"\" ist schreibgesch\u00FCtzt.\r\nDenied.");
  EXPECT_EQ(language.GetLangTextFmt(LangSection::Main, {"Messages", "Percent"}, "%d", {7LL}),
            L"50% von 7");
  // When the default does not fit either, the fixed Internal error text is given.
  EXPECT_EQ(language.GetLangTextFmt(LangSection::Main, {"Messages", "CantCreate"}, "%s %s",
                                    {path}),
            L"Internal error");
}

}  // namespace
}  // namespace kelvane::testing
