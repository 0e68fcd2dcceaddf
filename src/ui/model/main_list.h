#pragma once
// The main list's model: the entries in list order, the columns the list shows, and every
// action that changes the rows (delete, move, drag, sort, show and hide columns). The window
// mirrors it and saves the files each action names.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/collation.h"
#include "platform/locale.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"
#include "ui/model/list_columns.h"

namespace kelvane {

// Which data files an action changed.
enum SaveFiles : unsigned { kSaveNothing = 0, kSaveEntries = 1, kSaveConfiguration = 2 };

struct DeleteOutcome {
  int selection = -1;                 // the row to select, -1 when the list is empty
  bool narrow_number_column = false;  // nine rows remain: the number column becomes 25 wide
  unsigned saves = kSaveEntries | kSaveConfiguration;
};

// Where a dragged row is over the list.
struct DropPoint {
  int row = -1;             // the row under the pointer, -1 for none
  bool upper_half = false;  // the pointer is in that row's upper half
  bool above_first = false; // over no row, above the first one
  bool below_last = false;  // over no row, below the last one
};

struct SortOutcome {
  bool changed = false;
  int current = -1;  // the current row after the sort (it follows its entry)
  unsigned saves = kSaveNothing;
};

class MainList {
 public:
  MainList(EntryList& entries, DriveNameIndex& index, const Settings& settings,
           std::vector<HeaderItem>& headers, const Locale& locale);

  int count() const { return static_cast<int>(entries_.size()); }
  std::vector<HeaderItem>& headers() { return headers_; }
  const Settings& settings() const { return settings_; }
  // Tags of the list's columns, left to right; column 0 is the icon column.
  const std::vector<int>& columns() const { return columns_; }
  // The column showing `tag`, -1 when none does.
  int ColumnOfTag(int tag) const;
  bool NumberColumnFirst() const { return columns_.size() > 1 && columns_[1] == kNumberTag; }

  ListCell Cell(int row, int column) const;
  // The colour of the list's text: the Font setting's, or the automatic font's while
  // AutomaticFont is on (a colour chosen earlier stays stored but no longer tints the list).
  std::int32_t TextColour() const;
  int RowImageOf(int row) const;

  // The columns from the header items that are ticked and visible, in item order.
  void RebuildColumns();
  // The designed columns before the configuration is known: icon, number, name, VM name, drive.
  void UseDesignedColumns();

  // Header menu click on item `index`. Ticks or unticks it; true when the columns must be
  // rebuilt (the item is now ticked). When it is now unticked its column's current width
  // (`column_width`) is kept in the item and the column goes.
  bool ToggleHeaderItem(std::size_t index, int column_width);
  // The header menu opens: every visible item is ticked exactly when its column is present.
  void SyncHeaderTicks();

  // Delete the entry of row `row`; nothing when `row` is not a row.
  std::optional<DeleteOutcome> Delete(int row);
  // Move the current row up or down by one; the new current row, nothing when it cannot move.
  std::optional<int> MoveUp(int current);
  std::optional<int> MoveDown(int current);

  // A drop of the selected row is refused when every row is selected or when it would land
  // on itself.
  static bool DropAllowed(int count, int selected_count, int selected, int row_under_pointer);
  // Where the selected row `selected` lands, counted after it has been taken out.
  static int DropTarget(int selected, int count, const DropPoint& point);
  // Moves entry `from` to position `to`; the saves.
  unsigned MoveTo(int from, int to);

  // Sort by a header click on column `column` (ascending, stable bubble order); `current` is
  // the current row before the sort.
  SortOutcome SortByColumn(int column, int current, const Collation& collation);

 private:
  std::optional<int> Swap(int current, int other);

  EntryList& entries_;
  DriveNameIndex& index_;
  const Settings& settings_;
  std::vector<HeaderItem>& headers_;
  const Locale& locale_;
  std::vector<int> columns_;
};

}  // namespace kelvane
