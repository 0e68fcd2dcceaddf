/*
 * Checks the main list model, which shows a vector of VM entries as rows with number, name, VM
 * name and drive columns and keeps a drive-name index in step with the entries. ListFixture owns
 * the entries, index, settings, header items and fakes, and builds the MainList last from them;
 * tests change settings and headers afterwards and expect the list to see the change. Each
 * operation (delete, move, drag, sort) is checked for the rows it leaves, the positional number
 * column, the saves it asks for, and that the index equals one rebuilt from scratch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_collation.h"
#include "fakes/fake_locale.h"
#include "ui/model/colour_split.h"
#include "ui/model/main_list.h"

namespace kelvane {
namespace {

// The VM name is the entry name prefixed with "vm ", so the VM name column can be told apart from
// the name column.
VMentry Entry(const std::wstring& name, VMType type = VMType::VirtualBox, std::string drive = {}) {
  VMentry e;
  e.Name = name;
  e.VMName = L"vm " + name;
  e.Type = type;
  e.FirstDriveName = std::move(drive);
  return e;
}

// A list with its data, the designed columns (icon, #, Name, VM name, Drive).
struct ListFixture {
  // Declared before list, so they are initialised before it as C++ requires for members used in
  // its initialiser.
  EntryList entries;
  DriveNameIndex index;
  Settings settings;
  std::vector<HeaderItem> headers = DefaultHeaderItems(25);
  fakes::FakeLocale locale;
  fakes::FakeCollation collation;
  MainList list{entries, index, settings, headers, locale};

  // The index is built from the starting entries; tests that change drive names rebuild it
  // themselves before acting.
  explicit ListFixture(EntryList e) : entries(std::move(e)) {
    index.Build(entries, settings.ShowSecondDriveOption);
  }
  static ListFixture Named(int n) {
    EntryList e;
    for (int i = 0; i < n; ++i) e.push_back(Entry(L"e" + std::to_wstring(i)));
    return ListFixture(std::move(e));
  }
  // Cell takes a position in the shown columns, not a header index, so Column(2) is the name only
  // while the number column is shown first.
  std::vector<std::wstring> Column(int column) const {
    std::vector<std::wstring> texts;
    for (int r = 0; r < list.count(); ++r) texts.push_back(list.Cell(r, column).text);
    return texts;
  }
  std::vector<std::wstring> Names() const { return Column(2); }
  // Rebuilds an index from the current entries and compares, so any operation that reorders or
  // removes entries without updating the index fails this check.
  bool IndexMatches() const {
    DriveNameIndex fresh;
    fresh.Build(entries, settings.ShowSecondDriveOption);
    return fresh.SameContents(index);
  }
};

// Numbers depend only on the row position and the row count, not on the entry.
std::vector<std::wstring> Numbers(int count) {
  std::vector<std::wstring> n;
  for (int i = 0; i < count; ++i) n.push_back(NumberText(i, count));
  return n;
}

// The number column as a user reads it, written out (not computed by the rule under test).
const std::vector<std::wstring> kOneToFour = {L"1", L"2", L"3", L"4"};
const std::vector<std::wstring> kOneToFive = {L"1", L"2", L"3", L"4", L"5"};
const std::vector<std::wstring> kOneToNine = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"};
const std::vector<std::wstring> kPaddedToTen = {L"01", L"02", L"03", L"04", L"05",
                                                L"06", L"07", L"08", L"09", L"10"};

TEST(MainListNumbers, LeadingZeroFromTenRowsOnAndTheColumnSample) {
  EXPECT_EQ(Numbers(9), kOneToNine);
  EXPECT_EQ(Numbers(10), kPaddedToTen);
  EXPECT_EQ(ListFixture::Named(10).Column(1), kPaddedToTen);
  // Padding only reaches the width of the count: with 120 rows the hundredth row reads "100".
  EXPECT_EQ(Numbers(120)[99], L"100");
  // The sample has one character more than the widest number at 10 rows, and three characters with
  // no rows.
  EXPECT_EQ(NumberColumnSample(10), L"1000");
  EXPECT_EQ(NumberColumnSample(0), L"000");
}

TEST(MainListCells, TheTextColourIsTheFontSettingsOnlyWithoutTheAutomaticFont) {
  ListFixture f = ListFixture::Named(1);
  f.settings.FontColor = 0x0000FF;  // red, chosen earlier
  f.settings.AutomaticFont = false;
  EXPECT_EQ(f.list.TextColour(), 0x0000FF);
  f.settings.AutomaticFont = true;
  EXPECT_EQ(f.list.TextColour(), kWindowTextColour);
  EXPECT_EQ(Settings{}.FontColor, kWindowTextColour);  // the automatic font is the designed one
}

// The second drive column appears only with ShowSecondDriveOption on and header 4 ticked, which
// RebuildColumns then adds as position 5.
TEST(MainListCells, RowImageNamesAndDrivePresenceImages) {
  VMentry q = Entry(L"q", VMType::Qemu, "Stick, 8 GB");
  q.FirstDrivePresent = true;
  q.SecondDriveName = "Disk \xE9, 1 TB";
  ListFixture f({Entry(L"v", VMType::VirtualBox, "Gone, 4 GB"), q, Entry(L"none")});
  f.settings.ShowSecondDriveOption = true;
  f.headers[4].Checked = true;
  f.list.RebuildColumns();
  ASSERT_EQ(f.list.columns(), (std::vector<int>{kIconTag, 0, 1, 2, 3, 4}));
  EXPECT_EQ(f.list.RowImageOf(0), kImageVirtualBox);
  EXPECT_EQ(f.list.RowImageOf(1), kImageQemu);
  // The drive image follows FirstDrivePresent: false for "v", true for "q"; the second drive has
  // no presence set and shows absent.
  EXPECT_EQ(f.list.Cell(0, 4), (ListCell{L"Gone, 4 GB", kImageDriveAbsent}));
  EXPECT_EQ(f.list.Cell(1, 4), (ListCell{L"Stick, 8 GB", kImageDrivePresent}));
  // The narrow second-drive name is widened for display; the byte E9 shows as U+00E9.
  EXPECT_EQ(f.list.Cell(1, 5), (ListCell{L"Disk \u00E9, 1 TB", kImageDriveAbsent}));
  EXPECT_EQ(f.list.Cell(2, 4), (ListCell{L"", kNoImage}));  // no drive, no image
  EXPECT_EQ(f.list.Cell(1, 1).text, L"2");
  EXPECT_EQ(f.list.Cell(1, 3).text, L"vm q");
}

TEST(MainListColumns, RebuildTakesTickedVisibleItemsInOrderAndTogglingKeepsWidths) {
  ListFixture f = ListFixture::Named(3);
  // The tick is kept but ignored: RebuildColumns skips header 4 while the option is off.
  f.headers[4].Checked = true;  // ticked, but not offered while ShowSecondDriveOption is off
  f.headers[0].Checked = false;
  f.list.RebuildColumns();
  EXPECT_EQ(f.list.columns(), (std::vector<int>{kIconTag, 1, 2, 3}));
  EXPECT_FALSE(f.list.NumberColumnFirst());

  // Hiding the drive column keeps its width in the item; showing it asks for a rebuild.
  EXPECT_FALSE(f.list.ToggleHeaderItem(3, 333));
  EXPECT_EQ(f.headers[3].Tag, 333);
  EXPECT_FALSE(f.headers[3].Checked);
  EXPECT_EQ(f.list.columns(), (std::vector<int>{kIconTag, 1, 2}));
  // Showing returns true to ask the caller for RebuildColumns, and leaves the stored width of 333
  // in place although 0 was passed.
  EXPECT_TRUE(f.list.ToggleHeaderItem(3, 0));
  EXPECT_EQ(f.headers[3].Tag, 333);
  EXPECT_TRUE(f.list.ToggleHeaderItem(0, 0));
  f.list.RebuildColumns();
  EXPECT_EQ(f.list.columns(), (std::vector<int>{kIconTag, 0, 1, 2, 3}));
  EXPECT_TRUE(f.list.NumberColumnFirst());

  // Opening the menu: visible items ticked by presence, the hidden second drive keeps its mark.
  f.headers[1].Checked = false;
  // Ticks are reset from the shown columns, so header 1 is ticked again because its column is
  // present.
  f.list.SyncHeaderTicks();
  EXPECT_TRUE(f.headers[1].Checked);
  EXPECT_TRUE(f.headers[4].Checked);
  f.settings.ShowSecondDriveOption = true;
  f.list.SyncHeaderTicks();
  // Once the option is on, header 4 is offered but absent from the columns, so its tick is
  // cleared.
  EXPECT_FALSE(f.headers[4].Checked);
}

TEST(MainListDelete, SelectionRulesNumbersIndexAndSaves) {
  struct Case {
    int count;
    int row;
    int selection;
    bool narrow;
    std::vector<std::wstring> numbers;
  };
  // Each case: row count, row deleted, expected selection, whether the number column narrows, and
  // the numbers left.
  const Case cases[] = {
      {5, 2, 2, false, kOneToFour},   // the row at the old index
      {5, 4, 3, false, kOneToFour},   // the last row: the new last row
      {1, 0, -1, false, {}},          // the only row: no selection
      {10, 0, 0, true, kOneToNine},   // back to nine rows: the number column narrows
      {11, 3, 3, false, kPaddedToTen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " rows, delete " << c.row);
    ListFixture f = ListFixture::Named(c.count);
    // Gives each entry a distinct drive name from its position, so a stale index would differ from
    // a fresh one.
    for (auto& e : f.entries) e.FirstDriveName = "Drive of " + std::to_string(&e - f.entries.data());
    f.index.Build(f.entries, false);
    const auto out = f.list.Delete(c.row);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->selection, c.selection);
    EXPECT_EQ(out->narrow_number_column, c.narrow);
    EXPECT_EQ(out->saves, kSaveEntries | kSaveConfiguration);
    EXPECT_EQ(f.list.count(), c.count - 1);
    EXPECT_EQ(f.Column(1), c.numbers);
    EXPECT_TRUE(f.IndexMatches());
  }
  ListFixture f = ListFixture::Named(2);
  // Rows outside 0 to count minus one give an empty result and leave the list untouched.
  EXPECT_FALSE(f.list.Delete(-1));
  EXPECT_FALSE(f.list.Delete(2));
  EXPECT_EQ(f.list.count(), 2);
}

TEST(MainListDelete, NarrowsOnlyWhenTheNumberColumnIsFirst) {
  ListFixture f = ListFixture::Named(10);
  f.headers[0].Checked = false;
  f.list.RebuildColumns();
  // Ten rows down to nine would narrow the numbers, but with the number column hidden nothing
  // narrows.
  EXPECT_FALSE(f.list.Delete(0)->narrow_number_column);
}

TEST(MainListMove, SwapsNeighboursNumbersStayAndEdgesDoNothing) {
  ListFixture f({Entry(L"a", VMType::VirtualBox, "A"), Entry(L"b", VMType::Qemu, "B"),
                 Entry(L"c", VMType::VirtualBox, "C")});
  f.entries[0].FirstDrivePresent = true;
  // MoveUp returns the row's new position, here 1 to 0.
  EXPECT_EQ(f.list.MoveUp(1), 0);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"b", L"a", L"c"}));
  // Numbers belong to positions, so after the swap they still read 1, 2, 3.
  EXPECT_EQ(f.Column(1), (std::vector<std::wstring>{L"1", L"2", L"3"}));
  EXPECT_EQ(f.list.Cell(1, 4).image, kImageDrivePresent);  // the image moved with its entry
  EXPECT_TRUE(f.IndexMatches());
  EXPECT_EQ(f.list.MoveDown(1), 2);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
  EXPECT_TRUE(f.IndexMatches());

  // At an edge or on -1 the result is empty and the names are unchanged.
  EXPECT_FALSE(f.list.MoveUp(0));
  EXPECT_FALSE(f.list.MoveDown(2));
  EXPECT_FALSE(f.list.MoveUp(-1));
  EXPECT_FALSE(f.list.MoveDown(-1));
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
  ListFixture one = ListFixture::Named(1);
  EXPECT_FALSE(one.list.MoveUp(0));
  EXPECT_FALSE(one.list.MoveDown(0));
}

// With the option on the index also holds second drives, and moving must keep that pair with its
// entry.
TEST(MainListMove, SecondDrivePairsFollowOnlyWithTheOption) {
  ListFixture f({Entry(L"a", VMType::VirtualBox, "A"), Entry(L"b", VMType::VirtualBox, "B")});
  f.entries[0].SecondDriveName = "S";
  f.settings.ShowSecondDriveOption = true;
  f.index.Build(f.entries, true);
  f.list.MoveDown(0);
  EXPECT_TRUE(f.IndexMatches());
}

// Row count is 6; a DropPoint gives the row under the cursor and whether it is the upper half, and
// for row -1 whether the cursor is above the first or below the last row.
TEST(MainListDrag, TargetPositions) {
  struct Case {
    const char* what;
    int selected;
    DropPoint point;
    int target;
  };
  const Case cases[] = {
      {"lower half of the row below: down by one", 2, {3, false}, 3},
      {"upper half of the row below: stays", 2, {3, true}, 2},
      {"upper half of the row above: up by one", 2, {1, true}, 1},
      {"lower half of the row above: stays", 2, {1, false}, 2},
      {"upper half of the first row", 4, {0, true}, 0},
      {"lower half of the last row", 0, {5, false}, 5},
      {"above the first row", 3, {-1, false, true, false}, 0},
      {"below the last row", 1, {-1, false, false, true}, 5},
      {"over no row otherwise", 4, {-1, false, false, false}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainList::DropTarget(c.selected, 6, c.point), c.target) << c.what;
  }
}

TEST(MainListDrag, RefusedOntoItselfOrWhenEveryRowIsSelected) {
  // A fourth argument of -1 is still allowed; the refusals come where the last two or the first
  // two arguments are equal, or the second is zero.
  EXPECT_TRUE(MainList::DropAllowed(3, 1, 0, 2));
  EXPECT_TRUE(MainList::DropAllowed(3, 1, 0, -1));
  EXPECT_FALSE(MainList::DropAllowed(3, 1, 1, 1));
  EXPECT_FALSE(MainList::DropAllowed(1, 1, 0, -1));
  EXPECT_FALSE(MainList::DropAllowed(3, 0, -1, 1));
}

TEST(MainListDrag, MoveToShiftsTheRowsBetweenRenumbersAndRebuildsTheIndex) {
  ListFixture f = ListFixture::Named(10);
  for (auto& e : f.entries) e.FirstDriveName = "D" + std::to_string(&e - f.entries.data());
  f.index.Build(f.entries, false);
  // Moving e1 from 1 to 7 shifts e2 to e7 up by one and asks for the same saves as a delete.
  EXPECT_EQ(f.list.MoveTo(1, 7), kSaveEntries | kSaveConfiguration);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"e0", L"e2", L"e3", L"e4", L"e5", L"e6", L"e7",
                                                  L"e1", L"e8", L"e9"}));
  EXPECT_EQ(f.Column(1), kPaddedToTen);
  EXPECT_TRUE(f.IndexMatches());
  f.list.MoveTo(9, 0);
  EXPECT_EQ(f.Names().front(), L"e9");
  EXPECT_TRUE(f.IndexMatches());
  // A target of 10 is one past the last row of ten, so nothing moves and nothing is saved.
  EXPECT_EQ(f.list.MoveTo(0, 10), kSaveNothing);
}

TEST(MainListSort, ByNameIsCaseInsensitiveStableAndTheCurrentRowFollows) {
  ListFixture f({Entry(L"delta"), Entry(L"Alpha", VMType::Qemu), Entry(L"charlie"),
                 Entry(L"alpha"), Entry(L"Bravo")});
  f.entries[3].VMName = L"second alpha";
  // Sorts by shown column 2 with row 0 current; the fake collation compares case-insensitively.
  const SortOutcome out = f.list.SortByColumn(2, 0, f.collation);
  EXPECT_TRUE(out.changed);
  // Sorting asks to save the entries only, not the configuration as delete and move do.
  EXPECT_EQ(out.saves, kSaveEntries);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"Alpha", L"alpha", L"Bravo", L"charlie", L"delta"}));
  // Entry 3, "alpha", ends at row 1 after "Alpha", its original predecessor, which shows the sort
  // is stable.
  EXPECT_EQ(f.entries[1].VMName, L"second alpha");  // equal texts keep their order
  // Row 0 held "delta", which sorts last, so the current row follows it to 4.
  EXPECT_EQ(out.current, 4);
  EXPECT_EQ(f.Column(1), kOneToFive);
  EXPECT_TRUE(f.IndexMatches());

  // The second click changes nothing and saves nothing.
  const SortOutcome again = f.list.SortByColumn(2, 4, f.collation);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(again.saves, kSaveNothing);
  EXPECT_EQ(again.current, 4);
}

TEST(MainListSort, IconColumnPutsQemuFirstEachGroupByColumnOne) {
  ListFixture f = ListFixture::Named(12);
  for (int i : {3, 7, 10, 11}) f.entries[i].Type = VMType::Qemu;
  // Column 1 is the number column: each group keeps its relative order ("01" < "10").
  f.list.SortByColumn(0, -1, f.collation);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"e3", L"e7", L"e10", L"e11", L"e0", L"e1",
                                                  L"e2", L"e4", L"e5", L"e6", L"e8", L"e9"}));
  // With the name column first, each group is ordered by name.
  ListFixture g({Entry(L"b"), Entry(L"z", VMType::Qemu), Entry(L"a"), Entry(L"y", VMType::Qemu)});
  g.headers[0].Checked = false;
  g.list.RebuildColumns();
  // With the number column hidden, column 1 is the name, so each type group is ordered by name.
  g.list.SortByColumn(0, 0, g.collation);
  EXPECT_EQ(g.Column(1), (std::vector<std::wstring>{L"y", L"z", L"a", L"b"}));
}

TEST(MainListSort, NumberColumnAndShortListsDoNothingAndAFailedComparisonStops) {
  ListFixture f({Entry(L"c"), Entry(L"b"), Entry(L"a")});
  // The number column is positional, so sorting by it changes nothing; nor does sorting a single
  // row.
  EXPECT_FALSE(f.list.SortByColumn(1, 0, f.collation).changed);
  ListFixture one({Entry(L"x")});
  EXPECT_FALSE(one.list.SortByColumn(2, 0, one.collation).changed);

  // After the failure the sort stops with the rows as far as it got; "c", the current row, is now
  // at 1.
  f.collation.FailAfter(1);  // c>b swaps, then the next comparison fails
  const SortOutcome out = f.list.SortByColumn(2, 0, f.collation);
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
  EXPECT_EQ(out.current, 1);
}

TEST(MainListSort, DriveColumnSortsByTheWidenedName) {
  ListFixture f({Entry(L"1", VMType::VirtualBox, "\xE9t\xE9"), Entry(L"2", VMType::VirtualBox, "Zeta"),
                 Entry(L"3", VMType::VirtualBox, "alpha")});
  // Sorting by the drive column compares the widened names: "alpha" and "Zeta" come before the
  // name starting with U+00E9 under the fake collation.
  f.list.SortByColumn(4, 0, f.collation);
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"3", L"2", L"1"}));
  EXPECT_TRUE(f.IndexMatches());
}

}  // namespace
}  // namespace kelvane
