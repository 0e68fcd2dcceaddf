// The list's notifications: double-click, header clicks (sorting), custom drawing, focus, and
// dragging a row to another place.
#include "ui/main_form.h"

namespace kelvane {

// Notifications from any window other than the list get 0 and change nothing.
LRESULT MainForm::OnListNotify(NMHDR* header) {
  if (header->hwndFrom != list_view_.handle()) return 0;
  switch (header->code) {
    case NM_CUSTOMDRAW:
      return list_view_.CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case NM_DBLCLK:
      // A double-click on empty space leaves no selected row, so nothing starts.
      if (list_view_.Selected() >= 0) OnCommand(kIdStart);
      return 0;
    case NM_SETFOCUS:
    // The list shades alternate rows only while it has the focus, so each focus change repaints it
    // whole.
    case NM_KILLFOCUS:
      ::InvalidateRect(list_view_.handle(), nullptr, FALSE);
      return 0;
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    case LVN_BEGINDRAG:
      BeginRowDrag();
      return 0;
  }
  return 0;
}

void MainForm::OnColumnClick(int column) {
  // The model is given the selected row so it can report where that row lands after the sort; it
  // is selected again once the rows are refilled, and `saves` names the data files to write.
  const SortOutcome outcome = model_.SortByColumn(column, list_view_.Selected(), services_.collation);
  if (!outcome.changed) return;
  list_view_.ResetRows();
  list_view_.Select(outcome.current);
  Save(outcome.saves);
}

void MainForm::BeginRowDrag() {
  if (list_view_.Selected() < 0) return;
  dragging_ = true;
  ::SetCapture(main_.get());
}

void MainForm::DragOver(POINT client, bool drop) {
  HWND list = list_view_.handle();
  POINT in_list = client;
  ::MapWindowPoints(main_.get(), list, &in_list, 1);
  RECT rc{};
  ::GetClientRect(list, &rc);
  const bool over_list = ::PtInRect(&rc, in_list) != FALSE;
  const int selected = list_view_.Selected();
  const DropPoint point = list_view_.DropPointAt(in_list);
  const bool allowed = over_list &&
                       MainList::DropAllowed(model_.count(), list_view_.SelectedCount(), selected, point.row);
  if (!drop) {
    ::SetCursor(::LoadCursorW(nullptr, allowed ? IDC_ARROW : IDC_NO));
    return;
  }
  // The capture ends before the move, whether or not the drop is allowed.
  EndRowDrag();
  if (!allowed) return;
  const int target = MainList::DropTarget(selected, model_.count(), point);
  // A zero result means nothing moved, so the rows are not refilled and nothing is saved.
  const unsigned saves = model_.MoveTo(selected, target);
  if (!saves) return;
  list_view_.ResetRows();
  list_view_.Select(target);
  Save(saves);
}

void MainForm::EndRowDrag() {
  if (!dragging_) return;
  dragging_ = false;
  // The capture may already have passed to another window.
  if (::GetCapture() == main_.get()) ::ReleaseCapture();
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace kelvane
