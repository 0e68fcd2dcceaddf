/*
 * Wraps the parsed LanguageDocument behind lookups that never fail: document text has its escapes
 * expanded, and any miss falls back to the caller's English default.
 */
#include "lang/language.h"

#include "lang/lang_text.h"
#include "text/utf.h"
#include "lang/language_document.h"

namespace kelvane {

// Starts with an empty document, so every lookup goes to its fallback until LoadLanguage succeeds.
Language::Language() : document_(std::make_unique<LanguageDocument>()) {}
Language::~Language() = default;

std::optional<std::wstring> Language::RawText(
    LangSection section, std::initializer_list<std::string_view> path) const {
  return document_->RawText(section, path);
}

std::wstring Language::GetLangText(LangSection section,
                                   std::initializer_list<std::string_view> path,
                                   std::string_view fallback) const {
  if (auto text = RawText(section, path)) return ExpandEscapes(*text);
  return FromUtf8(fallback);
}

std::wstring Language::GetLangTextFmt(LangSection section,
                                      std::initializer_list<std::string_view> path,
                                      std::string_view fallback,
                                      std::initializer_list<FormatArg> args) const {
  if (auto format = RawText(section, path)) {
    // Escapes are expanded before formatting, so backslashes inside the arguments stay as they
    // are.
    if (auto text = FormatText(ExpandEscapes(*format), args)) return *text;
  }
  if (auto text = FormatText(FromUtf8(fallback), args)) return *text;
  return L"Internal error";
}

std::optional<std::wstring> Language::DisplayText() const {
  // Looks below the "Interface" element; with nothing loaded the root is null and the result is
  // nothing.
  return DisplayTextBelow(document_->root());
}

}  // namespace kelvane
