/*
 * Reads and writes the configuration text as Key=Value lines, driven by the key table from
 * ConfigurationKeys. Loading builds every recognised name: each once key under its bare name, and
 * each per-column key under the prefix of every header item. Each line then goes to the first name
 * that, followed by '=', begins it. Saving walks the same table in order, writing once keys
 * directly and expanding the run of per-column keys for every header item. ConfigurationFile hands
 * both to DataFileState, which reads and writes the file itself.
 */
#include "store/configuration_file.h"

#include <algorithm>

#include "store/configuration_keys.h"
#include "store/data_file.h"
#include "store/data_file_save.h"
#include "store/text_lines.h"
#include "text/trim.h"

namespace kelvane {
namespace {

// A key as it appears in the file, with its header item for a per-column key.
struct NamedKey {
  std::wstring name;
  const ConfigurationKey* key;
  // Index of the header item a per-column name was built for; 0 and unused for a once key, whose
  // read gets no column.
  std::size_t column;
};

// Every key the loader recognises, with the per-column keys named for these header items.
std::vector<NamedKey> NamedKeys(const std::vector<HeaderItem>& headers) {
  std::vector<NamedKey> named;
  const std::span<const ConfigurationKey> keys = ConfigurationKeys();
  for (const ConfigurationKey& key : keys) {
    if (key.scope == KeyScope::Once) named.push_back({std::wstring(key.name), &key, 0});
  }
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::wstring prefix = HeaderKeyPrefix(headers, i);
    for (const ConfigurationKey& key : keys) {
      if (key.scope == KeyScope::EachColumn) {
        named.push_back({prefix + std::wstring(key.name), &key, i});
      }
    }
  }
  return named;
}

}  // namespace

bool ApplyConfigurationText(std::wstring_view text, Settings& settings,
                            std::vector<HeaderItem>& headers, const ConfigurationContext& context,
                            const Locale& locale, const Fonts& fonts) {
  const std::vector<std::wstring_view> lines = SplitDataLines(text);
  const std::vector<NamedKey> keys = NamedKeys(headers);
  KeyLoad load{settings, nullptr, context.work_area, locale.DecimalSeparator(),
               context.list_font_name, locale, fonts, std::nullopt};
  for (std::wstring_view line : lines) {
    // A matching line needs at least a one-character name, '=' and a value character, so shorter
    // lines, blank ones included, are skipped.
    if (line.size() < 3) continue;
    for (const NamedKey& named : keys) {
      // `prefix` is where the value starts, and line.size() > prefix demands a non-empty value, so
      // "Width=" leaves Width as it was. For "Width=800" the prefix is 6, line[5] is '=', and the
      // value is "800".
      const std::size_t prefix = named.name.size() + 1;
      if (line.size() > prefix && line[named.name.size()] == L'=' &&
          line.compare(0, named.name.size(), named.name) == 0) {
        load.column = named.key->scope == KeyScope::EachColumn ? &headers[named.column] : nullptr;
        // The value is cut to the key's cut length, then trimmed, then read; the first matching
        // name wins and the remaining keys are not tried.
        named.key->read(load, TrimBlanks(line.substr(prefix, named.key->cut)));
        break;
      }
    }
  }
  return !lines.empty();
}

std::wstring ConfigurationText(const Settings& settings, const std::vector<HeaderItem>& headers,
                               const MainWindowState& window, const Locale& locale) {
  // A maximized or minimized window saves its normal-state rectangle, so Width, Height, Left and
  // Top describe the restored window.
  const Rect& bounds =
      window.show == MainWindowState::Show::Normal ? window.bounds : window.restore_bounds;
  // Each header item's stored width, replaced by the width of the list column that shows it
  // (column 0 is the icon column); a hidden column keeps the width it had.
  std::vector<int> widths;
  for (const HeaderItem& item : headers) widths.push_back(item.Tag);
  for (std::size_t c = 1; c < window.columns.size(); ++c) {
    const int tag = window.columns[c].tag;
    if (tag >= 0 && static_cast<std::size_t>(tag) < widths.size()) {
      widths[tag] = window.columns[c].width;
    }
  }

  // The text starts with the mark alone, so add() uses text.size() > 1 to know a line was written
  // and puts CR LF only between lines.
  std::wstring text(1, L'\xFEFF');
  auto add = [&text](std::wstring_view name, const std::wstring& value) {
    if (text.size() > 1) text.append(L"\r\n");
    text.append(name).append(L"=").append(value);
  };
  KeySave save{settings, window, bounds, locale};
  const std::span<const ConfigurationKey> keys = ConfigurationKeys();
  auto in_column_group = [&keys](std::size_t k) {
    return k < keys.size() && keys[k].scope == KeyScope::EachColumn;
  };
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (!in_column_group(k)) {
      add(keys[k].name, keys[k].write(save));
    } else if (k == 0 || !in_column_group(k - 1)) {
      // The group's first key writes the whole group, header item by header item.
      for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::wstring prefix = HeaderKeyPrefix(headers, i);
        save.column = &headers[i];
        save.column_width = widths[i];
        // Writes the consecutive per-column keys from k on for each header item: with items A and
        // B and the group ColumnWidth, ColumnShow, the order is A width, A show, B width, B show.
        // The group's later keys are skipped by the else-if above.
        for (std::size_t g = k; in_column_group(g); ++g) {
          add(prefix + std::wstring(keys[g].name), keys[g].write(save));
        }
      }
      save.column = nullptr;
    }
  }
  return text;
}

bool ConfigurationFile::LoadConfiguration(const std::wstring& path, Settings& settings,
                                          std::vector<HeaderItem>& headers,
                                          const ConfigurationContext& context,
                                          WindowHandle owner) {
  const std::optional<std::wstring_view> text =
      state_.Load(path, LoadMessages::FixedEnglish, owner);
  if (!text || text->empty()) return false;
  return ApplyConfigurationText(*text, settings, headers, context, s_.locale, fonts_);
}

SaveOutcome ConfigurationFile::SaveConfiguration(const std::wstring& path, const Settings& settings,
                                                 const std::vector<HeaderItem>& headers,
                                                 const MainWindowState& window,
                                                 bool create_folder, WindowHandle owner) {
  std::wstring text = ConfigurationText(settings, headers, window, s_.locale);

  // The folder is checked, or created, before anything is saved; when that fails nothing is
  // written.
  if (!EnsureDataFolder(s_, path, create_folder, settings.DontWarn, owner)) {
    return SaveOutcome::Failed;
  }
  DataFileSaveRequest request;
  request.dont_warn = settings.DontWarn;
  request.owner = owner;
  return state_.Save(path, std::move(text), request);
}

}  // namespace kelvane
