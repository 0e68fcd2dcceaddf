#pragma once
// Shared set-up of the language tests: the built-in English document as the program holds
// it, a languages folder and a scripted user.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "fakes/fake_resources.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"

namespace kelvane::testing {

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string EnglishDocument() { return ReadSourceFile("src/lang/English.xml"); }

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// `text` with its first occurrence of `from` replaced; fails the test when it has none.
inline std::string ReplaceOnce(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Looks a "/"-joined path up (at most three elements below the section, as in the document).
inline std::wstring LookUp(const Language& language, LangSection section, std::string_view path,
                           std::string_view fallback) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  switch (parts.size()) {
    case 1: return language.GetLangText(section, {parts[0]}, fallback);
    case 2: return language.GetLangText(section, {parts[0], parts[1]}, fallback);
    case 3: return language.GetLangText(section, {parts[0], parts[1], parts[2]}, fallback);
    default: ADD_FAILURE() << "path too deep: " << path; return {};
  }
}

inline std::wstring Wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

inline constexpr wchar_t kFolder[] = L"C:\\Kelvane\\Languages";

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    files.AddDirectory(kFolder);
    resources.Add(kLanguageResourceType, kEnglishLanguage, Bytes(EnglishDocument()));
  }

  void AddLanguageFile(const std::wstring& name, std::string_view content) {
    files.AddFile(std::wstring(kFolder) + L"\\" + name, Bytes(content));
  }

  LoadLanguageResult Load(std::wstring& setting) {
    return language.LoadLanguage(setting, sources, user, kOwner);
  }

  static constexpr WindowHandle kOwner = 0x1234;
  fakes::FakeFileSystem files;
  fakes::FakeResources resources;
  fakes::ScriptedUser user;
  LanguageSources sources{files, resources, kFolder};
  Language language;
};

}  // namespace kelvane::testing
