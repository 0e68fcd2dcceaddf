/*
 * Holds references to the entries, drive name index, settings, header items and locale, and keeps
 * its own list of shown column tags. Each change to the row order updates the entries and the
 * drive name index together, by swapping or rebuilding, so the two stay in step. The outcomes tell
 * the window which row to select and which files to save. Columns start as the designed set until
 * RebuildColumns is called.
 */
#include "ui/model/main_list.h"

#include <algorithm>
#include <numeric>

#include "ui/model/colour_split.h"

namespace kelvane {

MainList::MainList(EntryList& entries, DriveNameIndex& index, const Settings& settings,
                   std::vector<HeaderItem>& headers, const Locale& locale)
    : entries_(entries), index_(index), settings_(settings), headers_(headers), locale_(locale) {
  // Columns are usable before the configuration is read.
  UseDesignedColumns();
}

int MainList::ColumnOfTag(int tag) const {
  const auto it = std::find(columns_.begin(), columns_.end(), tag);
  // Callers test for > 0 because position 0 holds the icon column.
  return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

std::int32_t MainList::TextColour() const {
  return settings_.AutomaticFont ? kWindowTextColour : settings_.FontColor;
}

ListCell MainList::Cell(int row, int column) const {
  // A row or column out of range gives an empty cell instead of reading past the vectors.
  if (row < 0 || row >= count() || column < 0 || column >= static_cast<int>(columns_.size())) return {};
  return CellOf(entries_[row], row, count(), columns_[column], locale_);
}

int MainList::RowImageOf(int row) const {
  return row >= 0 && row < count() ? RowImage(entries_[row]) : kNoImage;
}

void MainList::RebuildColumns() { columns_ = ShownColumnTags(headers_, settings_); }

void MainList::UseDesignedColumns() {
  columns_ = {kIconTag, kNumberTag, kNameTag, kVMNameTag, kFirstDriveTag};
}

bool MainList::ToggleHeaderItem(std::size_t index, int column_width) {
  if (index >= headers_.size()) return false;
  HeaderItem& item = headers_[index];
  item.Checked = !item.Checked;
  if (item.Checked) return true;
  const int column = ColumnOfTag(static_cast<int>(index));
  // Position 0 is the icon column, so column > 0 means the item's column is shown. Its width is
  // stored in the item's Tag before the column is erased.
  if (column > 0) {
    item.Tag = column_width;
    columns_.erase(columns_.begin() + column);
  }
  return false;
}

void MainList::SyncHeaderTicks() {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    // Items that are not visible, such as the second drive while its option is off, keep their
    // tick.
    if (HeaderItemVisible(i, settings_)) headers_[i].Checked = ColumnOfTag(static_cast<int>(i)) > 0;
  }
}

std::optional<DeleteOutcome> MainList::Delete(int row) {
  if (row < 0 || row >= count()) return std::nullopt;
  // The index is updated first, while `row` still refers to the entry being removed.
  index_.RemoveEntry(static_cast<std::size_t>(row));
  entries_.erase(entries_.begin() + row);
  DeleteOutcome outcome;
  // Going from ten rows to nine ends the zero padding. This counts only when the number column
  // directly follows the icon column.
  outcome.narrow_number_column = NumberColumnFirst() && count() == 9;
  // The selection stays at the same position, or moves to the new last row. Example: deleting row
  // 4 of 5 selects row 3.
  if (count() > 0) outcome.selection = std::min(row, count() - 1);
  return outcome;
}

std::optional<int> MainList::Swap(int current, int other) {
  // The index is swapped while the entries are still in their old order.
  index_.SwapEntries(entries_, static_cast<std::size_t>(current), static_cast<std::size_t>(other),
                     settings_.ShowSecondDriveOption);
  std::swap(entries_[current], entries_[other]);
  return other;
}

std::optional<int> MainList::MoveUp(int current) {
  if (count() < 2 || current <= 0 || current >= count()) return std::nullopt;
  return Swap(current, current - 1);
}

std::optional<int> MainList::MoveDown(int current) {
  // The last row cannot move down; with an empty list count() − 1 is −1, so every row is refused.
  if (current < 0 || current >= count() - 1) return std::nullopt;
  return Swap(current, current + 1);
}

bool MainList::DropAllowed(int count, int selected_count, int selected, int row_under_pointer) {
  // There is no drop when the list is empty, nothing is selected, or every row is selected.
  if (count <= 0 || selected < 0 || selected_count >= count) return false;
  return row_under_pointer != selected;
}

int MainList::DropTarget(int selected, int count, const DropPoint& point) {
  int target = 0;
  if (point.row >= 0) {
    // Rows below the selected one shift up by one once it is taken out, and a pointer in the lower
    // half lands after the row. Example: selected 2 with the pointer on row 5, lower half, gives 4
    // + 1 = 5.
    target = point.row > selected ? point.row - 1 : point.row;
    if (!point.upper_half) ++target;
  } else if (point.below_last) {
    // Below the last row lands at the end. Over no row and not below the last, the target stays 0,
    // the top.
    target = count - 1;
  }
  // The clamp keeps the target a valid position; with count 0 it gives 0.
  return std::clamp(target, 0, std::max(count - 1, 0));
}

unsigned MainList::MoveTo(int from, int to) {
  if (from < 0 || from >= count() || to < 0 || to >= count()) return kSaveNothing;
  VMentry moved = std::move(entries_[from]);
  entries_.erase(entries_.begin() + from);
  entries_.insert(entries_.begin() + to, std::move(moved));
  // Removing and reinserting shifts every row in between, so the index is rebuilt from scratch.
  index_.Build(entries_, settings_.ShowSecondDriveOption);
  return kSaveEntries | kSaveConfiguration;
}

SortOutcome MainList::SortByColumn(int column, int current, const Collation& collation) {
  SortOutcome outcome;
  outcome.current = current;
  // With fewer than two rows or a column out of range, nothing changes and `current` is returned
  // as given.
  if (count() < 2 || column < 0 || column >= static_cast<int>(columns_.size())) return outcome;
  const int tag = columns_[column];
  // Only the icon column and the name to second drive tags sort; the number column does not.
  if (tag != kIconTag && (tag < kNameTag || tag > kSecondDriveTag)) return outcome;

  // The texts compared travel with their rows, as the list's own cells would.
  const int text_column = tag == kIconTag ? (columns_.size() > 1 ? 1 : -1) : column;
  // The texts are swapped alongside `order`, so texts[i] always belongs to entries_[order[i]].
  std::vector<std::wstring> texts(entries_.size());
  if (text_column > 0) {
    for (int r = 0; r < count(); ++r) texts[r] = Cell(r, text_column).text;
  }
  std::vector<int> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);

  // Left of right: 1 swap, 0 keep, nothing when a comparison failed.
  auto must_swap = [&](int a, int b) -> std::optional<bool> {
    if (tag == kIconTag) {
      const bool a_qemu = entries_[order[a]].Type == VMType::Qemu;
      const bool b_qemu = entries_[order[b]].Type == VMType::Qemu;
      // Swap when only the right entry is Qemu, so Qemu entries move ahead of the others.
      if (a_qemu != b_qemu) return b_qemu;
      if (text_column < 0) return false;
    }
    const auto c = collation.CompareIgnoringCase(texts[a], texts[b]);
    if (!c) return std::nullopt;
    return *c > 0;
  };

  bool failed = false;
  // Passes repeat until one makes no swap. Only a strictly greater left text swaps, so equal texts
  // keep their order.
  for (bool swapped = true; swapped && !failed;) {
    swapped = false;
    for (int i = 0; i + 1 < count(); ++i) {
      const auto swap = must_swap(i, i + 1);
      if (!swap) {
        failed = true;
        break;
      }
      if (*swap) {
        std::swap(order[i], order[i + 1]);
        std::swap(texts[i], texts[i + 1]);
        swapped = outcome.changed = true;
      }
    }
  }
  // A failure before any swap leaves the entries untouched; swaps already made are still applied.
  if (!outcome.changed) return outcome;

  EntryList sorted;
  sorted.reserve(entries_.size());
  for (int r = 0; r < count(); ++r) {
    sorted.push_back(std::move(entries_[order[r]]));
    // The current row follows its entry. Example: current 2, whose entry ends first, becomes 0.
    if (order[r] == current) outcome.current = r;
  }
  entries_ = std::move(sorted);
  index_.Build(entries_, settings_.ShowSecondDriveOption);
  // Only the entries file is saved, unlike MoveTo, which also saves the configuration.
  outcome.saves = kSaveEntries;
  return outcome;
}

}  // namespace kelvane
