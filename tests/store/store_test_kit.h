/*
 * Helpers shared by the store tests. StoreWorld owns every fake the data files use and wires them
 * into a StoreServices, FileText builds the exact text the program saves, and GoldenBytes reads a
 * golden file as raw bytes.
 */
#pragma once
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_fonts.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "store/store_services.h"

namespace kelvane::testing {

// Everything the two data files reach, faked.
struct StoreWorld {
  fakes::FakeFileSystem files;
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  fakes::FakeLocale locale;
  fakes::FakeFonts fonts;
  Language language;
  // Declared last because members are constructed in declaration order, so every fake it is given
  // already exists.
  StoreServices services{files, user, error_texts, locale, language};
};

// A data file's text: U+FEFF, then every line followed by CR LF.
inline std::wstring FileText(std::initializer_list<std::wstring_view> lines) {
  std::wstring text(1, L'\xFEFF');
  for (std::wstring_view line : lines) {
    text.append(line);
    text.append(L"\r\n");
  }
  return text;
}

inline std::vector<std::uint8_t> GoldenBytes(const std::string& name) {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/tests/store/golden/" + name,
                   std::ios::binary);
  // When the golden file is missing, the stream reads nothing and an empty vector is returned, so
  // the comparison fails instead of the read.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kelvane::testing
