#pragma once
// The built-in English document with chosen texts changed, loaded as the program's language, so
// that a test sees which section and key a message was looked up under (sections repeat keys
// with the same English text).
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "fakes/fake_resources.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"

namespace kelvane::fakes {

struct TextChange {
  std::string section;  // element below Interface: "Main", "AddEdit", "Additions"
  std::string key;      // the first element of that name inside the section
  std::string text;     // the new text, as the document writes it
};

class MarkedLanguage {
 public:
  explicit MarkedLanguage(const std::vector<TextChange>& changes) {
    std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/src/lang/English.xml", std::ios::binary);
    std::string document(std::istreambuf_iterator<char>(in), {});
    for (const TextChange& change : changes) {
      const auto section = document.find("<" + change.section + ">");
      const auto open = document.find("<" + change.key + ">", section);
      const auto close = document.find("</" + change.key + ">", open);
      if (section == std::string::npos || open == std::string::npos || close == std::string::npos) {
        ADD_FAILURE() << "no " << change.section << "/" << change.key;
        continue;
      }
      const auto from = open + change.key.size() + 2;
      document.replace(from, close - from, change.text);
    }
    resources_.Add(kLanguageResourceType, kEnglishLanguage, {document.begin(), document.end()});
    std::wstring setting = kEnglishLanguage;
    const LanguageSources sources{files_, resources_, L"C:\\Kelvane\\Languages"};
    EXPECT_EQ(language.LoadLanguage(setting, sources, user_, kNoWindow), LoadLanguageResult::Loaded);
  }

  Language language;

 private:
  FakeFileSystem files_;
  FakeResources resources_;
  ScriptedUser user_;
};

}  // namespace kelvane::fakes
