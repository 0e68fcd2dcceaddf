// The main window's commands: buttons, list menu items and their shortcuts.
#include "app/app_info.h"
#include "ui/dialog_entry_points.h"
#include "ui/main_form.h"
#include "ui/model/main_messages.h"
#include "ui/model/web_page.h"
#include "ui/speed_button.h"
#include "ui/start_entry.h"

namespace kelvane {
namespace {

bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// The shortcut a key press in the list makes, if any.
std::optional<Shortcut> ShortcutOf(UINT vk) {
  const bool ctrl = KeyDown(VK_CONTROL);
  const bool alt = KeyDown(VK_MENU);
  const bool shift = KeyDown(VK_SHIFT);
  if (shift) return std::nullopt;
  if (alt && !ctrl) {
    if (vk == VK_UP) return Shortcut::AltUp;
    if (vk == VK_DOWN) return Shortcut::AltDown;
    return std::nullopt;
  }
  if (ctrl) return vk == 'P' ? std::optional(Shortcut::CtrlP) : std::nullopt;
  switch (vk) {
    case VK_INSERT: return Shortcut::Insert;
    case 'E': return Shortcut::E;
    case VK_DELETE: return Shortcut::Delete;
    case VK_DOWN: return Shortcut::Down;
    case VK_UP: return Shortcut::Up;
    case VK_RETURN: return Shortcut::Enter;
    case VK_ESCAPE: return Shortcut::Esc;
    case VK_ADD: return Shortcut::NumPlus;
    case VK_F1: return Shortcut::F1;
    case VK_F5: return Shortcut::F5;
    default: return std::nullopt;
  }
}

}  // namespace

bool MainForm::OnListKey(UINT vk) {
  const auto key = ShortcutOf(vk);
  if (!key) return false;
  for (const Accelerator& a : list_menu_.Accelerators()) {
    if (a.key == *key) {
      OnCommand(a.command);
      return true;
    }
  }
  return false;
}

void MainForm::OnCommand(UINT id) {
  if (id >= kMmHeaderFirst && id < kMmHeaderFirst + data_.headers().size()) {
    OnHeaderMenuClick(id - kMmHeaderFirst);
    return;
  }
  switch (ActionOf(static_cast<MainCommand>(id))) {
    case kIdStart:
    case kMmEnter: btnStartClick(); break;
    case kIdAdd:
    case kMmAdd:
    case kMmNumPlus: btnAddClick(); break;
    case kIdEdit:
    case kMmEdit: btnEditClick(); break;
    case kIdDelete:
    case kMmDelete: btnDeleteClick(); break;
    case kIdOptions:
    case kMmOptions: btnOptionsClick(); break;
    case kIdExit:
    case kMmEsc: btnExitClick(); break;
    case kMmMoveUp: MoveRow(true); break;
    case kMmMoveDown: MoveRow(false); break;
    case kMmDown: SelectNext(true); break;
    case kMmUp: SelectNext(false); break;
    case kMmHelp: OpenHelp(); break;
    case kMmRefresh: RefreshDrivePresence(*this); break;
    default: break;
  }
}

void MainForm::Save(unsigned files) {
  if (!saving_enabled_) return;
  if (files & kSaveEntries) data_.SaveEntries(Owner());
  if (files & kSaveConfiguration) data_.SaveConfiguration(CurrentWindowState(), Owner());
}

void MainForm::btnStartClick() {
  // The Start frame releases the button in its clean-up; without a selection it only cleans up.
  ButtonPressed pressed(button(kIdStart));
  StartSelectedEntry(*this, list_view_.Selected());
}

void MainForm::btnAddClick() {
  ButtonPressed pressed(button(kIdAdd));
  OpenAddDialog(*this);
}

void MainForm::btnEditClick() {
  const int row = list_view_.Selected();
  if (row < 0) return;
  ButtonPressed pressed(button(kIdEdit));
  OpenEditDialog(*this, row);
}

void MainForm::btnOptionsClick() {
  ButtonPressed pressed(button(kIdOptions));
  OpenOptionsDialog(*this);
}

void MainForm::btnExitClick() {
  HWND exit = button(kIdExit);
  ButtonPressed pressed(exit);
  ::DestroyWindow(main_);
}

void MainForm::btnDeleteClick() {
  const int row = list_view_.Selected();
  if (model_.count() == 0 || row < 0 || row >= model_.count()) return;
  ButtonPressed pressed(button(kIdDelete));
  if (!AskSureDeleteEntry(boxes_, data_.language(), Owner())) return;
  const auto outcome = model_.Delete(row);
  if (!outcome) return;
  // The number column's width for the new count.
  data_.headers()[kNumberTag].Tag = list_view_.CellWidth(NumberColumnSample(model_.count()));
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
  const auto moved = up ? model_.MoveUp(current) : model_.MoveDown(current);
  if (!moved) return;
  list_view_.ResetRows();
  list_view_.Select(*moved);
  Save(kSaveEntries | kSaveConfiguration);
}

void MainForm::SelectNext(bool down) {
  const int count = model_.count();
  if (count == 0) return;
  const int current = list_view_.Selected();
  int next = 0;
  if (down) next = current < 0 || current >= count - 1 ? 0 : current + 1;
  else next = current <= 0 ? count - 1 : current - 1;
  list_view_.Select(next);
}

void MainForm::OpenHelp() {
  OpenWebPage(Owner(), {kHelpPageAddresses.begin(), kHelpPageAddresses.end()}, internet_, boxes_,
              data_.language());
}

}  // namespace kelvane
