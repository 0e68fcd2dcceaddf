#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/locale.h"
#include "store/configuration_file.h"
#include "store/settings.h"

namespace kelvane {

// What a key's reader changes and consults while a configuration text is applied.
struct KeyLoad {
  Settings& settings;
  HeaderItem* column = nullptr;  // the header item of a per-column key
  Rect work_area;
  wchar_t decimal_separator = L'.';
  const std::string& list_font_name;
  const Locale& locale;
  const Fonts& fonts;
  // The installed screen fonts, enumerated at the first FontName line and kept for the rest of
  // the text: a file can hold any number of such lines.
  std::optional<std::vector<std::wstring>> installed_fonts;
};

// What a key's writer reads while a configuration text is built.
struct KeySave {
  const Settings& settings;
  const MainWindowState& window;
  const Rect& bounds;  // the window's normal-state bounds
  const Locale& locale;
  const HeaderItem* column = nullptr;  // the header item of a per-column key
  int column_width = 0;                // and the width to store for it
};

// Keys written once, or once per header item under the item's prefix ("#ColumnWidth",
// "NameColumnWidth", ...).
enum class KeyScope { Once, EachColumn };

// One configuration key: its name (for a per-column key, the part after the prefix), how many
// characters of its value are read before trimming, how the value is read and written.
struct ConfigurationKey {
  std::wstring_view name;
  std::size_t cut;
  KeyScope scope;
  void (*read)(KeyLoad& load, std::wstring_view value);
  std::wstring (*write)(const KeySave& save);
};

// Every key, in the order of the file. The per-column keys form one group: for each header item
// in turn, the group's keys in table order.
std::span<const ConfigurationKey> ConfigurationKeys();

}  // namespace kelvane
