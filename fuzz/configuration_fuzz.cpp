// Any bytes as a configuration file: loaded with every rule of the reader and the loader, then
// saved and loaded again. Nothing may crash, leak or read out of bounds, and what the program
// wrote must load again without a message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_fonts.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "store/configuration_file.h"

namespace {

struct World {
  kelvane::fakes::FakeFileSystem files;
  kelvane::fakes::ScriptedUser user;
  kelvane::fakes::FakeErrorTexts error_texts;
  kelvane::fakes::FakeLocale locale;
  kelvane::fakes::FakeFonts fonts;
  kelvane::Language language;
  kelvane::StoreServices services{files, user, error_texts, locale, language};
};

constexpr wchar_t kPath[] = L"C:\\K\\kelvane.cfg";
constexpr wchar_t kCopy[] = L"C:\\K\\copy.cfg";
const kelvane::Rect kWorkArea{0, 0, 1920, 1040};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World w;
  w.files.AddFile(kPath, std::vector<std::uint8_t>(data, data + size));
  const kelvane::ConfigurationContext context{kWorkArea, "Tahoma"};

  kelvane::Settings settings;
  std::vector<kelvane::HeaderItem> headers = kelvane::DefaultHeaderItems(25);
  kelvane::ConfigurationFile file(w.services, w.fonts);
  file.LoadConfiguration(kPath, settings, headers, context, kelvane::kNoWindow);

  kelvane::MainWindowState window;
  window.bounds = window.restore_bounds = {settings.Left, settings.Top,
                                           settings.Left + settings.Width,
                                           settings.Top + settings.Height};
  window.work_area = kWorkArea;
  window.columns.push_back({-100, 22});
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (headers[i].Checked) window.columns.push_back({static_cast<int>(i), headers[i].Tag});
  }
  window.selection = settings.LastSelected;
  kelvane::ConfigurationFile(w.services, w.fonts)
      .SaveConfiguration(kCopy, settings, headers, window, true, kelvane::kNoWindow);

  const std::size_t boxes = w.user.boxes().size();
  kelvane::Settings again;
  std::vector<kelvane::HeaderItem> again_headers = kelvane::DefaultHeaderItems(25);
  if (!kelvane::ConfigurationFile(w.services, w.fonts)
           .LoadConfiguration(kCopy, again, again_headers, context, kelvane::kNoWindow)) {
    __builtin_trap();
  }
  if (w.user.boxes().size() != boxes) __builtin_trap();

  // Saved over the original: an unreadable file is set aside first.
  file.SaveConfiguration(kPath, settings, headers, window, true, kelvane::kNoWindow);
  if (w.files.open_handles() != 0) __builtin_trap();
  return 0;
}
