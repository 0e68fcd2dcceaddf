// Any bytes as a language document: loaded as a translation file (compared with the built-in
// English document), as a built-in resource (no comparison) and listed; then every kind of
// lookup runs on whatever was loaded. Nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/fake_file_system.h"
#include "fakes/fake_resources.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "lang/language_list.h"
#include "lang/main_window_texts.h"

namespace {

using kelvane::FormatArg;
using kelvane::Language;
using kelvane::LangSection;

// Read from the source tree once per process and kept, so every input is compared with the same
// built-in English document without reading the disk again.
const std::vector<std::uint8_t>& EnglishDocument() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(KELVANE_SOURCE_DIR "/src/lang/English.xml", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// Runs each kind of lookup on whatever the load left in place; each result's size is added into a
// volatile sink so the calls cannot be optimized away.
void LookEverythingUp(const Language& lang) {
  volatile std::size_t sink = 0;
  sink = sink + lang.GetLangText(LangSection::Language, {"Name"}, "English").size();
  sink = sink + lang.GetLangText(LangSection::Options, {"Width"}, "590").size();
  sink = sink + lang.GetLangText(LangSection::AddEdit, {"Comboboxes", "WindowSize", "QEMU"},
                                 "Normal\r\nHidden").size();
  sink = sink + lang.GetLangText(LangSection::InfoMess, {"Caption"}, "Information").size();
  // One text, one integer and one text again, matching the default format; the fuzzed translation
  // may ask for them in any other order.
  const std::initializer_list<FormatArg> args = {std::wstring(L"C:\\x"), 42LL,
                                                 std::wstring(L"y")};
  for (LangSection s : {LangSection::Main, LangSection::AddEdit, LangSection::Options,
                        LangSection::MessagesType, LangSection::Progress, LangSection::Additions}) {
    // Every key is tried in every section, both under Messages and at the top level, whether or
    // not that section defines it.
    for (const char* key : {"CantCreate", "MoreThanHalfRam", "VBManErrorCode", "JustOneItem",
                            "Warning", "Caption", "FileDoesntExist"}) {
      sink = sink + lang.GetLangTextFmt(s, {"Messages", key}, "%s %d %s", args).size();
      sink = sink + lang.GetLangTextFmt(s, {key}, "%s", {std::wstring(L"a")}).size();
    }
  }
  if (auto text = lang.DisplayText()) sink = sink + text->size();
  kelvane::MainWindowMetrics metrics;
  metrics.client_width = 771;
  // The tags put -100 ahead of header indices 0 to 4, and the texts are computed with the
  // second-drive option both off and on.
  metrics.column_tags = {-100, 0, 1, 2, 3, 4};
  for (bool second : {false, true}) {
    metrics.show_second_drive_option = second;
    const auto texts = kelvane::ComputeMainWindowTexts(lang, metrics);
    sink = sink + texts.button_captions[0].size() + static_cast<std::size_t>(texts.list_width);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> input(data, data + size);
  kelvane::fakes::FakeFileSystem files;
  files.AddFile(L"C:\\K\\Languages\\Fuzz.lng", input);
  kelvane::fakes::FakeResources resources;
  // The same input is both a file in the languages folder and a resource, next to an intact
  // English resource.
  resources.Add(kelvane::kLanguageResourceType, kelvane::kEnglishLanguage, EnglishDocument());
  resources.Add(kelvane::kLanguageResourceType, L"FUZZ", input);
  const kelvane::LanguageSources sources{files, resources, L"C:\\K\\Languages"};
  kelvane::fakes::ScriptedUser user;

  // First as a translation file by its file name, then as a built-in resource by its resource
  // name.
  for (const wchar_t* choice : {L"Fuzz.lng", L"FUZZ"}) {
    Language lang;
    std::wstring setting = choice;
    if (lang.LoadLanguage(setting, sources, user, kelvane::kNoWindow) ==
        kelvane::LoadLanguageResult::Fatal) {
      __builtin_trap();  // the built-in document is intact, so this cannot happen
    }
    LookEverythingUp(lang);
  }
  volatile std::size_t listed = kelvane::ListLanguages(sources).size();
  (void)listed;
  return 0;
}
