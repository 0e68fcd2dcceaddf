#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/window_handle.h"

namespace kelvane {

class FileSystem;
class LanguageDocument;
class MessageBoxes;
class ProgramResources;

// The sections below the document element "Interface". Additions holds the texts that came after
// the first documents; the structure check of a translation leaves it out, so a translation
// without it, or with fewer texts in it, still loads and shows English for what it lacks.
enum class LangSection {
  Language,
  Main,
  AddEdit,
  Options,
  MessagesType,
  Progress,
  InfoMess,
  Additions
};

// One argument of GetLangTextFmt: "%s" takes a text, "%d" an integer.
using FormatArg = std::variant<std::wstring, long long>;

// Resource type and name of the built-in English document, and the value of the language
// setting that selects it.
inline constexpr wchar_t kLanguageResourceType[] = L"Languages";
inline constexpr wchar_t kEnglishLanguage[] = L"ENGLISH";

// Where language documents come from.
struct LanguageSources {
  const FileSystem& files;
  const ProgramResources& resources;
  std::wstring languages_folder;  // the "Languages" folder beside the program, no final "\"
};

// Outcome of LoadLanguage.
enum class LoadLanguageResult {
  Loaded,    // the chosen document is in use
  FellBack,  // English is in use, the warning was shown and the setting now reads "ENGLISH"
  Fatal,     // the built-in document is unusable; the error was shown: abort without saving
};

// The current language document and the translated-text lookup.
// Owned by the program's state object; every caller passes it by reference.
// Until a document is loaded every lookup yields its English default.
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

  // The text at section/path as the document holds it (escapes not expanded), nothing when
  // it is missing or malformed. For the values that are read without a default.
  std::optional<std::wstring> RawText(LangSection section,
                                      std::initializer_list<std::string_view> path) const;

  // "<Language/Name>, translated by <Language/Author>" of the current document; nothing when
  // either is missing.
  std::optional<std::wstring> DisplayText() const;

  // Loads the document named by `current_language_file` ("ENGLISH", a file name in the
  // languages folder, or a built-in resource name), falling back to the built-in English
  // document with a fixed English warning; on fallback `current_language_file` becomes
  // "ENGLISH" so that the next save of the settings stores it. Messages are owned by `owner`
  // (repaint a visible owner before calling). The caller then applies the main window's
  // texts (ComputeMainWindowTexts) unless the result is Fatal.
  LoadLanguageResult LoadLanguage(std::wstring& current_language_file,
                                  const LanguageSources& sources, MessageBoxes& boxes,
                                  WindowHandle owner);

 private:
  std::unique_ptr<LanguageDocument> document_;
};

}  // namespace kelvane
