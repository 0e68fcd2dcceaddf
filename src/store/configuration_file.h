#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/window_handle.h"
#include "store/data_file_state.h"
#include "store/settings.h"
#include "store/store_services.h"

namespace kelvane {

// A column of the main list as the saver sees it: the header item it shows (its tag; the icon
// column 0 has none that counts) and its current width.
struct ListColumnState {
  int tag = 0;
  int width = 0;
};

// What SaveConfiguration takes from the main window.
struct MainWindowState {
  enum class Show { Normal, Maximized, Minimized };
  Show show = Show::Normal;
  Rect bounds;          // the window now, screen pixels
  Rect restore_bounds;  // the window in its normal state (saved while maximized or minimized)
  bool remember_maximized = true;
  Rect work_area;
  std::vector<ListColumnState> columns;  // every list column, the icon column 0 included
  int selection = -1;                    // the selected row, -1 for none
};

// What the loader needs to know about the screen and the list.
struct ConfigurationContext {
  Rect work_area;
  std::string list_font_name;  // replaces a FontName that is not an installed screen font
};

// The configuration file (".cfg"): UTF-16LE text with a leading U+FEFF, one "Key=Value" per
// line, CR LF between lines and none after the last.
class ConfigurationFile {
 public:
  ConfigurationFile(const StoreServices& services, const Fonts& fonts)
      : s_(services), fonts_(fonts), state_(services) {}

  // Applies every recognised line to `settings` and `headers`; true when the file yielded at
  // least one line. Read problems are shown as fixed English texts owned by `owner`.
  bool LoadConfiguration(const std::wstring& path, Settings& settings,
                         std::vector<HeaderItem>& headers, const ConfigurationContext& context,
                         WindowHandle owner);

  // Writes the settings, the header items and the window's geometry and columns unless the
  // text equals the one last read or written. With `create_folder` a missing folder is created
  // first (even when nothing needs writing).
  SaveOutcome SaveConfiguration(const std::wstring& path, const Settings& settings,
                                const std::vector<HeaderItem>& headers,
                                const MainWindowState& window, bool create_folder,
                                WindowHandle owner);

  const std::wstring& last_text() const { return state_.last_text(); }

 private:
  StoreServices s_;
  const Fonts& fonts_;
  // The text last read or written, and whether the file could be read (one that could not is
  // renamed before the first save).
  DataFileState state_;
};

// Applies the lines of a configuration text (a leading U+FEFF mark is skipped); true when the
// text held at least one line.
bool ApplyConfigurationText(std::wstring_view text, Settings& settings,
                            std::vector<HeaderItem>& headers, const ConfigurationContext& context,
                            const Locale& locale, const Fonts& fonts);

// The whole text SaveConfiguration writes, U+FEFF included.
std::wstring ConfigurationText(const Settings& settings, const std::vector<HeaderItem>& headers,
                               const MainWindowState& window, const Locale& locale);

}  // namespace kelvane
