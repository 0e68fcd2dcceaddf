// Any bytes as an entries file: loaded with every rule of the reader, then the list is saved
// and loaded again. Nothing may crash, leak or read out of bounds, and the reader must take back
// every entry the saver wrote (same number, names and types), whatever the file held.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "store/entries_file.h"
#include "store/text_lines.h"

namespace {

using kelvane::EntriesFile;
using kelvane::EntryList;

struct World {
  kelvane::fakes::FakeFileSystem files;
  kelvane::fakes::ScriptedUser user;
  kelvane::fakes::FakeErrorTexts error_texts;
  kelvane::fakes::FakeLocale locale;
  kelvane::Language language;
  kelvane::StoreServices services{files, user, error_texts, locale, language};
};

constexpr wchar_t kPath[] = L"C:\\K\\kelvane.vml";
constexpr wchar_t kCopy[] = L"C:\\K\\copy.vml";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World w;
  w.files.AddFile(kPath, std::vector<std::uint8_t>(data, data + size));
  kelvane::Settings settings;
  // The first byte chooses which optional keys are written, so both layouts are fuzzed.
  settings.ShowSecondDriveOption = size > 0 && (data[0] & 1);
  settings.ShowCPUVirtualizationOption = size > 0 && (data[0] & 2);

  EntriesFile file(w.services);
  EntryList first;
  file.LoadEntries(kPath, first, kelvane::kNoWindow);
  // A file that held something without an entry in it is unreadable, never an empty list.
  if (first.empty() && kelvane::HasDataLines(file.last_text())) __builtin_trap();

  if (EntriesFile(w.services).SaveEntries(kCopy, first, settings, true, kelvane::kNoWindow) !=
      kelvane::SaveOutcome::Written) {
    __builtin_trap();
  }
  EntryList second;
  EntriesFile(w.services).LoadEntries(kCopy, second, kelvane::kNoWindow);
  if (second.size() != first.size()) __builtin_trap();
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (second[i].Name != first[i].Name || second[i].Type != first[i].Type) __builtin_trap();
  }

  // A changed list saved over the original: an unreadable file is set aside first.
  first.emplace_back().Name = L"Added";
  file.SaveEntries(kPath, first, settings, true, kelvane::kNoWindow);
  if (w.files.open_handles() != 0) __builtin_trap();
  return 0;
}
