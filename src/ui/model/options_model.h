#pragma once
// The options dialog's rules that are not Win32 calls: what it shows, how the method boxes
// behave, the checks on OK, drops and browses of the two executables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/language.h"
#include "lang/language_list.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "store/settings.h"

namespace kelvane {

// The designed default of the QEMU parameters; the field's hint shows only beside it.
inline constexpr std::wstring_view kDesignedQemuParameters = L"-name \"Kelvane Test\" -boot c -m 512 -soundhw sb16";
// The field lengths: the configuration file keeps this much of each.
inline constexpr int kWaitTimeFieldLength = 5;

// The list font as the font dialog edits it (the Font settings).
struct ListFontChoice {
  std::string name;  // 8-bit, as the configuration stores it
  int size = 10;     // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::int32_t colour = 0;
  int script = 1;
  friend bool operator==(const ListFontChoice&, const ListFontChoice&) = default;
};

ListFontChoice FontOf(const Settings& settings);

// What the dialog shows and the user changes; nothing reaches the settings before OK.
struct OptionsValues {
  std::wstring wait_time;  // the field's text
  bool lock_volumes = true;
  bool second_drive = false;
  bool backup = true;
  bool dont_warn = false;
  VMType default_type = VMType::VirtualBox;
  bool only_usb = true;
  bool automatic_font = true;
  ListFontChoice font;
  bool escape_closes = true;
  int language = -1;  // the selected item of the language list; -1 for none
  std::wstring virtualbox_path;
  UpdateMethod method = UpdateMethod::Autodetect;
  bool cpu_virtualization = false;
  bool remove_drive = false;
  std::wstring qemu_path;
  std::wstring default_parameters;
  friend bool operator==(const OptionsValues&, const OptionsValues&) = default;
};

// The dialog filled from the settings. The language selected is the item whose text is
// `display_text` (the document in use); none when no item has it.
OptionsValues FillOptions(const Settings& settings, const std::vector<LanguageChoice>& languages,
                          const std::optional<std::wstring>& display_text);

// The three method boxes act as one choice: checking one chooses it; unchecking the checked one
// moves the choice (VBoxManage to directly, directly and autodetect to VBoxManage).
UpdateMethod MethodAfterClick(UpdateMethod current, UpdateMethod clicked);

// The trimmed wait time as a decimal number; -1 when it is not one.
int ParseWaitTime(std::wstring_view text);

// The hint of the default parameters shows only while the field holds the designed default.
bool DefaultParametersHintShown(std::wstring_view text);

// A failed check on OK: the message, and the field that takes the focus.
enum class OptionsField { WaitTime, VirtualBoxPath, QemuPath, Language };
struct OptionsProblem {
  OptionsField focus;
  MessageBoxRequest box;
  friend bool operator==(const OptionsProblem&, const OptionsProblem&) = default;
};

// The checks of OK in their order; nothing when the dialog may close.
std::optional<OptionsProblem> CheckOptions(const OptionsValues& values, const FileSystem& files,
                                           const Language& language, WindowHandle owner);

// Files dropped on an executable's field: exactly one item that is a file. Either the path or
// the message that refuses the drop.
struct DroppedExe {
  std::optional<std::wstring> path;
  std::optional<MessageBoxRequest> refusal;
};
DroppedExe CheckDroppedExe(const std::vector<std::wstring>& items, const FileSystem& files,
                           const Language& language, WindowHandle owner);

// The open dialog that both browse buttons share: a file picked (or dropped on the VirtualBox
// field) makes the next browse start in that file's folder; the first starts in "ProgramFiles".
class ExeBrowseState {
 public:
  // Before the dialog is shown: the folder it starts in. The remembered file name is cleared.
  std::wstring BeginBrowse(const std::wstring& program_files);
  void Remember(const std::wstring& path) { file_name_ = path; }
  const std::wstring& file_name() const { return file_name_; }

 private:
  std::wstring file_name_;
  std::wstring initial_folder_;
};

}  // namespace kelvane
