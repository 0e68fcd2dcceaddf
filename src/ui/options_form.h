#pragma once
// The options dialog (class "TfrmOptions"): every setting of the configuration file, the
// interface language, the list font and the two executables. Created for one use, modal over
// the main window; the settings change only after OK (ApplyOptions), never on Cancel or Esc.
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <optional>
#include <vector>

#include "lang/language.h"
#include "lang/language_list.h"
#include "platform/desktop.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/internet.h"
#include "platform/locale.h"
#include "platform/message_filter.h"
#include "platform/top_level_windows.h"
#include "platform/win32/unique_handle.h"
#include "ui/dialog_keys.h"
#include "ui/main_list_view.h"
#include "ui/message_box_centring.h"
#include "ui/model/options_layout.h"
#include "ui/model/options_model.h"
#include "ui/window_binding.h"

namespace kelvane {

class MainForm;

inline constexpr wchar_t kOptionsClass[] = L"TfrmOptions";

class OptionsForm {
 public:
  // What the dialog reaches the system through.
  struct Services {
    HINSTANCE instance;
    const Language& language;
    const FileSystem& files;
    const Environment& environment;
    const Desktop& desktop;
    const TopLevelWindows& windows;
    CentringMessageBoxes& boxes;
    Internet& internet;
    FaultReport& faults;
    const Locale& locale;  // the list font's name is kept in the system code page
    WindowMessageFilter& message_filter;  // lets drops through while the program is elevated
    std::wstring logs_folder;  // the Start logs' folder, which the Logs button opens
  };

  OptionsForm(const Services& services, std::vector<LanguageChoice> languages, OptionsValues values);
  ~OptionsForm();
  OptionsForm(const OptionsForm&) = delete;
  OptionsForm& operator=(const OptionsForm&) = delete;

  // Shows the dialog modally over `owner` (centred on it), laid out for `dpi`. The values on OK,
  // nothing after Cancel, Esc or the close box.
  std::optional<OptionsValues> ShowModal(HWND owner, int dpi);

  // The dialog and its controls while it is shown (for tests).
  HWND window() const { return window_.get(); }
  HWND control(OptionsControl c) const { return controls_[c]; }
  static int ControlId(OptionsControl c);

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleExeEdit(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  bool CreateControls(HWND window);
  void Translate();
  // Alt and a letter reach each label's field, each check box and button (OK and Cancel have
  // Enter and Esc).
  void GiveAccessKeys();
  void Fill();
  // Fonts, glyphs and the layout for dpi_; `at` keeps the window's top left there instead of
  // centring it on its owner (on the owner's monitor, at that monitor's scaling).
  void LayOut(const POINT* at);
  // Fonts, glyphs and the controls for dpi_; the window's size for them.
  Size Arrange();
  OptionsMeasures Measure() const;
  void OnCommand(int id, int code);
  void OnOk();
  void ShowMethod();
  // "Choose font": the font dialog with the current font.
  void PickFont();
  void Browse(OptionsControl edit);
  void OpenLogs();
  void OnDrop(HWND edit, const std::vector<std::wstring>& items);
  void Warn(const MessageBoxRequest& box);
  void FocusField(HWND field);
  bool TranslateKeys(MSG& msg);
  std::wstring TextOf(OptionsControl c) const;
  bool Checked(OptionsControl c) const;
  void SetChecked(OptionsControl c, bool on);
  int Scaled(int design) const;

  Services s_;
  std::vector<LanguageChoice> languages_;
  OptionsValues values_;
  ExeBrowseState browse_;
  HWND owner_ = nullptr;
  int owner_dpi_ = 0;  // the scaling the owner is laid out for
  int dpi_ = 96;
  bool done_ = false;
  bool accepted_ = false;
  DialogKeys dialog_keys_;
  std::array<HWND, kOptControlCount> controls_{};
  HWND tooltips_ = nullptr;
  std::wstring hint_;  // the text of the tooltip being shown
  win32::UniqueGdiObject font_;
  UniqueImageList virtualbox_glyph_;
  UniqueImageList qemu_glyph_;
  BoundWindow<OptionsForm, &OptionsForm::HandleMessage> window_;
  SubclassedControl<OptionsForm, &OptionsForm::HandleExeEdit> vbox_edit_;
  SubclassedControl<OptionsForm, &OptionsForm::HandleExeEdit> qemu_edit_;
};

// The Options button: the dialog over the main window, then, after OK, the values applied to
// the settings, the entries and the main window, and the files saved.
void RunOptionsDialog(MainForm& form);

}  // namespace kelvane
