#include "store/configuration_file.h"

#include <algorithm>
#include <functional>

#include "store/data_file.h"
#include "store/data_file_save.h"
#include "store/store_messages.h"
#include "store/text_lines.h"
#include "store/value_rules.h"

namespace kelvane {
namespace {

constexpr std::size_t kDefaultCut = 100;
constexpr std::size_t kUncut = std::wstring_view::npos;
constexpr std::int64_t kFractionScale = 10000;  // Left and Top are stored in 1/10000 of the area

// One key of the loader: a line "key=value" longer than "key=" applies `apply` to the value cut
// to `cut` characters and trimmed.
struct KeyRule {
  std::wstring key;
  std::size_t cut;
  std::function<void(std::wstring_view)> apply;
};

int ClampInt(std::int64_t value, std::int64_t low, std::int64_t high) {
  return static_cast<int>(std::min(std::max(value, low), high));
}

// A position relative to the work area's edge, in 1/10000 of its extent.
std::int64_t ToFraction(int position, int area_start, int area_extent) {
  if (area_extent <= 0) return 0;
  return DivideRoundHalfEven((static_cast<std::int64_t>(position) - area_start) * kFractionScale,
                             area_extent);
}

// The stored fraction back to a position that keeps a window of `size` inside the area.
int FromFraction(std::int64_t fraction, int area_start, int area_extent, int size) {
  std::int64_t position = DivideRoundHalfEven(
      static_cast<std::int64_t>(area_start) * kFractionScale +
          static_cast<std::int64_t>(area_extent) * fraction,
      kFractionScale);
  position = std::max<std::int64_t>(position, area_start);
  position = std::min<std::int64_t>(position, static_cast<std::int64_t>(area_start) +
                                                  area_extent - size);
  return ClampInt(position, INT32_MIN, INT32_MAX);
}

std::vector<KeyRule> LoaderRules(Settings& s, std::vector<HeaderItem>& headers,
                                 const ConfigurationContext& context, const Locale& locale,
                                 const Fonts& fonts) {
  const wchar_t separator = locale.DecimalSeparator();
  const Rect area = context.work_area;
  auto boolean = [separator](bool& field) {
    return [&field, separator](std::wstring_view v) {
      if (const auto b = ParseBoolean(v, separator)) field = *b;
    };
  };
  auto integer = [](int& field, int low, int high) {
    return [&field, low, high](std::wstring_view v) {
      field = ClampInt(ParseInteger(v).value_or(field), low, high);
    };
  };
  auto text = [](std::wstring& field, std::size_t keep) {
    return [&field, keep](std::wstring_view v) { field = v.substr(0, keep); };
  };
  auto column_width = [&s](HeaderItem& item) {
    return [&s, &item](std::wstring_view v) {
      item.Tag = ClampInt(ParseInteger(v).value_or(item.Tag), kMinColumnWidth, s.Width);
    };
  };

  std::vector<KeyRule> rules = {
      {L"DriveMessageShowed", kDefaultCut, boolean(s.DriveMessageShowed)},
      {L"StartMessageShowed", kDefaultCut, boolean(s.StartMessageShowed)},
      {L"Width", kDefaultCut,
       [&s, area](std::wstring_view v) {
         const int width = std::max(ParseInteger(v).value_or(s.Width), kMinWindowWidth);
         s.Width = std::min(width, area.width());
       }},
      {L"Height", kDefaultCut,
       [&s, area](std::wstring_view v) {
         const int height = std::max(ParseInteger(v).value_or(s.Height), kMinWindowHeight);
         s.Height = std::min(height, area.height());
       }},
      {L"Left", kDefaultCut,
       [&s, area](std::wstring_view v) {
         const std::int64_t fraction =
             ParseInteger(v).value_or(ToFraction(s.Left, area.left, area.width()));
         s.Left = FromFraction(fraction, area.left, area.width(), s.Width);
       }},
      {L"Top", kDefaultCut,
       [&s, area](std::wstring_view v) {
         const std::int64_t fraction =
             ParseInteger(v).value_or(ToFraction(s.Top, area.top, area.height()));
         s.Top = FromFraction(fraction, area.top, area.height(), s.Height);
       }},
      {L"Maximized", kUncut, boolean(s.Maximized)},
  };
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::wstring prefix = HeaderKeyPrefix(headers, i);
    rules.push_back({prefix + L"ColumnWidth", kDefaultCut, column_width(headers[i])});
    rules.push_back({prefix + L"ColumnShow", kDefaultCut, boolean(headers[i].Checked)});
  }
  const std::vector<KeyRule> rest = {
      {L"WaitTimeToFlush", kDefaultCut,
       [&s](std::wstring_view v) {
         s.WaitTimeToFlush =
             ClampInt(ParseInteger(v).value_or(kDefaultWaitTimeToFlush), 0, kMaxWaitTimeToFlush);
       }},
      {L"LockTheVolumes", kDefaultCut, boolean(s.LockTheVolumes)},
      {L"ShowSecondDriveOption", kDefaultCut, boolean(s.ShowSecondDriveOption)},
      {L"BackupOldEntries", kDefaultCut, boolean(s.BackupOldEntries)},
      {L"DontWarn", kDefaultCut, boolean(s.DontWarn)},
      {L"DefaultVMType", kDefaultCut,
       [&s](std::wstring_view v) {
         if (v == kDefaultTypeQemuWord) s.DefaultVMType = VMType::Qemu;
       }},
      {L"ListOnlyUSBDrives", kDefaultCut, boolean(s.ListOnlyUSBDrives)},
      {L"AutomaticFont", kDefaultCut, boolean(s.AutomaticFont)},
      {L"FontName", kMaxFontNameLength,
       [&s, &context, &locale, &fonts](std::wstring_view v) {
         const std::wstring name(v);
         const std::vector<std::wstring> installed = fonts.ScreenFontNames();
         const bool known = std::any_of(installed.begin(), installed.end(),
                                        [&](const std::wstring& font) {
                                          return locale.SameTextIgnoringCase(font, name);
                                        });
         s.FontName = known ? locale.ToCodePage(name) : context.list_font_name;
       }},
      {L"FontSize", kDefaultCut, integer(s.FontSize, 0, kMaxFontSize)},
      {L"FontBold", kDefaultCut, boolean(s.FontBold)},
      {L"FontItalic", kDefaultCut, boolean(s.FontItalic)},
      {L"FontUnderline", kDefaultCut, boolean(s.FontUnderline)},
      {L"FontStrikeOut", kDefaultCut, boolean(s.FontStrikeOut)},
      {L"FontColor", kDefaultCut,
       [&s](std::wstring_view v) { s.FontColor = ParseInteger(v).value_or(s.FontColor); }},
      {L"FontScript", kDefaultCut, integer(s.FontScript, 0, kMaxFontScript)},
      {L"EscapeKeyClosesMain", kDefaultCut, boolean(s.EscapeKeyClosesMain)},
      {L"CurrLanguageFile", 2048, text(s.CurrLanguageFile, kMaxLanguageFileLength)},
      {L"VirtualBoxPath", 2048, text(s.VirtualBoxPath, kMaxExecutablePathLength)},
      {L"MethodToUpdateTheVM", 1024,
       [&s](std::wstring_view v) {
         s.MethodToUpdateTheVM = v == kUpdateMethodVBoxManageWord ? UpdateMethod::VBoxManage
                                 : v == kUpdateMethodDirectWord   ? UpdateMethod::Direct
                                                                  : UpdateMethod::Autodetect;
       }},
      {L"ShowCPUVirtualizationOption", kDefaultCut, boolean(s.ShowCPUVirtualizationOption)},
      {L"RemoveDriveAfterClosing", kDefaultCut, boolean(s.RemoveDriveAfterClosing)},
      {L"QemuPath", 2048, text(s.QemuPath, kMaxExecutablePathLength)},
      {L"QemuDefaultParameters", 20480,
       text(s.QemuDefaultParameters, kMaxQemuDefaultParametersLength)},
      {L"LastSelected", 10,
       [&s](std::wstring_view v) {
         s.LastSelected = ClampInt(ParseInteger(v).value_or(0), -1, kMaxLastSelected);
       }},
  };
  rules.insert(rules.end(), rest.begin(), rest.end());
  return rules;
}

std::wstring_view Flag(bool value) { return value ? L"1" : L"0"; }

}  // namespace

bool ApplyConfigurationText(std::wstring_view text, Settings& settings,
                            std::vector<HeaderItem>& headers, const ConfigurationContext& context,
                            const Locale& locale, const Fonts& fonts) {
  const std::vector<std::wstring_view> lines = SplitDataLines(text);
  const std::vector<KeyRule> rules = LoaderRules(settings, headers, context, locale, fonts);
  for (std::wstring_view line : lines) {
    if (line.size() < 3) continue;
    for (const KeyRule& rule : rules) {
      const std::size_t prefix = rule.key.size() + 1;
      if (line.size() > prefix && line[rule.key.size()] == L'=' &&
          line.compare(0, rule.key.size(), rule.key) == 0) {
        rule.apply(TrimBlanks(line.substr(prefix, rule.cut)));
        break;
      }
    }
  }
  return !lines.empty();
}

std::wstring ConfigurationText(const Settings& s, const std::vector<HeaderItem>& headers,
                               const MainWindowState& window, const Locale& locale) {
  std::vector<std::wstring> lines;
  auto add = [&lines](std::wstring_view key, std::wstring_view value) {
    lines.push_back(std::wstring(key) + L"=" + std::wstring(value));
  };
  auto number = [&add](std::wstring_view key, std::int64_t value) {
    add(key, std::to_wstring(value));
  };

  const Rect& bounds =
      window.show == MainWindowState::Show::Normal ? window.bounds : window.restore_bounds;
  const Rect& area = window.work_area;
  number(L"Width", bounds.width());
  number(L"Height", bounds.height());
  number(L"Left", ToFraction(bounds.left, area.left, area.width()));
  number(L"Top", ToFraction(bounds.top, area.top, area.height()));
  add(L"Maximized", Flag(window.show == MainWindowState::Show::Maximized &&
                         window.remember_maximized));

  std::vector<int> widths;
  for (const HeaderItem& item : headers) widths.push_back(item.Tag);
  for (std::size_t c = 1; c < window.columns.size(); ++c) {
    const int tag = window.columns[c].tag;
    if (tag >= 0 && static_cast<std::size_t>(tag) < widths.size()) {
      widths[tag] = window.columns[c].width;
    }
  }
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::wstring prefix = HeaderKeyPrefix(headers, i);
    number(prefix + L"ColumnWidth", widths[i]);
    add(prefix + L"ColumnShow", Flag(headers[i].Checked));
  }

  number(L"WaitTimeToFlush", s.WaitTimeToFlush);
  add(L"LockTheVolumes", Flag(s.LockTheVolumes));
  add(L"ShowSecondDriveOption", Flag(s.ShowSecondDriveOption));
  add(L"BackupOldEntries", Flag(s.BackupOldEntries));
  add(L"DontWarn", Flag(s.DontWarn));
  add(L"DefaultVMType",
      s.DefaultVMType == VMType::Qemu ? kDefaultTypeQemuWord : kDefaultTypeVirtualBoxWord);
  add(L"ListOnlyUSBDrives", Flag(s.ListOnlyUSBDrives));
  add(L"AutomaticFont", Flag(s.AutomaticFont));
  add(L"FontName", locale.FromCodePage(s.FontName));
  number(L"FontSize", s.FontSize);
  add(L"FontBold", Flag(s.FontBold));
  add(L"FontItalic", Flag(s.FontItalic));
  add(L"FontUnderline", Flag(s.FontUnderline));
  add(L"FontStrikeOut", Flag(s.FontStrikeOut));
  number(L"FontColor", s.FontColor);
  number(L"FontScript", s.FontScript);
  add(L"EscapeKeyClosesMain", Flag(s.EscapeKeyClosesMain));
  add(L"CurrLanguageFile", s.CurrLanguageFile);
  add(L"VirtualBoxPath", s.VirtualBoxPath);
  add(L"MethodToUpdateTheVM",
      s.MethodToUpdateTheVM == UpdateMethod::VBoxManage ? kUpdateMethodVBoxManageWord
      : s.MethodToUpdateTheVM == UpdateMethod::Direct   ? kUpdateMethodDirectWord
                                                        : kUpdateMethodAutodetectWord);
  add(L"ShowCPUVirtualizationOption", Flag(s.ShowCPUVirtualizationOption));
  add(L"RemoveDriveAfterClosing", Flag(s.RemoveDriveAfterClosing));
  add(L"QemuPath", s.QemuPath);
  add(L"QemuDefaultParameters", s.QemuDefaultParameters);
  number(L"LastSelected", window.selection);
  add(L"DriveMessageShowed", Flag(s.DriveMessageShowed));
  add(L"StartMessageShowed", Flag(s.StartMessageShowed));

  std::wstring text(1, L'\xFEFF');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text.append(L"\r\n");
    text.append(lines[i]);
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

  if (!EnsureDataFolder(s_, path, create_folder, settings.DontWarn, owner)) {
    return SaveOutcome::Failed;
  }
  DataFileSaveRequest request;
  request.dont_warn = settings.DontWarn;
  request.owner = owner;
  return state_.Save(path, std::move(text), request);
}

}  // namespace kelvane
