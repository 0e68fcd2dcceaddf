#pragma once
// What the main list shows: its columns by tag, the cells of a row and the number rule.
#include <string>
#include <vector>

#include "platform/locale.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

// Column tags: the icon column, then the header item index of the column.
inline constexpr int kIconTag = -100;
inline constexpr int kNumberTag = 0;
inline constexpr int kNameTag = 1;
inline constexpr int kVMNameTag = 2;
inline constexpr int kFirstDriveTag = 3;
inline constexpr int kSecondDriveTag = 4;

inline constexpr int kIconColumnWidth = 22;
inline constexpr int kFlexibleColumnMinimum = 50;
// Width of the number column while the list has at most nine rows.
inline constexpr int kNarrowNumberColumnWidth = 25;

// Images of the list's image list.
enum ListImage : int {
  kNoImage = -1,
  kImageVirtualBox = 0,
  kImageQemu = 1,
  kImageDriveHeader = 2,
  kImageVMNameHeader = 3,
  kImageDrivePresent = 4,
  kImageDriveAbsent = 5,
};

// One cell of the list: its text and its image.
struct ListCell {
  std::wstring text;
  int image = kNoImage;
  friend bool operator==(const ListCell&, const ListCell&) = default;
};

// Header item `index` is offered in the header menu: the second drive only while
// ShowSecondDriveOption is on.
bool HeaderItemVisible(std::size_t index, const Settings& settings);

// The tags of the columns RebuildColumns makes, left to right, the icon column first.
std::vector<int> ShownColumnTags(const std::vector<HeaderItem>& headers, const Settings& settings);

// Row `row` of `count` rows: its number, with a leading "0" for 1 to 9 from ten rows on.
std::wstring NumberText(int row, int count);

// The text whose width (in the list's font) is the number column's width for `count` rows:
// the count followed by "00".
std::wstring NumberColumnSample(int count);

// The row image of an entry (its type).
int RowImage(const VMentry& entry);

// The cell of column `tag` for entry `row` of `count` rows.
ListCell CellOf(const VMentry& entry, int row, int count, int tag, const Locale& locale);

}  // namespace kelvane
