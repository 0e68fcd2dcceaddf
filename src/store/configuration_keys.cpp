/*
 * Defines the table of configuration keys, each with the longest value slice the loader reads, its
 * scope (once or per header item), and a read and a write function. Read functions change the
 * settings or the current header item from a KeyLoad; many keep the current value when the text
 * does not parse and clamp to a range. Write functions build the value text from a KeySave. Left,
 * Top and ColumnWidth use the Width or Height already in effect during the same load, which the
 * table writes before them. The per-column keys must stay adjacent, since ConfigurationText writes
 * one contiguous run of them per header item.
 */
#include "store/configuration_keys.h"

#include <algorithm>
#include <cstdint>

#include "store/value_rules.h"
#include "text/decimal.h"

namespace kelvane {
namespace {

// The longest value slice, in characters, that most keys read; kUncut reads the whole value.
constexpr std::size_t kDefaultCut = 100;
constexpr std::size_t kUncut = std::wstring_view::npos;
constexpr std::int64_t kFractionScale = 10000;  // Left and Top are stored in 1/10000 of the area

// When low exceeds high the result is high, as std::min is applied last.
int ClampInt(std::int64_t value, std::int64_t low, std::int64_t high) {
  return static_cast<int>(std::min(std::max(value, low), high));
}

// A position relative to the work area's edge, in 1/10000 of its extent.
std::int64_t ToFraction(int position, int area_start, int area_extent) {
  // An area of no width or height stores 0. Example: left 480 in an area from 0 that is 1920 wide
  // gives 480 * 10000 / 1920 = 2500.
  if (area_extent <= 0) return 0;
  return DivideRoundHalfEven((static_cast<std::int64_t>(position) - area_start) * kFractionScale,
                             area_extent);
}

// The stored fraction back to a position that keeps a window of `size` inside the area.
int FromFraction(std::int64_t fraction, int area_start, int area_extent, int size) {
  // Example: fraction 2500 in an area from 0 that is 1920 wide gives 480; with a window 800 wide
  // the bound is 1920 - 800 = 1120, so fraction 9000 (1728) becomes 1120.
  std::int64_t position = DivideRoundHalfEven(
      static_cast<std::int64_t>(area_start) * kFractionScale +
          static_cast<std::int64_t>(area_extent) * fraction,
      kFractionScale);
  position = std::max<std::int64_t>(position, area_start);
  // The upper bound comes last and wins, so a window larger than the area is placed at start +
  // extent - size.
  position = std::min<std::int64_t>(position, static_cast<std::int64_t>(area_start) +
                                                  area_extent - size);
  return ClampInt(position, INT32_MIN, INT32_MAX);
}

std::wstring Flag(bool value) { return value ? L"1" : L"0"; }

// The boolean rule; a value it does not read keeps the field.
void ApplyBoolean(const KeyLoad& load, std::wstring_view value, bool& field) {
  if (const auto b = ParseBoolean(value, load.decimal_separator)) field = *b;
}

template <bool Settings::*Field>
constexpr ConfigurationKey BooleanKey(std::wstring_view name) {
  return {name, kDefaultCut, KeyScope::Once,
          [](KeyLoad& load, std::wstring_view value) {
            ApplyBoolean(load, value, load.settings.*Field);
          },
          [](const KeySave& save) { return Flag(save.settings.*Field); }};
}

// The integer rule with the current value as fallback, then clamped to [Low, High].
template <auto Field, std::int64_t Low, std::int64_t High>
constexpr ConfigurationKey IntegerKey(std::wstring_view name) {
  return {name, kDefaultCut, KeyScope::Once,
          [](KeyLoad& load, std::wstring_view value) {
            auto& field = load.settings.*Field;
            // An unparsable value keeps the current value, which is still clamped, so a field
            // outside [Low, High] is brought into range too.
            field = ClampInt(ParseInteger(value).value_or(field), Low, High);
          },
          [](const KeySave& save) { return DecimalText(save.settings.*Field); }};
}

// A text kept to at most Keep characters.
template <std::wstring Settings::*Field, std::size_t Keep>
constexpr ConfigurationKey TextKey(std::wstring_view name, std::size_t cut) {
  return {name, cut, KeyScope::Once,
          [](KeyLoad& load, std::wstring_view value) {
            // Keep limits the value the loader has already cut and trimmed; whatever remains
            // replaces the field.
            load.settings.*Field = value.substr(0, Keep);
          },
          [](const KeySave& save) { return save.settings.*Field; }};
}

void ReadWidth(KeyLoad& load, std::wstring_view value) {
  Settings& s = load.settings;
  // Unparsable text keeps the current width. The minimum is applied first and the work area's
  // width last, so a work area narrower than kMinWindowWidth wins.
  const int width = std::max(ParseInteger(value).value_or(s.Width), kMinWindowWidth);
  s.Width = std::min(width, load.work_area.width());
}

void ReadHeight(KeyLoad& load, std::wstring_view value) {
  Settings& s = load.settings;
  // Same rule as ReadWidth, with the work area's height.
  const int height = std::max(ParseInteger(value).value_or(s.Height), kMinWindowHeight);
  s.Height = std::min(height, load.work_area.height());
}

// Left and Top are kept inside the work area by the Width and Height in effect at their line
// (the file writes those first).
void ReadLeft(KeyLoad& load, std::wstring_view value) {
  Settings& s = load.settings;
  const Rect& area = load.work_area;
  // An unparsable value falls back to the current Left turned into a fraction, so the current
  // position is still fitted to the area and to Width.
  const std::int64_t fraction =
      ParseInteger(value).value_or(ToFraction(s.Left, area.left, area.width()));
  s.Left = FromFraction(fraction, area.left, area.width(), s.Width);
}

void ReadTop(KeyLoad& load, std::wstring_view value) {
  Settings& s = load.settings;
  const Rect& area = load.work_area;
  const std::int64_t fraction =
      ParseInteger(value).value_or(ToFraction(s.Top, area.top, area.height()));
  s.Top = FromFraction(fraction, area.top, area.height(), s.Height);
}

std::wstring WriteLeft(const KeySave& save) {
  const Rect& area = save.window.work_area;
  // A fraction of the saved window's work area, from the bounds the saver chose (the normal-state
  // rectangle unless the window is normal).
  return DecimalText(ToFraction(save.bounds.left, area.left, area.width()));
}

std::wstring WriteTop(const KeySave& save) {
  const Rect& area = save.window.work_area;
  return DecimalText(ToFraction(save.bounds.top, area.top, area.height()));
}

void ReadColumnWidth(KeyLoad& load, std::wstring_view value) {
  HeaderItem& item = *load.column;
  // The header item's Tag holds its stored width; it is clamped between kMinColumnWidth and the
  // Width in effect at this line.
  item.Tag = ClampInt(ParseInteger(value).value_or(item.Tag), kMinColumnWidth,
                      load.settings.Width);
}

void ReadColumnShow(KeyLoad& load, std::wstring_view value) {
  ApplyBoolean(load, value, load.column->Checked);
}

void ReadWaitTimeToFlush(KeyLoad& load, std::wstring_view value) {
  // Unlike most keys, an unparsable value sets the default instead of keeping the current one.
  load.settings.WaitTimeToFlush =
      ClampInt(ParseInteger(value).value_or(kDefaultWaitTimeToFlush), 0, kMaxWaitTimeToFlush);
}

void ReadDefaultVMType(KeyLoad& load, std::wstring_view value) {
  // Only the Qemu word changes the field; any other value, the VirtualBox word included, keeps the
  // current type.
  if (value == kDefaultTypeQemuWord) load.settings.DefaultVMType = VMType::Qemu;
}

std::wstring WriteDefaultVMType(const KeySave& save) {
  return std::wstring(save.settings.DefaultVMType == VMType::Qemu ? kDefaultTypeQemuWord
                                                                  : kDefaultTypeVirtualBoxWord);
}

// An installed screen font (compared without regard to case) or else the list's current font.
void ReadFontName(KeyLoad& load, std::wstring_view value) {
  // The installed fonts are fetched once per load, at the first FontName line, and kept in the
  // load for later lines.
  if (!load.installed_fonts) load.installed_fonts = load.fonts.ScreenFontNames();
  const std::wstring name(value);
  const bool known = std::any_of(
      load.installed_fonts->begin(), load.installed_fonts->end(),
      [&](const std::wstring& font) { return load.locale.SameTextIgnoringCase(font, name); });
  // A matching name keeps the file's spelling, converted to the code page; an unknown name is
  // replaced by the list's current font name.
  load.settings.FontName = known ? load.locale.ToCodePage(name) : load.list_font_name;
}

std::wstring WriteFontName(const KeySave& save) {
  // The reverse of the conversion ReadFontName applies.
  return save.locale.FromCodePage(save.settings.FontName);
}

void ReadFontColor(KeyLoad& load, std::wstring_view value) {
  // No range is applied; any parsable integer becomes the color.
  load.settings.FontColor = ParseInteger(value).value_or(load.settings.FontColor);
}

void ReadMethodToUpdateTheVM(KeyLoad& load, std::wstring_view value) {
  UpdateMethod& method = load.settings.MethodToUpdateTheVM;
  // Exact words only; unlike DefaultVMType, any other value resets the method to Autodetect.
  method = value == kUpdateMethodVBoxManageWord ? UpdateMethod::VBoxManage
           : value == kUpdateMethodDirectWord   ? UpdateMethod::Direct
                                                : UpdateMethod::Autodetect;
}

std::wstring WriteMethodToUpdateTheVM(const KeySave& save) {
  switch (save.settings.MethodToUpdateTheVM) {
    case UpdateMethod::VBoxManage: return std::wstring(kUpdateMethodVBoxManageWord);
    case UpdateMethod::Direct: return std::wstring(kUpdateMethodDirectWord);
    // Autodetect, and any value outside the three named ones, is written as the Autodetect word.
    case UpdateMethod::Autodetect: break;
  }
  return std::wstring(kUpdateMethodAutodetectWord);
}

void ReadLastSelected(KeyLoad& load, std::wstring_view value) {
  // An unparsable value gives 0, not the current selection; -1 means no selection, as in
  // MainWindowState.
  load.settings.LastSelected = ClampInt(ParseInteger(value).value_or(0), -1, kMaxLastSelected);
}

// One row per key, in the order of the file; the loader accepts the keys in any order.
constexpr ConfigurationKey kKeys[] = {
    {L"Width", kDefaultCut, KeyScope::Once, ReadWidth,
     [](const KeySave& save) { return DecimalText(save.bounds.width()); }},
    {L"Height", kDefaultCut, KeyScope::Once, ReadHeight,
     [](const KeySave& save) { return DecimalText(save.bounds.height()); }},
    {L"Left", kDefaultCut, KeyScope::Once, ReadLeft, WriteLeft},
    {L"Top", kDefaultCut, KeyScope::Once, ReadTop, WriteTop},
    {L"Maximized", kUncut, KeyScope::Once,
     [](KeyLoad& load, std::wstring_view value) {
       ApplyBoolean(load, value, load.settings.Maximized);
     },
     // Written from the window, not the setting: the window may have been maximized since.
     [](const KeySave& save) {
       return Flag(save.window.show == MainWindowState::Show::Maximized &&
                   save.window.remember_maximized);
     }},
    {L"ColumnWidth", kDefaultCut, KeyScope::EachColumn, ReadColumnWidth,
     [](const KeySave& save) { return DecimalText(save.column_width); }},
    {L"ColumnShow", kDefaultCut, KeyScope::EachColumn, ReadColumnShow,
     [](const KeySave& save) { return Flag(save.column->Checked); }},
    {L"WaitTimeToFlush", kDefaultCut, KeyScope::Once, ReadWaitTimeToFlush,
     [](const KeySave& save) { return DecimalText(save.settings.WaitTimeToFlush); }},
    BooleanKey<&Settings::LockTheVolumes>(L"LockTheVolumes"),
    BooleanKey<&Settings::ShowSecondDriveOption>(L"ShowSecondDriveOption"),
    BooleanKey<&Settings::BackupOldEntries>(L"BackupOldEntries"),
    BooleanKey<&Settings::DontWarn>(L"DontWarn"),
    {L"DefaultVMType", kDefaultCut, KeyScope::Once, ReadDefaultVMType, WriteDefaultVMType},
    BooleanKey<&Settings::ListOnlyUSBDrives>(L"ListOnlyUSBDrives"),
    BooleanKey<&Settings::AutomaticFont>(L"AutomaticFont"),
    {L"FontName", kMaxFontNameLength, KeyScope::Once, ReadFontName, WriteFontName},
    IntegerKey<&Settings::FontSize, 0, kMaxFontSize>(L"FontSize"),
    BooleanKey<&Settings::FontBold>(L"FontBold"),
    BooleanKey<&Settings::FontItalic>(L"FontItalic"),
    BooleanKey<&Settings::FontUnderline>(L"FontUnderline"),
    BooleanKey<&Settings::FontStrikeOut>(L"FontStrikeOut"),
    {L"FontColor", kDefaultCut, KeyScope::Once, ReadFontColor,
     [](const KeySave& save) { return DecimalText(save.settings.FontColor); }},
    IntegerKey<&Settings::FontScript, 0, kMaxFontScript>(L"FontScript"),
    BooleanKey<&Settings::EscapeKeyClosesMain>(L"EscapeKeyClosesMain"),
    TextKey<&Settings::CurrLanguageFile, kMaxLanguageFileLength>(L"CurrLanguageFile", 2048),
    TextKey<&Settings::VirtualBoxPath, kMaxExecutablePathLength>(L"VirtualBoxPath", 2048),
    {L"MethodToUpdateTheVM", 1024, KeyScope::Once, ReadMethodToUpdateTheVM,
     WriteMethodToUpdateTheVM},
    BooleanKey<&Settings::ShowCPUVirtualizationOption>(L"ShowCPUVirtualizationOption"),
    BooleanKey<&Settings::RemoveDriveAfterClosing>(L"RemoveDriveAfterClosing"),
    TextKey<&Settings::QemuPath, kMaxExecutablePathLength>(L"QemuPath", 2048),
    TextKey<&Settings::QemuDefaultParameters, kMaxQemuDefaultParametersLength>(
        L"QemuDefaultParameters", 20480),
    // Written from the list's selection now; the setting only carries it to the next start.
    {L"LastSelected", 10, KeyScope::Once, ReadLastSelected,
     [](const KeySave& save) { return DecimalText(save.window.selection); }},
    BooleanKey<&Settings::DriveMessageShowed>(L"DriveMessageShowed"),
    BooleanKey<&Settings::StartMessageShowed>(L"StartMessageShowed"),
};

}  // namespace

// A view of the static table, valid for the whole run; the loader builds its names from it and the
// writer takes its key order from it.
std::span<const ConfigurationKey> ConfigurationKeys() { return kKeys; }

}  // namespace kelvane
