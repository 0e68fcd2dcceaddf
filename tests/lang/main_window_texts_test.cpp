/*
 * Checks ComputeMainWindowTexts, which derives the start button's width and text margin, the list
 * width, the buttons' left edge, and the captions of buttons, columns and menus. It works from the
 * loaded document and the MainWindowMetrics passed in. Each test first loads a changed copy of the
 * English document as a file, then computes the texts.
 */
#include <gtest/gtest.h>

#include "lang/main_window_texts.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

class MainWindowTextsTest : public LanguageTest {
 protected:
  // The width 75 and margin 11 equal the English document's values, so loading it unchanged
  // reports neither.
  MainWindowTextsTest() {
    metrics.start_button_width = 75;
    metrics.start_button_margin = 11;
    metrics.client_width = 755;
    metrics.list_left = 0;
    metrics.border = 8;
    metrics.column_tags = {-100, 0, 1, 2, 3};
  }

  // English with another button width and text margin.
  MainWindowTexts With(std::string_view width, std::string_view margin) {
    std::string doc = ReplaceOnce(EnglishDocument(), "<Width>75</Width>",
                                  "<Width>" + std::string(width) + "</Width>");
    doc = ReplaceOnce(doc, "<TextMargin>11</TextMargin>",
                      "<TextMargin>" + std::string(margin) + "</TextMargin>");
    AddLanguageFile(L"Sized.lng", doc);
    std::wstring setting = L"Sized.lng";
    EXPECT_EQ(Load(setting), LoadLanguageResult::Loaded);
    return ComputeMainWindowTexts(language, metrics);
  }

  MainWindowMetrics metrics;
};

TEST_F(MainWindowTextsTest, ButtonWidthAndMarginAreClampedAndOnlyReportedWhenChanged) {
  struct Case {
    const char* width;
    const char* margin;
    std::optional<int> new_width;
    std::optional<int> new_margin;
  };
  // Widths are held between 5 and 200, and the margin between 0 and the width. A width that does
  // not parse reports nothing, and a margin that does not parse is not reported. A margin is
  // reported only when its clamped value differs from 11. A leading blank before the width is
  // accepted.
  const Case cases[] = {
      {"75", "11", std::nullopt, std::nullopt},
      {"300", "11", 200, std::nullopt},
      {"3", "11", 5, 5},            // the margin is cut to the width
      {"abc", "11", std::nullopt, std::nullopt},
      {"90", "120", 90, 90},
      {"90", "-4", 90, 0},
      {"90", "x", 90, std::nullopt},
      {" 80", "11", 80, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " / " + c.margin);
    const MainWindowTexts t = With(c.width, c.margin);
    EXPECT_EQ(t.button_width, c.new_width);
    EXPECT_EQ(t.button_margin, c.new_margin);
  }
}

TEST_F(MainWindowTextsTest, LayoutFollowsTheButtonWidth) {
  // list width = cw - bw*11/9 - list left + b; buttons left = cw - bw*10/9 + b.
  struct Case { const char* width; int list_left; int list_width; int buttons_left; };
  const Case cases[] = {
      {"75", 0, 671, 680},    // 755 - 91.67 + 8 = 671.33; 755 - 83.33 + 8 = 679.67
      {"90", 4, 649, 663},    // 755 - 110 - 4 + 8; 755 - 100 + 8
      {"200", 0, 519, 541},   // 755 - 244.44 + 8 = 518.56; 755 - 222.22 + 8 = 540.78
  };
  // The expected values round the exact results to the nearest pixel, so 679.67 becomes 680 and
  // 518.56 becomes 519.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    metrics.list_left = c.list_left;
    const MainWindowTexts t = With(c.width, "11");
    EXPECT_EQ(t.list_width, c.list_width);
    EXPECT_EQ(t.buttons_left, c.buttons_left);
  }
}

TEST_F(MainWindowTextsTest, CaptionsComeFromTheDocumentByColumnTag) {
  std::string doc = EnglishDocument();
  for (auto [from, to] : {std::pair{"<Start>Start</Start>", "<Start>Los</Start>"},
                          {"<Exit>Exit</Exit>", "<Exit>Ende</Exit>"},
                          {"<Drive>Drive</Drive>", "<Drive>Laufwerk</Drive>"},
                          {"<FirstDrive>First drive</FirstDrive>",
                           "<FirstDrive>Erstes Laufwerk</FirstDrive>"},
                          {"<VMName>VM name</VMName>", "<VMName>VM-Name</VMName>"},
                          {"<MoveUp>Move up</MoveUp>", "<MoveUp>Nach oben</MoveUp>"}}) {
    doc = ReplaceOnce(doc, from, to);
  }
  AddLanguageFile(L"Teil.lng", doc);
  std::wstring setting = L"Teil.lng";
  ASSERT_EQ(Load(setting), LoadLanguageResult::Loaded);

  // Captions follow each column's tag, not its position. Tags -100 and 0 get none, tag 3 gets the
  // Drive text, and tag 1 gets Name, which is the same in the copy. The header menu keeps tag
  // order whatever the columns' order.
  metrics.column_tags = {-100, 0, 3, 1, 2};  // columns in a moved order
  MainWindowTexts t = ComputeMainWindowTexts(language, metrics);
  EXPECT_EQ(t.button_captions[0], L"Los");
  EXPECT_EQ(t.button_captions[5], L"Ende");
  using Caption = std::optional<std::wstring>;
  EXPECT_EQ(t.column_captions, (std::vector<Caption>{std::nullopt, std::nullopt, L"Laufwerk",
                                                     L"Name", L"VM-Name"}));
  EXPECT_EQ(t.header_menu_captions,
            (std::array<std::wstring, 4>{L"Name", L"VM-Name", L"Laufwerk", L"Second drive"}));
  EXPECT_EQ(t.list_menu_captions[3], L"Nach oben");

  // With the second-drive option, tag 3 takes the FirstDrive text instead of Drive in both the
  // column and the header menu. Tag 4 shows the Second drive text, left in English here.
  metrics.show_second_drive_option = true;
  metrics.column_tags = {-100, 0, 1, 2, 3, 4};
  t = ComputeMainWindowTexts(language, metrics);
  EXPECT_EQ(t.column_captions[4], L"Erstes Laufwerk");
  EXPECT_EQ(t.column_captions[5], L"Second drive");
  EXPECT_EQ(t.header_menu_captions[2], L"Erstes Laufwerk");
}

}  // namespace
}  // namespace kelvane::testing
