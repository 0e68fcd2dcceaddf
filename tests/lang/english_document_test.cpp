/*
 * Checks the built-in English document against kEnglishTexts. The tests cover its leading bytes,
 * the order of its sections, the child counts of two Messages elements, and each leaf's section,
 * path and text compared by position. They also check that every table entry is found through a
 * loaded Language, and that the main window's built-in defaults equal the document's texts.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "english_table.h"
#include "lang/lang_text.h"
#include "text/utf.h"
#include "lang/main_window_texts.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

// The order has to follow LangSection, because the test indexes this array with
// static_cast<int>(want.section).
constexpr const char* kSectionNames[] = {"Language",     "Main",     "AddEdit",  "Options",
                                         "MessagesType", "Progress", "InfoMess", "Additions"};

struct Leaf {
  std::string section;
  std::string path;
  std::string raw_text;
};

// A leaf is an element with no element child, and its raw text is taken. Paths join element names
// below the section: for Main, the element Buttons/Size/Width gives section "Main" and path
// "Buttons/Size/Width".
void CollectLeaves(pugi::xml_node node, const std::string& section, const std::string& path,
                   std::vector<Leaf>& leaves) {
  // Text and comment children do not count, so an element holding only text is still a leaf.
  if (!node.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; })) {
    leaves.push_back({section, path, node.text().get()});
    return;
  }
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    CollectLeaves(child, section, path.empty() ? child.name() : path + "/" + child.name(),
                  leaves);
  }
}

class EnglishDocument : public LanguageTest {};

TEST_F(EnglishDocument, IsUtf8WithBomAndDeclaration) {
  const std::string doc = testing::EnglishDocument();
  // rfind with position 0 returns 0 only when the document starts with the byte order mark
  // followed by this exact declaration.
  EXPECT_EQ(doc.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
}

TEST_F(EnglishDocument, HoldsTheKeysInDocumentOrderWithTheirEnglishTexts) {
  pugi::xml_document doc;
  const std::string bytes = testing::EnglishDocument();
  ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size()));
  const pugi::xml_node root = doc.child("Interface");
  ASSERT_TRUE(root);

  std::vector<std::string> sections;
  std::vector<Leaf> leaves;
  for (pugi::xml_node section : root.children()) {
    sections.push_back(section.name());
    CollectLeaves(section, section.name(), "", leaves);
  }
  EXPECT_THAT(sections, ::testing::ElementsAreArray(kSectionNames));
  // std::distance over children() counts child nodes of every type, so adding a comment inside
  // Messages changes the count.
  EXPECT_EQ(std::distance(root.child("Main").child("Messages").begin(),
                          root.child("Main").child("Messages").end()), 83);
  EXPECT_EQ(std::distance(root.child("AddEdit").child("Messages").begin(),
                          root.child("AddEdit").child("Messages").end()), 27);

  // ASSERT rather than EXPECT, because the loop indexes kEnglishTexts by the leaf index and would
  // run past its end on a mismatch.
  ASSERT_EQ(leaves.size(), std::size(kEnglishTexts));
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    const EnglishText& want = kEnglishTexts[i];
    SCOPED_TRACE(leaves[i].section + "/" + leaves[i].path);
    EXPECT_EQ(leaves[i].section, kSectionNames[static_cast<int>(want.section)]);
    EXPECT_EQ(leaves[i].path, want.path);
    // Line breaks are written as the document's escapes, never as real ones.
    EXPECT_EQ(leaves[i].raw_text.find_first_of("\r\n\t"), std::string::npos);
    // The document holds escapes and the table holds real line breaks, so the raw text is expanded
    // before the two are compared.
    EXPECT_EQ(ExpandEscapes(FromUtf8(leaves[i].raw_text)), FromUtf8(want.text));
  }
}

TEST_F(EnglishDocument, EveryKeyIsFoundByTheLookUp) {
  std::wstring setting = kEnglishLanguage;
  ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
  for (const EnglishText& entry : kEnglishTexts) {
    // The "(missing)" fallback makes an entry that was not found fail with a readable value.
    EXPECT_EQ(LookUp(language, entry.section, entry.path, "(missing)"), FromUtf8(entry.text))
        << entry.path;
  }
  // The expected display text is the table's Name entry followed by ", translated by " and its
  // Author entry.
  EXPECT_EQ(language.DisplayText(), L"English, translated by Kelvane translators' team");
}

// The main window's lookups pass the same English texts as their defaults, so the window reads
// the same with and without a document (except the header menu's designed "VM Name").
TEST_F(EnglishDocument, MainWindowDefaultsAreTheDocumentsTexts) {
  MainWindowMetrics metrics;
  metrics.client_width = 771;
  metrics.column_tags = {-100, 0, 1, 2, 3, 4};
  // Both layouts are checked, because the second drive option changes which captions the window
  // computes.
  for (bool second_drive : {false, true}) {
    metrics.show_second_drive_option = second_drive;
    // Nothing is loaded into this Language, so ComputeMainWindowTexts falls back to its own
    // defaults.
    Language empty;
    const MainWindowTexts defaults = ComputeMainWindowTexts(empty, metrics);
    std::wstring setting = kEnglishLanguage;
    // The document is loaded again on each pass, into the fixture's language.
    ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);
    const MainWindowTexts english = ComputeMainWindowTexts(language, metrics);

    EXPECT_EQ(defaults.button_captions, english.button_captions);
    EXPECT_EQ(defaults.column_captions, english.column_captions);
    EXPECT_EQ(defaults.list_menu_captions, english.list_menu_captions);
    // Index 1 is left out here and checked below, because it is the one caption whose default
    // differs from the document's text, only in the case of one letter.
    EXPECT_EQ(defaults.header_menu_captions[0], english.header_menu_captions[0]);
    EXPECT_EQ(defaults.header_menu_captions[1], L"VM Name");
    EXPECT_EQ(english.header_menu_captions[1], L"VM name");
    EXPECT_EQ(defaults.header_menu_captions[2], english.header_menu_captions[2]);
    EXPECT_EQ(defaults.header_menu_captions[3], english.header_menu_captions[3]);
    EXPECT_FALSE(english.button_width);  // the document's 75 and 11 are the designed values
    EXPECT_FALSE(english.button_margin);
  }
}

}  // namespace
}  // namespace kelvane::testing
