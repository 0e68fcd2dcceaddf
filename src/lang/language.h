#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kelvane {

// The seven sections below the document element "Interface".
enum class LangSection { Language, Main, AddEdit, Options, MessagesType, Progress, InfoMess };

// One argument of GetLangTextFmt: "%s" takes a text, "%d" an integer.
using FormatArg = std::variant<std::wstring, long long>;

// The current language document and the translated-text lookup.
// Owned by the program's state object; every caller passes it by reference.
// (Until the document loader exists every lookup yields its English default.)
class Language {
 public:
  Language();
  ~Language();
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  // Text at section/path, escapes expanded; `fallback` (English, real line breaks) on any failure.
  std::wstring GetLangText(LangSection section, std::initializer_list<std::string_view> path,
                           std::string_view fallback) const;

  // The same text used as a printf-like format ("%s", "%d", "%%"); the English format when the
  // translation does not fit the arguments, "Internal error" when neither does.
  std::wstring GetLangTextFmt(LangSection section, std::initializer_list<std::string_view> path,
                              std::string_view fallback,
                              std::initializer_list<FormatArg> args) const;
};

}  // namespace kelvane
