/*
 * Looks up message texts in the language file. Each function picks a section and key path, and
 * passes the English text along as the default, with format arguments where given.
 */
#include "vbox/vbox_texts.h"

namespace kelvane {

std::wstring MainText(const Language& language, const MessageText& text) {
  return language.GetLangText(LangSection::Main, {"Messages", text.key}, text.english);
}

std::wstring MainTextFmt(const Language& language, const MessageText& text,
                         std::initializer_list<FormatArg> args) {
  return language.GetLangTextFmt(LangSection::Main, {"Messages", text.key}, text.english, args);
}

std::wstring EditorText(const Language& language, const MessageText& text) {
  return language.GetLangText(LangSection::AddEdit, {"Messages", text.key}, text.english);
}

std::wstring RoadTextFmt(const Language& language, const MessageText& text,
                         std::initializer_list<FormatArg> args) {
  // Road texts live in section Additions under "VBoxRoad", not under Main's "Messages".
  return language.GetLangTextFmt(LangSection::Additions, {"VBoxRoad", text.key}, text.english, args);
}

std::wstring ErrorCaption(const Language& language) {
  return language.GetLangText(LangSection::MessagesType, {"Error"}, "Error");
}

std::wstring WarningCaption(const Language& language) {
  return language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
}

std::wstring WithoutTrailingLineBreaks(std::wstring reason) {
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n')) reason.pop_back();
  return reason;
}

}  // namespace kelvane
