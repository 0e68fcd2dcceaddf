/*
 * Turns the current language document into the main window's captions, button size and the layout
 * that depends on it, reporting a size only when it differs from the window's current one. Every
 * caption has an English default, so a missing text never leaves a control blank.
 */
#include "lang/main_window_texts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lang/lang_text.h"

namespace kelvane {
namespace {

constexpr int kMinButtonWidth = 5;
constexpr int kMaxButtonWidth = 200;

// Plain decimal text, the form ParseLangInteger accepts, so the current margin survives the round
// trip when the element is missing.
std::string Ascii(int value) { return std::to_string(value); }

}  // namespace

MainWindowTexts ComputeMainWindowTexts(const Language& lang, const MainWindowMetrics& m) {
  constexpr LangSection kMain = LangSection::Main;
  MainWindowTexts t;

  // The width is read without a default: the structure check guarantees the element.
  const auto width_text = lang.RawText(kMain, {"Buttons", "Size", "Width"});
  int width = m.start_button_width;
  // A missing or unparsable width keeps the current one; "300" becomes 200 after the clamp, and
  // since 200 differs from 75 it is reported.
  if (width_text) width = ParseLangInteger(*width_text).value_or(width);
  width = std::clamp(width, kMinButtonWidth, kMaxButtonWidth);
  if (width != m.start_button_width) t.button_width = width;

  const std::string current_margin = Ascii(m.start_button_margin);
  int margin = ParseLangInteger(lang.GetLangText(kMain, {"Buttons", "Size", "TextMargin"},
                                                 current_margin))
                   .value_or(m.start_button_margin);
  // Clamped against the new width: with width 5 and a margin of 11 the margin becomes 5; "-3"
  // becomes 0.
  margin = std::min(std::max(margin, 0), width);
  if (margin != m.start_button_margin) t.button_margin = margin;

  t.button_captions = {
      lang.GetLangText(kMain, {"Buttons", "Start"}, "Start"),
      lang.GetLangText(kMain, {"Buttons", "Add"}, "Add"),
      lang.GetLangText(kMain, {"Buttons", "Edit"}, "Edit"),
      lang.GetLangText(kMain, {"Buttons", "Delete"}, "Delete"),
      lang.GetLangText(kMain, {"Buttons", "Options"}, "Options"),
      lang.GetLangText(kMain, {"Buttons", "Exit"}, "Exit"),
  };

  const std::wstring name = lang.GetLangText(kMain, {"List", "Header", "Name"}, "Name");
  const std::wstring drive =
      m.show_second_drive_option
          ? lang.GetLangText(kMain, {"List", "Header", "FirstDrive"}, "First drive")
          : lang.GetLangText(kMain, {"List", "Header", "Drive"}, "Drive");
  const std::wstring second =
      lang.GetLangText(kMain, {"List", "Header", "SecondDrive"}, "Second drive");
  // Tag 3 gets "Drive" or "First drive" depending on whether the second drive option is shown.
  for (int tag : m.column_tags) {
    switch (tag) {
      case 1: t.column_captions.emplace_back(name); break;
      case 2:
        t.column_captions.emplace_back(
            lang.GetLangText(kMain, {"List", "Header", "VMName"}, "VM name"));
        break;
      case 3: t.column_captions.emplace_back(drive); break;
      case 4: t.column_captions.emplace_back(second); break;
      default: t.column_captions.emplace_back(std::nullopt);
    }
  }
  // The menu's designed VM name default is written "VM Name".
  t.header_menu_captions = {
      name, lang.GetLangText(kMain, {"List", "Header", "VMName"}, "VM Name"), drive, second};

  t.list_menu_captions = {
      lang.GetLangText(kMain, {"List", "Menu", "Add"}, "Add"),
      lang.GetLangText(kMain, {"List", "Menu", "Edit"}, "Edit"),
      lang.GetLangText(kMain, {"List", "Menu", "Delete"}, "Delete"),
      lang.GetLangText(kMain, {"List", "Menu", "MoveUp"}, "Move up"),
      lang.GetLangText(kMain, {"List", "Menu", "MoveDown"}, "Move down"),
      lang.GetLangText(kMain, {"List", "Menu", "Refresh"}, "Refresh"),
  };

  // bw * 11/9 and bw * 10/9 are never halfway between two integers, so rounding has no ties.
  const double bw = width;
  // With width 75, client width 600, list left 8 and border 0: 600 - 91.67 - 8 = 500.33 rounds to
  // 500, and buttons_left is 600 - 83.33 = 516.67, rounded to 517.
  t.list_width = static_cast<int>(
      std::lround(m.client_width - bw * 11.0 / 9.0 - m.list_left + m.border));
  t.buttons_left = static_cast<int>(std::lround(m.client_width - bw * 10.0 / 9.0 + m.border));
  return t;
}

}  // namespace kelvane
