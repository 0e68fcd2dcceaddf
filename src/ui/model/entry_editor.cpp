/*
 * Holds the entry editor's state, fills it from the edited entry or from the defaults, and changes
 * it through the window's calls, most of which return the control to focus. The switches between
 * VirtualBox and QEMU decide the rows shown and the mode, and they may load QEMU's default
 * parameters. FirstActivation fills the drive lists and the CD/DVD list once the window exists.
 * CheckOk runs the checks in order and stops at the first that fails. StoreInto copies the state
 * into an entry, and Commit appends that entry or replaces the edited one and updates the
 * drive-name index. Until SetVisible(true), visible_ stops the switches from asking for focus or
 * filling the CD/DVD list.
 */
#include "ui/model/entry_editor.h"

#include <algorithm>
#include <cmath>

#include "drives/dropped_drive.h"
#include "lang/messages.h"
#include "qemu/qemu_default_split.h"
#include "qemu/uefi_firmware.h"
#include "text/paths.h"
#include "text/qemu_vm_name.h"
#include "text/trim.h"
#include "ui/model/main_list.h"
#include "vbox/vm_reference.h"

namespace kelvane {
namespace {

// DriveNameOfItem cuts a drive item's text where this separator begins.
constexpr std::string_view kLettersOpening = ",  [";
// A smaller total skips CheckOk's more-than-half-of-RAM question.
constexpr std::uint64_t kSmallestCheckedMemory = 0x8000000;  // 128 MiB
constexpr double kMiB = 1048576.0;

// The spin field's text as a number; -1 when it is not one.
long long MemoryNumber(const std::wstring& text) {
  // Up to 9 digits keeps the value far inside long long. A sign or a blank makes the text no
  // number, so "-5" gives -1.
  if (text.empty() || text.size() > 9) return -1;
  long long value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return -1;
    value = value * 10 + (c - L'0');
  }
  return value;
}

// A drive item's stored name: its text up to the letters ("None" stores nothing).
std::string DriveNameOfItem(const DriveList& list) {
  // Item 0 of the list is None, so item k is drives[k-1]; anything out of range stores nothing.
  // With no separator in the text, find gives npos and the whole text is kept.
  if (list.selected <= 0 || list.selected > static_cast<int>(list.drives.size())) return {};
  const std::string& text = list.drives[static_cast<std::size_t>(list.selected - 1)].text;
  return text.substr(0, text.find(kLettersOpening));
}


// The text of a drive list's selected item ("None" as an empty text).
std::string ItemText(const DriveList& list) {
  if (list.selected <= 0 || list.selected > static_cast<int>(list.drives.size())) return {};
  return list.drives[static_cast<std::size_t>(list.selected - 1)].text;
}

// The folder that holds `path`, as a folder a dialog can open ("D:\iso", "C:\").
std::wstring ParentFolder(const std::wstring& path) {
  std::wstring folder = FolderOf(path, kBackslash);
  // A bare drive such as "C:" gets a backslash so the dialog opens its root.
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
  return folder;
}

// Maps the failing field from the VM reference check to the editor's control; None means the check
// passed.
EditorControl FocusOf(VmReferenceFocus focus) {
  switch (focus) {
    case VmReferenceFocus::VmPath: return EditorControl::VmPath;
    case VmReferenceFocus::ExeParams: return EditorControl::ExeParams;
    case VmReferenceFocus::VmName: return EditorControl::VmName;
    case VmReferenceFocus::None: break;
  }
  return EditorControl::None;
}

}  // namespace

void FileDialogMemory::PrepareToShow() {
  // With nothing remembered, the previous initial folder stays.
  if (file_name.empty()) return;
  initial_folder = ParentFolder(file_name);
  file_name.clear();
}

EntryEditor::EntryEditor(EditorServices& services, Settings& settings, const EntryList& entries,
                         std::optional<std::size_t> entry_index, int dropped_drive_number)
    : s_(services),
      settings_(settings),
      entries_(entries),
      entry_index_(entry_index),
      dropped_drive_number_(dropped_drive_number),
      texts_(LoadEditorTexts(services.language, entry_index.has_value(), settings.ShowSecondDriveOption)),
      cdrom_(texts_.none, texts_.load_iso_item) {
  // Only None at first, so vm_name 0 is valid before the registered VMs are read.
  state_.vm_names = {texts_.none};
  drives_.first.none_text = drives_.second.none_text = texts_.none;
  // On Add, visible_ is still false, so switching to QEMU here only sets state and asks for no
  // focus.
  if (!entry_index_) {
    state_.name = L"Kelvane test";
    if (settings_.DefaultVMType == VMType::Qemu) SwitchToQemu();
    return;
  }
  const VMentry& e = entries_.at(*entry_index_);
  state_.name = e.Name;
  // For QEMU entries the next line's SwitchToQemu replaces this with ExeParameters. Its default
  // memory and audio are then overwritten by the entry's values below.
  state_.mode = static_cast<int>(e.ModeToLoadVM);
  if (e.Type == VMType::Qemu) SwitchToQemu();
  // Filled like a change of the text: parameters of the entry are not replaced by the
  // defaults when the type is switched back and forth.
  if (e.ExeParams != state_.exe_params) EditExeParams(e.ExeParams);
  LoadVmNames(false);
  const std::wstring quoted = L"\"" + e.VMName + L"\"";
  // The search starts after None and compares quoted names, as the list shows them; a VM that is
  // no longer registered selects None.
  const auto found = std::find(state_.vm_names.begin() + 1, state_.vm_names.end(), quoted);
  state_.vm_name = found == state_.vm_names.end() ? 0 : static_cast<int>(found - state_.vm_names.begin());
  state_.vm_path = e.PathToVM;
  state_.cpu_virtualization = static_cast<int>(e.EnableCPUVirtualization);
  state_.hdd = e.InternalHDD;
  state_.memory = std::to_wstring(e.Memory);
  state_.audio = static_cast<int>(e.Audio);
  state_.run = static_cast<int>(e.Run);
  state_.priority = static_cast<int>(e.Priority);
  state_.firmware = static_cast<int>(e.Firmware);
}

// VirtualBox with mode 1 and neither option gives Type, Name, Mode, VmPath, FirstDrive, Run,
// Priority. QEMU with the second drive gives 12 rows.
std::vector<EditorRow> EntryEditor::Rows() const {
  std::vector<EditorRow> rows{EditorRow::Type, EditorRow::Name};
  const bool second = settings_.ShowSecondDriveOption;
  if (state_.type == VMType::Qemu) {
    rows.insert(rows.end(), {EditorRow::ExeParams, EditorRow::FirstDrive});
    if (second) rows.push_back(EditorRow::SecondDrive);
    rows.insert(rows.end(), {EditorRow::Hdd, EditorRow::Cdrom, EditorRow::Memory, EditorRow::Audio,
                             EditorRow::Firmware});
  } else {
    rows.push_back(EditorRow::Mode);
    // Mode 0 or any other value shows the VM name row.
    rows.push_back(state_.mode == 1 ? EditorRow::VmPath
                   : state_.mode == 2 ? EditorRow::ExeParams
                                      : EditorRow::VmName);
    rows.push_back(EditorRow::FirstDrive);
    if (second) rows.push_back(EditorRow::SecondDrive);
    if (settings_.ShowCPUVirtualizationOption) rows.push_back(EditorRow::CpuVirtualization);
  }
  rows.insert(rows.end(), {EditorRow::Run, EditorRow::Priority});
  return rows;
}

const std::vector<std::wstring>& EntryEditor::RunItems() const {
  return state_.type == VMType::Qemu ? texts_.run_qemu : texts_.run_virtualbox;
}

EditorControl EntryEditor::ModeFocus() const {
  if (!visible_) return EditorControl::None;
  // Before the dialog is visible no action moves the focus.
  return state_.mode == 1 ? EditorControl::VmPath : state_.mode == 2 ? EditorControl::ExeParams : EditorControl::VmName;
}

EditorControl EntryEditor::SwitchToQemu() {
  // A repeated click changes nothing.
  if (state_.type == VMType::Qemu) return EditorControl::None;
  state_.type = VMType::Qemu;
  // Only parameters not typed by hand are replaced by the defaults. Memory and audio change only
  // when the split found them in the default parameters.
  if (!exe_params_edited_) {
    const QemuDefaultSplit split = SplitQemuDefaultParameters(settings_.QemuDefaultParameters);
    if (split.memory) state_.memory = std::to_wstring(*split.memory);
    if (split.audio) state_.audio = static_cast<int>(*split.audio);
    state_.exe_params = split.parameters;
    exe_params_edited_ = false;
  }
  // A QEMU entry is loaded by its parameters only; StoreInto stores this mode too.
  state_.mode = static_cast<int>(LoadMode::ExeParameters);
  // Before visibility, FirstActivation fills the CD/DVD list instead.
  if (!visible_) return EditorControl::None;
  cdrom_.Fill(s_.cdrom_drives);
  return EditorControl::Name;
}

EditorControl EntryEditor::SwitchToVirtualBox() {
  if (state_.type == VMType::VirtualBox) return EditorControl::None;
  state_.type = VMType::VirtualBox;
  // Hand-typed parameters survive the switch; defaults are dropped.
  if (!exe_params_edited_) state_.exe_params.clear();
  // While the dialog is hidden the mode stays as set earlier.
  if (!visible_) return EditorControl::None;
  state_.mode = static_cast<int>(LoadMode::VMName);
  return EditorControl::Name;
}

EditorControl EntryEditor::ChooseMode(int mode) {
  // Out-of-range choices are pinned: 5 gives 2 and -1 gives 0.
  state_.mode = std::clamp(mode, 0, 2);
  return ModeFocus();
}

void EntryEditor::EditExeParams(std::wstring text) {
  state_.exe_params = std::move(text);
  exe_params_edited_ = true;
}

DriveListContext EntryEditor::DriveContext() {
  // Takes window_ and text_width_ as they are at this call, so SetWindow and SetTextWidth must
  // come before the lists are filled.
  return DriveListContext{s_.host, settings_, s_.language, s_.boxes, s_.error_texts, window_, text_width_};
}

void EntryEditor::FirstActivation() {
  const VMentry* existing = entry_index_ ? &entries_.at(*entry_index_) : nullptr;
  DriveListContext context = DriveContext();
  // Fills both lists: from the edited entry, or from the dropped drive on Add.
  FillDriveLists(drives_, DriveListChoice::Both, existing, dropped_drive_number_, context);
  if (state_.type != VMType::Qemu) return;
  cdrom_.Fill(s_.cdrom_drives);
  // With no stored CD/DVD choice the list keeps its filled default.
  if (!existing || existing->CDDVDName.empty()) return;
  cdrom_.Restore(*existing, s_.locale);
  if (existing->CDDVDType == CdDvdType::File) {
    const std::wstring folder = ParentFolder(existing->CDDVDName);
    // For an ISO choice the ISO dialog opens in the image's folder, but only when that folder
    // still exists.
    if (!folder.empty() && s_.files.DirectoryExists(folder)) iso_dialog_.initial_folder = folder;
  }
}

void EntryEditor::LoadVmNames(bool keep_position) {
  // registered_ is kept for StoreInto, where list item i stands for registered_[i-1].
  registered_ = LoadRegisteredVMs(s_.registry);
  std::vector<std::wstring> items{texts_.none};
  for (const VMID& vm : registered_) items.push_back(L"\"" + vm.name + L"\"");
  // An unchanged list leaves the selection alone.
  if (items == state_.vm_names) return;
  state_.vm_names = std::move(items);
  // The selection keeps its position, not its VM.
  state_.vm_name = keep_position ? std::min(state_.vm_name, static_cast<int>(state_.vm_names.size()) - 1) : 0;
}

void EntryEditor::VmNameDropDown() { LoadVmNames(true); }

void EntryEditor::ChooseDrive(DriveListSide side, int item) {
  DriveList& list = side == DriveListSide::First ? drives_.first : drives_.second;
  list.selected = std::clamp(item, 0, list.ItemCount() - 1);
  // The first-port information is shown at most once per editor, and never once the setting
  // records it. It appears only for VirtualBox when a real drive is chosen.
  if (list.selected == 0 || state_.type != VMType::VirtualBox || settings_.DriveMessageShowed ||
      drive_message_shown_) {
    return;
  }
  settings_.DriveMessageShowed = ShowInformation(s_.info, s_.language, Msg::AddFirstPort, window_);
  drive_message_shown_ = true;
}

bool EntryEditor::ChooseCdrom(int item) {
  // False means no dialog is needed. Otherwise the dialog opens in the folder of the last ISO
  // picked or dropped.
  if (!cdrom_.Choose(item)) return false;
  iso_dialog_.PrepareToShow();
  return true;
}

void EntryEditor::IsoPicked(const std::wstring& path) {
  cdrom_.IsoPicked(path);
  // Remembered so that the next PrepareToShow opens its folder.
  iso_dialog_.file_name = path;
}

void EntryEditor::IsoCancelled() { cdrom_.IsoCancelled(); }

void EntryEditor::PrepareVmDialog() {
  vm_dialog_.initial_folder = BrowseInitialFolder(vm_dialog_.file_name, vm_dialog_.initial_folder, s_.registry);
  vm_dialog_.file_name.clear();
}

EditorControl EntryEditor::VmPathPicked(const std::wstring& path) {
  // Kept for the next PrepareVmDialog, whose folder comes from this file.
  vm_dialog_.file_name = path;
  state_.vm_path = path;
  return EditorControl::VmPath;
}

EditorControl EntryEditor::HddPicked(const std::wstring& path) {
  hdd_dialog_.file_name = path;
  state_.hdd = path;
  return EditorControl::Hdd;
}

EditorControl EntryEditor::HddDropped(const std::vector<std::wstring>& items) {
  // Only a single existing file is taken; otherwise a warning is shown and the focus stays.
  if (items.size() != 1) {
    Warn(Msg::EditorJustOneItem);
    return EditorControl::None;
  }
  if (!s_.files.FileExists(items[0])) {
    Warn(Msg::EditorNotAFile);
    return EditorControl::None;
  }
  return HddPicked(items[0]);
}

EditorControl EntryEditor::DriveListDropped(DriveListSide side, const std::vector<std::wstring>& items) {
  DropCheckContext check{s_.host, settings_, s_.language, s_.boxes, s_.error_texts, window_};
  std::optional<int> number = CheckDroppedDrive(items, DropReceiver::EditorDriveList, check);
  // No number leaves both lists as they were.
  if (!number) return EditorControl::None;
  int dropped = *number;
  DriveListContext context = DriveContext();
  // Only the list that received the drop is refilled, with the dropped drive and no entry's
  // choice.
  FillDriveLists(drives_, side == DriveListSide::First ? DriveListChoice::First : DriveListChoice::Second,
                 nullptr, dropped, context);
  return EditorControl::None;
}

EditorControl EntryEditor::CdromDropped(const std::vector<std::wstring>& items) {
  CdromDropContext context{s_.cdrom_drives, s_.host.disks, s_.files, s_.boxes, s_.language, window_};
  switch (cdrom_.Drop(items, context)) {
    case CdromDropOutcome::IsoSet:
      // Cdrom's IsoSet outcome means items[0] is the image, which is remembered for the ISO
      // dialog.
      iso_dialog_.file_name = items[0];
      return EditorControl::Cdrom;
    case CdromDropOutcome::DeviceSelected:
      return EditorControl::Cdrom;
    case CdromDropOutcome::Refused:
    case CdromDropOutcome::Ignored:
      break;
  }
  return EditorControl::None;
}

void EntryEditor::Warn(Msg id) { Tell(s_.boxes, s_.language, id, {}, window_); }

bool EntryEditor::Ask(Msg id, std::initializer_list<FormatArg> args) {
  return kelvane::Ask(s_.boxes, s_.language, id, args, window_);
}

EditorControl EntryEditor::CheckOk() {
  // A name of only blanks counts as empty.
  const std::wstring name(TrimBlanks(state_.name));
  if (name.empty()) {
    Warn(Msg::SetAName);
    return EditorControl::Name;
  }
  // Names are compared in the locale's lower case, skipping the edited entry, so "Win" clashes
  // with an entry named "WIN" but an unchanged name passes.
  const std::wstring lower = s_.locale.LowerCase(name);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entry_index_ && *entry_index_ == i) continue;
    if (s_.locale.LowerCase(entries_[i].Name) == lower) {
      Warn(Msg::EntryExists);
      return EditorControl::Name;
    }
  }
  if (state_.type == VMType::VirtualBox) {
    // The count includes the None item.
    const VmReferenceFields fields{VMType::VirtualBox, static_cast<LoadMode>(state_.mode), state_.vm_path,
                                   state_.exe_params, state_.vm_name,
                                   static_cast<int>(state_.vm_names.size())};
    const EditorControl focus =
        FocusOf(CheckVmReference(fields, s_.registry, s_.boxes, s_.language, window_));
    if (focus != EditorControl::None) return focus;
  } else if (TrimBlanks(state_.exe_params).empty()) {
    Warn(Msg::SetExeParam);
    return EditorControl::ExeParams;
  }
  // The message matches the first drive's label, which depends on the second-drive option.
  if (drives_.first.selected == 0) {
    if (settings_.ShowSecondDriveOption) {
      Warn(Msg::ChooseFirstDrive);
    } else {
      Warn(Msg::ChooseDrive);
    }
    return EditorControl::FirstDrive;
  }
  // The first drive is not None here, so equal texts mean the same drive in both lists.
  if (settings_.ShowSecondDriveOption && ItemText(drives_.first) == ItemText(drives_.second)) {
    Warn(Msg::DifSecDrive);
    return EditorControl::SecondDrive;
  }
  // The remaining checks are for QEMU only.
  if (state_.type != VMType::Qemu) return EditorControl::None;

  const long long memory = MemoryNumber(state_.memory);
  // A text that is no number gives -1 and fails here too.
  if (memory < 1 || memory > 65535) {
    Warn(Msg::MemoryRange);
    return EditorControl::Memory;
  }
  const std::uint64_t total = s_.memory.TotalPhysical();
  if (total >= kSmallestCheckedMemory) {
    // With 8 GiB installed, half is 4096 MB; entering 5000 asks with 5000 and 8192, and No sends
    // the focus to memory.
    const double half = std::nearbyint(static_cast<double>(total) * 0.5 / kMiB);
    if (static_cast<double>(memory) > half) {
      const long long total_mb = static_cast<long long>(std::nearbyint(static_cast<double>(total) / kMiB));
      if (!Ask(Msg::MoreThanHalfRam, {memory, total_mb})) {
        return EditorControl::Memory;
      }
    }
  }
  const std::wstring hdd(TrimBlanks(state_.hdd));
  // The HDD question comes only for a named file that is missing as given, with "-L ." in the
  // parameters, and also missing inside QEMU's folder.
  if (!hdd.empty() && !s_.files.FileExists(hdd) && state_.exe_params.find(L"-L .") != std::wstring::npos &&
      !s_.files.FileExists(FolderWithSeparatorOf(settings_.QemuPath, kBackslash) + hdd)) {
    if (!Ask(Msg::HDDNotFound, {hdd})) {
      return EditorControl::Hdd;
    }
  }
  return EditorControl::None;
}

void EntryEditor::StoreInto(VMentry& entry) {
  entry.Name = TrimBlanks(state_.name);
  entry.Type = state_.type;
  if (state_.type == VMType::VirtualBox) {
    const VmReferenceFields fields{VMType::VirtualBox, static_cast<LoadMode>(state_.mode), state_.vm_path,
                                   state_.exe_params, state_.vm_name,
                                   static_cast<int>(state_.vm_names.size())};
    // Resolves the chosen VM against registered_ from the last LoadVmNames.
    FillVmReference(fields, registered_, entry, s_.registry);
  } else {
    // A QEMU entry drops its VirtualBox references; its VM name comes from the parameters.
    entry.ModeToLoadVM = LoadMode::ExeParameters;
    entry.VMID.clear();
    entry.PathToVM.clear();
    entry.VMName = QemuVmName(TrimBlanks(state_.exe_params));
  }
  entry.ExeParams = TrimBlanks(state_.exe_params);
  entry.FirstDriveName = DriveNameOfItem(drives_.first);
  entry.FirstDrivePresent = true;
  // Without the option the entry's second drive is left as it was.
  if (settings_.ShowSecondDriveOption) {
    entry.SecondDriveName = DriveNameOfItem(drives_.second);
    entry.SecondDrivePresent = true;
  }
  entry.InternalHDD = TrimBlanks(state_.hdd);
  cdrom_.StoreInto(entry, s_.locale);
  const long long memory = MemoryNumber(state_.memory);
  // A text that is no number stores 512, and the clamp fits the result into 16 bits: "0" gives 1
  // and "70000" gives 65535.
  entry.Memory = static_cast<std::uint16_t>(std::clamp(memory < 0 ? 512 : memory, 1LL, 65535LL));
  entry.Audio = static_cast<AudioDevice>(state_.audio);
  entry.Run = static_cast<RunMode>(state_.run);
  entry.EnableCPUVirtualization = static_cast<CpuVirtualization>(state_.cpu_virtualization);
  entry.Priority = static_cast<ProcessPriority>(state_.priority);
  entry.Firmware = static_cast<FirmwareType>(state_.firmware);
  entry.LastUsedIDS = {};
}

EditorCommit EntryEditor::Commit(EntryList& entries, DriveNameIndex& index, const std::wstring& data_folder,
                                 WindowHandle main) {
  const bool second = settings_.ShowSecondDriveOption;
  // A new entry goes last and is shown in that row; both the entries and the configuration are
  // saved.
  if (!entry_index_) {
    VMentry entry;
    StoreInto(entry);
    entries.push_back(std::move(entry));
    const std::size_t row = entries.size() - 1;
    index.SetEntry(row, entries[row], second);
    return {static_cast<int>(row), true, kSaveEntries | kSaveConfiguration};
  }
  const std::size_t row = *entry_index_;
  VMentry& entry = entries.at(row);
  // The old name is read before StoreInto overwrites it. Any change, even of case alone, renames
  // the UEFI variable store.
  const std::wstring old_name = entry.Name;
  StoreInto(entry);
  index.SetEntry(row, entry, second);
  if (entry.Name != old_name) {
    RenameUefiVars(data_folder, old_name, entry.Name, s_.files, s_.boxes, s_.language, s_.error_texts, main);
  }
  return {static_cast<int>(row), false, kSaveEntries};
}

}  // namespace kelvane
