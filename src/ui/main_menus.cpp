// The header menu (show and hide columns) and the list menu with its shortcuts.
#include "ui/main_form.h"
#include "ui/menu_keys.h"
#include "ui/model/layout.h"

namespace kelvane {

// The popup is rebuilt each time it is shown, so captions, shortcut texts and greying follow
// list_menu_'s state at that moment. list_menu_captions_[i] is read in the same order as
// `visible`, so the two must stay in step.
void MainForm::BuildMenus() {
  // The list menu shows its visible items; the hidden ones only carry shortcuts.
  list_popup_.reset(::CreatePopupMenu());
  const MainCommand visible[] = {kMenuAdd, kMenuEdit, kMenuDelete, kMenuMoveUp, kMenuMoveDown, kMenuRefresh};
  for (std::size_t i = 0; i < std::size(visible); ++i) {
    const ListMenuItem& item = list_menu_.item(visible[i]);
    std::wstring caption = list_menu_captions_[i];
    // A tab before the shortcut puts it in the menu's right-hand column.
    if (item.shortcut) caption += L"\t" + ShortcutText(*item.shortcut);
    if (visible[i] == kMenuRefresh) ::AppendMenuW(list_popup_.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(list_popup_.get(), MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.command,
                  caption.c_str());
  }
}

// The accelerator table is remade from list_menu_ after every change, so the keys follow what the
// menu now allows.
void MainForm::SetRowItemsEnabled(bool enabled) {
  if (enabled) list_menu_.EnableRowItems();
  else list_menu_.DisableRowItems();
  BuildAccelerators();
}

void MainForm::BuildAccelerators() {
  accelerators_ = BuildAcceleratorTable(list_menu_.Accelerators());
  // Esc may have come or gone: the buttons name the keys that act now.
  if (buttons_.back()) DescribeButtons();
}

void MainForm::OnContextMenu(HWND from, int x, int y) {
  HWND list = list_view_.handle();
  if (from != list) return;
  // WM_CONTEXTMENU sends (-1, -1) when the menu comes from the keyboard (Shift+F10 or the Menu
  // key) rather than the mouse.
  if (x == -1 && y == -1) {
    // From the keyboard: the row items greyed (their twins keep the keys), at the list's centre.
    SetRowItemsEnabled(false);
    RECT rc{};
    ::GetClientRect(list, &rc);
    POINT centre{rc.right / 2, rc.bottom / 2};
    ::ClientToScreen(list, &centre);
    ShowListMenu(centre);
    return;
  }
  const POINT screen{x, y};
  RECT header_rect{};
  ::GetWindowRect(ListView_GetHeader(list), &header_rect);
  // Both rectangles are in screen coordinates. The header is tested first because it lies inside
  // the list's window.
  if (::PtInRect(&header_rect, screen)) {
    ShowHeaderMenu(screen);
    return;
  }
  POINT client = screen;
  ::ScreenToClient(list, &client);
  RECT rc{};
  ::GetClientRect(list, &rc);
  // A point outside the client area, such as on a scroll bar, gets no menu.
  if (!::PtInRect(&rc, client)) return;
  const int row = list_view_.RowAt(client);
  // A right-click on a row selects it first, so the row items act on that row. On empty space the
  // row items are greyed.
  if (row >= 0) {
    list_view_.Select(row);
  }
  SetRowItemsEnabled(row >= 0);
  ShowListMenu(screen);
}

void MainForm::ShowListMenu(POINT screen) {
  BuildMenus();
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead of
  // posting WM_COMMAND. The command therefore runs here, before this method returns.
  const UINT command = ::TrackPopupMenu(list_popup_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                        screen.y, 0, main_.get(), nullptr);
  if (command) OnCommand(command);
}

void MainForm::ShowHeaderMenu(POINT screen) {
  model_.SyncHeaderTicks();
  header_popup_.reset(::CreatePopupMenu());
  const std::vector<HeaderItem>& headers = data_.headers();
  // Ids are kHeaderMenuFirst plus the index into all headers, hidden ones included, so
  // OnHeaderMenuClick gets the index straight back.
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (!HeaderItemVisible(i, data_.settings())) continue;
    ::AppendMenuW(header_popup_.get(), MF_STRING | (headers[i].Checked ? MF_CHECKED : MF_UNCHECKED),
                  kHeaderMenuFirst + i, header_captions_[i].c_str());
  }
  const UINT command = ::TrackPopupMenu(header_popup_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                        screen.y, 0, main_.get(), nullptr);
  if (command) OnCommand(command);
}

void MainForm::OnHeaderMenuClick(std::size_t index) {
  // Repeats the menu's filter, so an id for a hidden item does nothing.
  if (!HeaderItemVisible(index, data_.settings())) return;
  const int column = model_.ColumnOfTag(static_cast<int>(index));
  // The shown width is read before the toggle and passed to the model; it is 0 when the column is
  // not shown.
  const int width = column > 0 ? ListView_GetColumnWidth(list_view_.handle(), column) : 0;
  if (model_.ToggleHeaderItem(index, width)) {
    RebuildColumns();
  } else if (column > 0) {
    list_view_.DeleteColumn(column);
  }
  // Runs after either branch so the remaining columns fit, and the new set of columns is saved to
  // the configuration.
  ResizeHandling();
  Save(kSaveConfiguration);
}

}  // namespace kelvane
