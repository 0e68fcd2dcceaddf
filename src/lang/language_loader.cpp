// LoadLanguage: the chosen document, or the built-in English one with a warning.
#include "lang/language.h"
#include "lang/language_document.h"
#include "lang/messages.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "text/paths.h"

namespace kelvane {
namespace {

bool LoadResource(LanguageDocument& document, const ProgramResources& resources,
                  const std::wstring& name) {
  // A missing resource clears the document too, so a failed load never leaves an earlier document
  // in use.
  const auto bytes = resources.Load(kLanguageResourceType, name);
  if (!bytes) {
    document.Clear();
    return false;
  }
  return document.Load(*bytes);
}

}  // namespace

LoadLanguageResult Language::LoadLanguage(std::wstring& current_language_file,
                                          const LanguageSources& sources, MessageBoxes& boxes,
                                          WindowHandle owner) {
  LanguageDocument& current = *document_;
  const auto fatal = [&] {
    // Cleared before the message so that lookups fall back to their English defaults from here on.
    current.Clear();
    Tell(boxes, *this, Msg::CorruptProgramFile, {}, owner);
    return LoadLanguageResult::Fatal;
  };
  const auto fall_back = [&](Msg warning) {
    current_language_file = kEnglishLanguage;
    Tell(boxes, *this, warning, {}, owner);
    return LoadLanguageResult::FellBack;
  };

  // Exact comparison: the built-in English document comes straight from the resources, with no
  // file lookup and no structure check.
  if (current_language_file == kEnglishLanguage) {
    if (!LoadResource(current, sources.resources, kEnglishLanguage)) return fatal();
    return LoadLanguageResult::Loaded;
  }

  const std::wstring path = JoinPath(sources.languages_folder, current_language_file);
  if (sources.files.FileExists(path)) {
    const FileReadResult read = sources.files.ReadFile(path, kMaxLanguageDocumentBytes);
    if (read.ok() && current.Load(read.bytes)) {
      LanguageDocument english;
      // English is loaded into a separate document only for the comparison; if that resource is
      // unusable, even a valid translation ends in Fatal.
      if (!LoadResource(english, sources.resources, kEnglishLanguage)) return fatal();
      if (SameTranslationStructure(current.root(), english.root())) return LoadLanguageResult::Loaded;
      // On a mismatch the parsed translation is replaced by a copy of the English document already
      // at hand.
      current.CopyFrom(english);
      return fall_back(Msg::CorruptLanguageFile);
    }
    if (!LoadResource(current, sources.resources, kEnglishLanguage)) return fatal();
    return fall_back(Msg::CorruptLanguageFile);
  }

  // A name with no file in the languages folder is tried as a built-in resource name; such a
  // document is used as it parses, without the structure check.
  if (LoadResource(current, sources.resources, current_language_file)) {
    return LoadLanguageResult::Loaded;
  }
  if (!LoadResource(current, sources.resources, kEnglishLanguage)) return fatal();
  return fall_back(Msg::CorruptLanguageResource);
}

}  // namespace kelvane
