#pragma once
// The entry editor's model (the dialog "TfrmAddEdit"): what every control shows, which rows the
// entry type and the way of naming the VM need, the switches between VirtualBox and QEMU, the
// lists it fills, the checks on OK with their messages and the control to focus, and the
// entry it stores. The window shows this state, passes the user's changes in and moves the
// focus where an action asks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drives/cdrom_list.h"
#include "drives/drive_lists.h"
#include "drives/host_drives.h"
#include "lang/language.h"
#include "lang/message_catalogue.h"
#include "platform/cdrom_drives.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/memory_status.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"
#include "ui/model/editor_texts.h"
#include "vbox/global_settings.h"

namespace kelvane {

// The rows of the dialog, each a label and its control(s).
enum class EditorRow {
  Type, Name, Mode, VmName, VmPath, ExeParams, FirstDrive, SecondDrive, CpuVirtualization,
  Hdd, Cdrom, Memory, Audio, Firmware, Run, Priority,
};

// The controls an action may send the focus to.
enum class EditorControl {
  None, Name, VmName, VmPath, ExeParams, FirstDrive, SecondDrive, Hdd, Cdrom, Memory,
};

// Which drive list.
enum class DriveListSide { First, Second };

// An open-file dialog of the editor: where it opens, and the file picked or dropped earlier.
struct FileDialogMemory {
  std::wstring initial_folder;
  std::wstring file_name;
  // Before the dialog is shown: a file from an earlier pick or drop makes its folder the
  // initial one and the name is cleared.
  void PrepareToShow();
};

// What the editor reaches the system through.
struct EditorServices {
  MessageBoxes& boxes;  // owned by and centred on the editor
  const Language& language;
  FileSystem& files;
  const Locale& locale;
  const ErrorTexts& error_texts;
  HostDrives& host;
  CdromDrives& cdrom_drives;
  InfoDialog& info;
  const MemoryStatus& memory;
  const VBoxRegistry& registry;
};

// What the controls show.
struct EditorState {
  VMType type = VMType::VirtualBox;
  std::wstring name;
  int mode = 0;                        // index = ModeToLoadVM
  std::vector<std::wstring> vm_names;  // item 0 "None", then each registered VM in quotes
  int vm_name = 0;
  std::wstring vm_path;
  std::wstring exe_params;
  int cpu_virtualization = 0;
  std::wstring hdd;
  std::wstring memory = L"512";  // the spin field's text
  int audio = 1;
  int firmware = 0;  // 0 BIOS, 1 UEFI
  int run = 0;
  int priority = 1;
};

// What OK changed after the dialog closed: the row to show the entry in, and the files to save.
struct EditorCommit {
  int row = 0;
  bool added = false;
  unsigned saves = 0;  // SaveFiles bits of ui/model/main_list.h
};

class EntryEditor {
 public:
  // `entry_index`: the entry being edited; nothing for Add. `dropped_drive_number` (-1: none) is
  // a drive dropped on the main window that opened the editor for a new entry.
  EntryEditor(EditorServices& services, Settings& settings, const EntryList& entries,
              std::optional<std::size_t> entry_index, int dropped_drive_number = -1);

  const EditorTexts& texts() const { return texts_; }
  const Settings& settings() const { return settings_; }
  const EditorState& state() const { return state_; }
  bool editing() const { return entry_index_.has_value(); }
  // The rows shown, top to bottom.
  std::vector<EditorRow> Rows() const;
  // The run list's items for the current type.
  const std::vector<std::wstring>& RunItems() const;
  const EditorDriveLists& drive_lists() const { return drives_; }
  const CdromList& cdrom() const { return cdrom_; }
  FileDialogMemory& vm_dialog() { return vm_dialog_; }
  FileDialogMemory& hdd_dialog() { return hdd_dialog_; }
  FileDialogMemory& iso_dialog() { return iso_dialog_; }
  bool exe_params_edited() const { return exe_params_edited_; }

  // The editor's window (owner of its messages) and the width of a drive list's text in its
  // font, for the letters column.
  void SetWindow(WindowHandle window) { window_ = window; }
  void SetTextWidth(std::function<int(const std::string&)> width) { text_width_ = std::move(width); }
  // The dialog became visible: the focus moves only from then on, and the switch to QEMU
  // fills the CD/DVD list.
  void SetVisible(bool visible) { visible_ = visible; }

  // The type buttons and the mode list; the focus the action asks for.
  EditorControl SwitchToQemu();
  EditorControl SwitchToVirtualBox();
  EditorControl ChooseMode(int mode);
  // The first activation: the drive lists, and for QEMU the CD/DVD list with the edited entry's
  // choice.
  void FirstActivation();
  // The VM name list drops down: the registered VMs read again.
  void VmNameDropDown();

  // The user's changes.
  void SetName(std::wstring name) { state_.name = std::move(name); }
  void SetVmName(int item) { state_.vm_name = item; }
  void SetVmPath(std::wstring path) { state_.vm_path = std::move(path); }
  void EditExeParams(std::wstring text);  // marks the text as edited by hand
  void SetCpuVirtualization(int item) { state_.cpu_virtualization = item; }
  void SetHdd(std::wstring path) { state_.hdd = std::move(path); }
  void SetMemory(std::wstring text) { state_.memory = std::move(text); }
  void SetAudio(int item) { state_.audio = item; }
  void SetFirmware(int item) { state_.firmware = item; }
  void SetRun(int item) { state_.run = item; }
  void SetPriority(int item) { state_.priority = item; }
  // A drive list's selection changed by the user (the first-free-port information may follow).
  void ChooseDrive(DriveListSide side, int item);
  // A CD/DVD item chosen; true when the ISO dialog must be shown (then IsoPicked/IsoCancelled).
  bool ChooseCdrom(int item);
  void IsoPicked(const std::wstring& path);
  void IsoCancelled();

  // The browse buttons' files, and files dropped on the controls.
  EditorControl VmPathPicked(const std::wstring& path);
  EditorControl HddPicked(const std::wstring& path);
  EditorControl HddDropped(const std::vector<std::wstring>& items);
  EditorControl DriveListDropped(DriveListSide side, const std::vector<std::wstring>& items);
  EditorControl CdromDropped(const std::vector<std::wstring>& items);
  // The VM path dialog's initial folder (the folder of an earlier pick, else the default VM
  // folder when it exists); its file name is cleared.
  void PrepareVmDialog();

  // OK: the checks in order. None when they pass; otherwise the message was shown and the
  // control to focus is named.
  EditorControl CheckOk();
  // The dialog's values stored into `entry` (the checks have passed).
  void StoreInto(VMentry& entry);
  // OK's write back: a new entry appended or the edited one replaced, its drive-name pairs
  // set, an edited UEFI variable store renamed with its entry (warnings owned by `main`).
  EditorCommit Commit(EntryList& entries, DriveNameIndex& index, const std::wstring& data_folder,
                      WindowHandle main);

 private:
  void ApplyMode();
  EditorControl ModeFocus() const;
  // The editor's messages, owned by the editor; Ask is true for Yes.
  void Warn(Msg id);
  bool Ask(Msg id, std::initializer_list<FormatArg> args);
  DriveListContext DriveContext();
  void LoadVmNames(bool keep_position);

  EditorServices& s_;
  Settings& settings_;
  const EntryList& entries_;
  std::optional<std::size_t> entry_index_;
  int dropped_drive_number_;
  EditorTexts texts_;
  EditorState state_;
  EditorDriveLists drives_;
  CdromList cdrom_;
  std::vector<VMID> registered_;
  FileDialogMemory vm_dialog_, hdd_dialog_, iso_dialog_;
  std::function<int(const std::string&)> text_width_;
  WindowHandle window_ = kNoWindow;
  bool visible_ = false;
  bool exe_params_edited_ = false;
  bool drive_message_shown_ = false;
};

}  // namespace kelvane
