/*
 * Builds the options dialog's list of languages by parsing each language file and each built-in
 * document just far enough to read its name and author.
 */
#include "lang/language_list.h"

#include <algorithm>
#include <optional>

#include "lang/language_document.h"
#include "platform/file_system.h"
#include "platform/resources.h"
#include "text/paths.h"

namespace kelvane {
namespace {

std::optional<std::wstring> DisplayTextOf(std::span<const std::uint8_t> bytes) {
  LanguageDocument document;
  if (!document.Load(bytes)) return std::nullopt;
  // Reads Language/Name and Language/Author below the document element, whatever that element is
  // called, not below "Interface".
  return DisplayTextBelow(document.document_element());
}

void AddUnique(std::vector<LanguageChoice>& list, std::optional<std::wstring> text,
               const std::wstring& identifier) {
  if (!text) return;
  const bool listed = std::any_of(list.begin(), list.end(), [&](const LanguageChoice& c) {
    return c.display_text == *text;
  });
  // Compared by display text only, so a resource with the same name and author as an earlier file
  // is left out.
  if (!listed) list.push_back({std::move(*text), identifier});
}

}  // namespace

std::vector<LanguageChoice> ListLanguages(const LanguageSources& sources) {
  std::vector<LanguageChoice> list;
  for (const std::wstring& name : sources.files.ListFiles(JoinPath(sources.languages_folder, L"*.lng"))) {
    const FileReadResult read =
        sources.files.ReadFile(JoinPath(sources.languages_folder, name), kMaxLanguageDocumentBytes);
    // Files whose read fails are skipped without a message.
    if (read.ok()) AddUnique(list, DisplayTextOf(read.bytes), name);
  }
  for (const std::wstring& name : sources.resources.Names(kLanguageResourceType)) {
    if (const auto bytes = sources.resources.Load(kLanguageResourceType, name)) {
      AddUnique(list, DisplayTextOf(*bytes), name);
    }
  }
  return list;
}

}  // namespace kelvane
