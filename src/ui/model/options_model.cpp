/*
 * Implements the options dialog's rules that need no window: the values shown from the settings,
 * the single choice among the method boxes, parsing the wait time, the checks on OK, dropped
 * executables, and the folder the browse dialog starts in. Checks do not show anything themselves.
 * They return an OptionsProblem, DroppedExe or message request built by BoxOf, and the form shows
 * it and moves the focus to the named field. CheckOptions and ApplyOptions both use ParseWaitTime,
 * so the dialog accepts exactly the numbers that get stored.
 */
#include "ui/model/options_model.h"

#include <algorithm>
#include <charconv>

#include "lang/messages.h"
#include "store/text_lines.h"
#include "text/paths.h"
#include "text/trim.h"

namespace kelvane {
namespace {

std::wstring Trimmed(std::wstring_view text) { return std::wstring(TrimBlanks(text)); }

// An empty path is accepted, meaning no executable is set; only a non-empty path that is not an
// existing file is refused. The message gets the path and the program's name.
std::optional<OptionsProblem> MissingExe(const std::wstring& path, const wchar_t* program, OptionsField field,
                                         const FileSystem& files, const Language& language, WindowHandle owner) {
  if (path.empty() || files.FileExists(path)) return std::nullopt;
  return OptionsProblem{field, BoxOf(language, Msg::FileDoesntExist, {path, std::wstring(program)}, owner)};
}

}  // namespace

ListFontChoice FontOf(const Settings& s) {
  // Field order follows ListFontChoice's declaration, since this is an aggregate initialisation.
  return {s.FontName, s.FontSize, s.FontBold, s.FontItalic, s.FontUnderline, s.FontStrikeOut, s.FontColor, s.FontScript};
}

OptionsValues FillOptions(const Settings& s, const std::vector<LanguageChoice>& languages,
                          const std::optional<std::wstring>& display_text) {
  OptionsValues v;
  v.lock_volumes = s.LockTheVolumes;
  v.second_drive = s.ShowSecondDriveOption;
  v.wait_time = std::to_wstring(s.WaitTimeToFlush);
  v.backup = s.BackupOldEntries;
  v.dont_warn = s.DontWarn;
  // Any type other than Qemu is shown as VirtualBox, as the dialog has only these two buttons.
  v.default_type = s.DefaultVMType == VMType::Qemu ? VMType::Qemu : VMType::VirtualBox;
  v.only_usb = s.ListOnlyUSBDrives;
  v.automatic_font = s.AutomaticFont;
  v.font = FontOf(s);
  v.escape_closes = s.EscapeKeyClosesMain;
  // Without a document text, or when no item matches it, language stays -1, and CheckOptions
  // refuses OK until the user picks one.
  if (display_text) {
    const auto it = std::find_if(languages.begin(), languages.end(),
                                 [&](const LanguageChoice& c) { return c.display_text == *display_text; });
    if (it != languages.end()) v.language = static_cast<int>(it - languages.begin());
  }
  v.virtualbox_path = s.VirtualBoxPath;
  v.method = s.MethodToUpdateTheVM;
  v.cpu_virtualization = s.ShowCPUVirtualizationOption;
  v.remove_drive = s.RemoveDriveAfterClosing;
  v.qemu_path = s.QemuPath;
  v.default_parameters = s.QemuDefaultParameters;
  return v;
}

// Clicking an unchecked box chooses it. Clicking the checked one moves the choice: VBoxManage
// becomes Direct, while Direct and Autodetect become VBoxManage.
UpdateMethod MethodAfterClick(UpdateMethod current, UpdateMethod clicked) {
  if (clicked != current) return clicked;
  return clicked == UpdateMethod::VBoxManage ? UpdateMethod::Direct : UpdateMethod::VBoxManage;
}

// Accepts an optional leading sign followed by ASCII digits only. A '+' is dropped, since
// from_chars does not take it. " +250 " gives 250, "-5" gives -5 (callers treat negatives as
// invalid), and "12a", "", "-" and values beyond int's range give -1.
int ParseWaitTime(std::wstring_view text) {
  const std::wstring_view t = TrimBlanks(text);
  std::string digits;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const wchar_t c = t[i];
    const bool sign = i == 0 && (c == L'-' || c == L'+');
    // Any character outside the sign and 0 to 9 stops here, so the narrowing cast below only ever
    // sees ASCII.
    if (!sign && (c < L'0' || c > L'9')) return -1;
    if (c != L'+') digits += static_cast<char>(c);
  }
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // An empty string or an overflow shows up as an error, and a stray sign leaves unread
  // characters; both give -1.
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

bool DefaultParametersHintShown(std::wstring_view text) { return TrimBlanks(text) == kDesignedQemuParameters; }

std::optional<OptionsProblem> CheckOptions(const OptionsValues& v, const FileSystem& files, const Language& language,
                                           WindowHandle owner) {
  // The order of the checks decides which single message is shown: wait time, then the VirtualBox
  // path, the QEMU path and the language. The first failure returns.
  const int wait = ParseWaitTime(v.wait_time);
  if (wait < 0 || wait > kMaxWaitTimeToFlush) {
    return OptionsProblem{OptionsField::WaitTime, BoxOf(language, Msg::ProperWaitTime, {}, owner)};
  }
  if (auto problem = MissingExe(Trimmed(v.virtualbox_path), L"VirtualBox", OptionsField::VirtualBoxPath, files,
                                language, owner)) {
    return problem;
  }
  if (auto problem = MissingExe(Trimmed(v.qemu_path), L"QEMU", OptionsField::QemuPath, files, language, owner)) {
    return problem;
  }
  if (v.language < 0) {
    return OptionsProblem{OptionsField::Language, BoxOf(language, Msg::NoLanguageChosen, {}, owner)};
  }
  return std::nullopt;
}

DroppedExe CheckDroppedExe(const std::vector<std::wstring>& items, const FileSystem& files, const Language& language,
                           WindowHandle owner) {
  // Zero or several items are refused, as is one item that is not an existing file.
  if (items.size() != 1) {
    return {std::nullopt, BoxOf(language, Msg::OptionsJustOneItem, {}, owner)};
  }
  if (!files.FileExists(items[0])) {
    return {std::nullopt, BoxOf(language, Msg::OptionsNotAFile, {}, owner)};
  }
  return {items[0], std::nullopt};
}

// A remembered file makes its folder the start. Without one, the previous folder is kept, and only
// the very first browse uses program_files. Clearing the name means a cancelled dialog leaves the
// same start folder for next time.
std::wstring ExeBrowseState::BeginBrowse(const std::wstring& program_files) {
  if (!file_name_.empty()) {
    initial_folder_ = FolderOf(file_name_, kSlashes);
  } else if (initial_folder_.empty()) {
    initial_folder_ = program_files;
  }
  file_name_.clear();
  return initial_folder_;
}

}  // namespace kelvane
