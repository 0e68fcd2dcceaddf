#pragma once
// The entry editor's window (class "TfrmAddEdit"): a thin view of EntryEditor. It creates the
// controls row by row (LayOutEditor places them), shows the model's state, passes each change
// the user makes to the model, moves the focus where the model asks, shows the open-file
// dialogs, draws the drive and CD/DVD lists, and receives files dropped on the drive lists, the
// CD/DVD list and the hard-disk field. Modal: its owner is disabled while it runs. The controls
// are made in the order they show, each label just before its field: that order is Tab's, and
// a screen reader names a field after the label before it.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/locale.h"
#include "platform/message_filter.h"
#include "platform/top_level_windows.h"
#include "platform/win32/unique_handle.h"
#include "ui/accessible.h"
#include "ui/dialog_keys.h"
#include "ui/menu_keys.h"
#include "ui/message_box_centring.h"
#include "ui/model/entry_editor.h"
#include "ui/window_binding.h"

namespace kelvane {

inline constexpr wchar_t kEntryEditorClass[] = L"TfrmAddEdit";

// The controls' identifiers (tests find the controls by them).
enum EditorControlId : UINT {
  kEdVirtualBox = 300, kEdQemu, kEdName, kEdMode, kEdVmName, kEdVmPath, kEdBrowseVm, kEdExeParams,
  kEdFirstDrive, kEdSecondDrive, kEdCpuVirtualization, kEdHdd, kEdBrowseHdd, kEdCdrom, kEdMemory,
  kEdMemorySpin, kEdAudio, kEdFirmware, kEdRun, kEdPriority, kEdHelp,
};

// What the window needs besides its model.
struct EditorWindowServices {
  const Locale& locale;
  CentringMessageBoxes& boxes;  // its caption slot tells which box to centre
  const TopLevelWindows& windows;
  const Desktop& desktop;
  FaultReport& faults;
  std::function<void(HWND)> open_help;  // F1: the help page, messages owned by the editor
  WindowMessageFilter& message_filter;  // lets drops through while the program is elevated
};

class EntryEditorForm {
 public:
  EntryEditorForm(HINSTANCE instance, EntryEditor& model, const EditorWindowServices& services);
  ~EntryEditorForm();
  EntryEditorForm(const EntryEditorForm&) = delete;
  EntryEditorForm& operator=(const EntryEditorForm&) = delete;

  // Creates the dialog, centres it on `owner` inside the work area and runs it modally until
  // OK (with the checks passed), Cancel, Esc or the close box. True for OK.
  bool ShowModal(HWND owner);

  // The dialog while it runs, for tests.
  HWND window() const { return window_.get(); }
  HWND control(EditorControlId id) const { return ::GetDlgItem(window_.get(), id); }
  // The message loop's step: the help key, then the dialog keys. True when `msg` was used.
  bool TranslateKeys(MSG& msg);

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleDropTarget(HWND control, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleTypeButton(HWND control, UINT msg, WPARAM wp, LPARAM lp);
  AccessibleAnswers TypeButtonAnswers(UINT id);
  bool CreateControls();
  HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, UINT id, DWORD ex_style = 0);
  void AddHint(HWND control, const std::wstring& text);
  // Places the controls for the shown rows and sizes the dialog around them, its top left
  // corner kept.
  void LayOut();
  // The font, the type buttons' glyphs and the label column for dpi_ (at creation and after
  // WM_DPICHANGED).
  void ApplyScaling();
  int Px(int design) const;
  // Shows the model's state in the controls (without passing it back as the user's change).
  void Refresh();
  void SetCombo(UINT id, const std::vector<std::wstring>& items, int selected);
  void SetEditText(UINT id, const std::wstring& text);
  void Focus(EditorControl control);
  void OnCommand(UINT id, UINT code, HWND from);
  void OnOk();
  void OnCdromChoice(int item);
  std::optional<std::wstring> OpenFile(const FileDialogTexts& texts, FileDialogMemory& memory);
  void DrawItem(const DRAWITEMSTRUCT& item);
  void DrawTypeButton(const DRAWITEMSTRUCT& item);
  void FirstActivation();
  std::wstring TextOf(UINT id) const;

  HINSTANCE instance_;
  EntryEditor& model_;
  EditorWindowServices s_;
  win32::UniqueGdiObject font_;
  win32::UniqueIcon virtualbox_icon_;
  win32::UniqueIcon qemu_icon_;
  UniqueAccelerators keys_;
  DialogKeys dialog_keys_;
  HWND tooltip_ = nullptr;
  std::map<EditorRow, std::vector<HWND>> rows_;  // each row's label and controls
  std::map<UINT, std::vector<std::wstring>> combo_items_;
  int dpi_ = 96;  // the screen scaling the dialog is laid out for
  int right_edge_ = 0;  // owner-drawn items end here (the narrowest seen)
  bool updating_ = false;
  bool activated_ = false;
  bool done_ = false;
  bool ok_ = false;
  SubclassedControl<EntryEditorForm, &EntryEditorForm::HandleDropTarget> first_drive_drop_;
  SubclassedControl<EntryEditorForm, &EntryEditorForm::HandleDropTarget> second_drive_drop_;
  SubclassedControl<EntryEditorForm, &EntryEditorForm::HandleDropTarget> cdrom_drop_;
  SubclassedControl<EntryEditorForm, &EntryEditorForm::HandleDropTarget> hdd_drop_;
  AccessibleWindow virtualbox_accessible_;
  AccessibleWindow qemu_accessible_;
  SubclassedControl<EntryEditorForm, &EntryEditorForm::HandleTypeButton> virtualbox_button_;
  SubclassedControl<EntryEditorForm, &EntryEditorForm::HandleTypeButton> qemu_button_;
  BoundWindow<EntryEditorForm, &EntryEditorForm::HandleMessage> window_;
};

class MainForm;

// Add (no `entry_index`) or Edit from the main window: the editor shown modally over it, and on
// OK the entry stored into the list, shown in its row and saved.
void RunEntryEditor(MainForm& form, std::optional<std::size_t> entry_index, int dropped_drive_number);

}  // namespace kelvane
