// LoadLanguage: the chosen document, or the built-in English one with a warning.
#include "lang/language.h"
#include "lang/language_document.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "text/paths.h"

namespace kelvane {
namespace {

// A broken document cannot translate these, so they are fixed English texts.
constexpr wchar_t kCorruptFile[] =
    L"Corrupt language file !\r\n\r\nThe default language (english) was loaded...";
constexpr wchar_t kCorruptResource[] =
    L"Corrupt language resource !\r\n\r\nThe default language (english) was loaded...";
constexpr wchar_t kCorruptProgram[] =
    L"Corrupt application exe file !\r\n\r\nThe application will now be terminated...";

bool LoadResource(LanguageDocument& document, const ProgramResources& resources,
                  const std::wstring& name) {
  const auto bytes = resources.Load(kLanguageResourceType, name);
  if (!bytes) {
    document.Clear();
    return false;
  }
  return document.Load(*bytes);
}

void Show(MessageBoxes& boxes, WindowHandle owner, const wchar_t* text, bool error) {
  MessageBoxRequest request;
  request.text = text;
  request.caption = error ? L"Error" : L"Warning";
  request.buttons = MessageButtons::Ok;
  request.icon = error ? MessageIcon::Error : MessageIcon::Warning;
  request.owner = owner;
  boxes.Show(request);
}

}  // namespace

LoadLanguageResult Language::LoadLanguage(std::wstring& current_language_file,
                                          const LanguageSources& sources, MessageBoxes& boxes,
                                          WindowHandle owner) {
  LanguageDocument& current = *document_;
  const auto fatal = [&] {
    current.Clear();
    Show(boxes, owner, kCorruptProgram, true);
    return LoadLanguageResult::Fatal;
  };
  const auto fall_back = [&](const wchar_t* warning) {
    current_language_file = kEnglishLanguage;
    Show(boxes, owner, warning, false);
    return LoadLanguageResult::FellBack;
  };

  if (current_language_file == kEnglishLanguage) {
    if (!LoadResource(current, sources.resources, kEnglishLanguage)) return fatal();
    return LoadLanguageResult::Loaded;
  }

  const std::wstring path = JoinPath(sources.languages_folder, current_language_file);
  if (sources.files.FileExists(path)) {
    const FileReadResult read = sources.files.ReadFile(path, kMaxLanguageDocumentBytes);
    if (read.ok() && current.Load(read.bytes)) {
      LanguageDocument english;
      if (!LoadResource(english, sources.resources, kEnglishLanguage)) return fatal();
      if (SameTranslationStructure(current.root(), english.root())) return LoadLanguageResult::Loaded;
      current.CopyFrom(english);
      return fall_back(kCorruptFile);
    }
    if (!LoadResource(current, sources.resources, kEnglishLanguage)) return fatal();
    return fall_back(kCorruptFile);
  }

  if (LoadResource(current, sources.resources, current_language_file)) {
    return LoadLanguageResult::Loaded;
  }
  if (!LoadResource(current, sources.resources, kEnglishLanguage)) return fatal();
  return fall_back(kCorruptResource);
}

}  // namespace kelvane
