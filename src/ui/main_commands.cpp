// The main window's commands: buttons, list menu items and their shortcuts.
#include "app/app_info.h"
#include "drives/dropped_drive.h"
#include "lang/messages.h"
#include "qemu/uefi_firmware.h"
#include "ui/dialog_entry_points.h"
#include "ui/drop_target.h"
#include "ui/entry_editor_form.h"
#include "ui/main_form.h"
#include "ui/model/web_page.h"
#include "ui/speed_button.h"
#include "ui/start_entry.h"

namespace kelvane {

// IDs from kHeaderMenuFirst up to kHeaderMenuFirst plus the header count go to the header menu by
// offset: kHeaderMenuFirst + 2 becomes OnHeaderMenuClick(2). Every other ID is cast to MainCommand
// and mapped to its action.
void MainForm::OnCommand(UINT id) {
  // The dialog manager's Enter and Esc while the list lacks the focus: nothing to do.
  if (id == IDOK || id == IDCANCEL) return;
  // While StartSelectedEntry is still on the stack, every command that arrives is dropped.
  if (start_running_) return;
  if (id >= kHeaderMenuFirst && id < kHeaderMenuFirst + data_.headers().size()) {
    OnHeaderMenuClick(id - kHeaderMenuFirst);
    return;
  }
  switch (ActionOf(static_cast<MainCommand>(id))) {
    case MainAction::Start: StartEntry(); break;
    case MainAction::Add: AddEntry(); break;
    case MainAction::Edit: EditEntry(); break;
    case MainAction::Delete: DeleteEntry(); break;
    case MainAction::Options: OpenOptions(); break;
    case MainAction::Exit: CloseMain(); break;
    case MainAction::MoveUp: MoveRow(true); break;
    case MainAction::MoveDown: MoveRow(false); break;
    case MainAction::SelectNext: SelectNext(true); break;
    case MainAction::SelectPrevious: SelectNext(false); break;
    case MainAction::Help: OpenHelp(); break;
    case MainAction::Refresh: RefreshDrivePresence(); break;
  }
}

// files is a bit mask, so either file or both can be saved, the entries first. After DisableSaving
// this does nothing.
void MainForm::Save(unsigned files) {
  if (!saving_enabled_) return;
  if (files & kSaveEntries) data_.SaveEntries(Owner());
  if (files & kSaveConfiguration) data_.SaveConfiguration(CurrentWindowState(), Owner());
}

void MainForm::StartEntry() {
  // The Start frame releases the button in its clean-up; without a selection it only cleans up.
  ButtonPressed pressed(button(kIdStart));
  // Sets start_running_ for this scope and clears it in the destructor, even when
  // StartSelectedEntry throws; OnCommand and WM_CLOSE check the flag.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(start_running_);
  StartSelectedEntry(*this, list_view_.Selected());
}

void MainForm::AddEntry() {
  ButtonPressed pressed(button(kIdAdd));
  OpenAddDialog(*this);
}

void MainForm::EditEntry() {
  const int row = list_view_.Selected();
  // Without a selection nothing happens, and the button is not shown pressed.
  if (row < 0) return;
  ButtonPressed pressed(button(kIdEdit));
  OpenEditDialog(*this, row);
}

void MainForm::OpenOptions() {
  ButtonPressed pressed(button(kIdOptions));
  OpenOptionsDialog(*this);
}

void MainForm::CloseMain() {
  ButtonPressed pressed(button(kIdExit));
  main_.Destroy();
}

void MainForm::DeleteEntry() {
  const int row = list_view_.Selected();
  // Covers both an empty list and a selection beyond the last row.
  if (model_.count() == 0 || row < 0 || row >= model_.count()) return;
  ButtonPressed pressed(button(kIdDelete));
  if (!Ask(boxes_, data_.language(), Msg::SureDeleteEntry, {}, Owner())) return;
  // The name is copied before Delete removes the entry, because DeleteUefiVars needs it
  // afterwards.
  const std::wstring name = data_.entries()[static_cast<std::size_t>(row)].Name;
  const auto outcome = model_.Delete(row);
  if (!outcome) return;
  // A UEFI entry's variable store goes with it.
  DeleteUefiVars(data_.data_folder(), name, data_.files(), boxes_, data_.language(), data_.error_texts(), Owner());
  // The number column's width for the new count.
  data_.headers()[kNumberTag].Tag = list_view_.CellWidth(NumberColumnSample(model_.count()));
  // Only when the model reports it is the number column pinned to the narrow width.
  if (outcome->narrow_number_column) {
    list_view_.SetColumnLimits(1, kNarrowNumberColumnWidth, kNarrowNumberColumnWidth);
    ListView_SetColumnWidth(list_view_.handle(), 1, kNarrowNumberColumnWidth);
  }
  list_view_.ResetRows();
  list_view_.Select(outcome->selection);
  Save(outcome->saves);
}

void MainForm::MoveRow(bool up) {
  const int current = list_view_.Selected();
  // The model returns the row's new index, or nothing when the row can't move (no selection, or
  // already at that end).
  const auto moved = up ? model_.MoveUp(current) : model_.MoveDown(current);
  if (!moved) return;
  list_view_.ResetRows();
  list_view_.Select(*moved);
  // Both files are saved: the entries for the new order, the configuration for the selection.
  Save(kSaveEntries | kSaveConfiguration);
}

void MainForm::SelectNext(bool down) {
  const int count = model_.count();
  if (count == 0) return;
  const int current = list_view_.Selected();
  int next = 0;
  // Wraps around. With 5 rows, down from 4 or from no selection goes to 0, and up from 0 or from
  // no selection goes to 4.
  if (down) next = current < 0 || current >= count - 1 ? 0 : current + 1;
  else next = current <= 0 ? count - 1 : current - 1;
  list_view_.Select(next);
}

void MainForm::OpenHelp() { OpenHelpFor(main_.get()); }

void MainForm::OpenHelpFor(HWND owner) {
  OpenWebPage(reinterpret_cast<WindowHandle>(owner), {kHelpPageAddresses.begin(), kHelpPageAddresses.end()},
              services_.internet, boxes_, data_.language());
}

// Only an added entry can change the number column's width, and that width is applied to column 1
// only when the number column comes first.
void MainForm::ShowStoredEntry(int row, bool added, unsigned saves) {
  if (added) {
    // The number column fits the new count.
    const int width = list_view_.CellWidth(NumberColumnSample(model_.count()));
    data_.headers()[kNumberTag].Tag = width;
    if (model_.NumberColumnFirst()) {
      list_view_.SetColumnLimits(1, width, width);
      ListView_SetColumnWidth(list_view_.handle(), 1, width);
    }
  }
  list_view_.ResetRows();
  list_view_.Select(row);
  ::SetFocus(list_view_.handle());
  Save(saves);
}

void MainForm::OnDropFiles(HDROP drop) {
  const std::vector<std::wstring> items = TakeDroppedFiles(drop);
  // The shell leaves this window behind its own: bring it forward and repaint it.
  ::SetForegroundWindow(main_.get());
  ::RedrawWindow(main_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // CheckDroppedDrive decides whether the dropped items name a usable drive; only then does the
  // Add dialog open with that drive.
  HostDrives host{data_.disks(), data_.system_disks(), data_.last_system_error()};
  DropCheckContext context{host, data_.settings(), data_.language(), boxes_, data_.error_texts(), Owner()};
  const std::optional<int> drive = CheckDroppedDrive(items, DropReceiver::MainWindow, context);
  if (!drive) return;
  ButtonPressed pressed(button(kIdAdd));
  OpenAddDialog(*this, *drive);
}

}  // namespace kelvane
