#pragma once
#include <string>
#include <vector>

#include "lang/language.h"

namespace kelvane {

// One language the options dialog offers.
struct LanguageChoice {
  std::wstring display_text;  // "<Name>, translated by <Author>"
  std::wstring identifier;    // a file name in the languages folder, or a resource name
  friend bool operator==(const LanguageChoice&, const LanguageChoice&) = default;
};

// The *.lng files of the languages folder in the order the file system lists them, then the
// built-in documents in resource order; the first item of each display text only. Documents
// that do not parse or lack Language/Name or Language/Author are left out.
std::vector<LanguageChoice> ListLanguages(const LanguageSources& sources);

}  // namespace kelvane
