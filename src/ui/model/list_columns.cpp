/*
 * Maps header items and entries to what the main list shows: which column tags appear, each cell's
 * text and image, and zero-padded row numbers. The icon column always comes first, followed by the
 * ticked header items in item order. The second drive item counts only while ShowSecondDriveOption
 * is on.
 */
#include "ui/model/list_columns.h"

namespace kelvane {

bool HeaderItemVisible(std::size_t index, const Settings& settings) {
  return index != static_cast<std::size_t>(kSecondDriveTag) || settings.ShowSecondDriveOption;
}

std::vector<int> ShownColumnTags(const std::vector<HeaderItem>& headers, const Settings& settings) {
  std::vector<int> tags{kIconTag};
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (headers[i].Checked && HeaderItemVisible(i, settings)) tags.push_back(static_cast<int>(i));
  }
  return tags;
}

std::wstring NumberText(int row, int count) {
  std::wstring text = std::to_wstring(row + 1);
  // Example: row 3 of 12 rows gives "04", while row 9 of 12 gives "10". With nine rows or fewer no
  // zero is added.
  if (count > 9 && row < 9) text.insert(0, L"0");
  return text;
}

// Example: 12 rows give the sample "1200".
std::wstring NumberColumnSample(int count) { return std::to_wstring(count) + L"00"; }

int RowImage(const VMentry& entry) {
  return entry.Type == VMType::Qemu ? kImageQemu : kImageVirtualBox;
}

namespace {

ListCell DriveCell(const std::string& name, bool present, const Locale& locale) {
  // An entry with no drive name gives an empty cell with no image.
  if (name.empty()) return {};
  // Drive names are held as narrow strings and converted through the locale's code page.
  return {locale.FromCodePage(name), present ? kImageDrivePresent : kImageDriveAbsent};
}

}  // namespace

ListCell CellOf(const VMentry& entry, int row, int count, int tag, const Locale& locale) {
  switch (tag) {
    case kNumberTag: return {NumberText(row, count)};
    case kNameTag: return {entry.Name};
    case kVMNameTag: return {entry.VMName};
    case kFirstDriveTag: return DriveCell(entry.FirstDriveName, entry.FirstDrivePresent, locale);
    case kSecondDriveTag: return DriveCell(entry.SecondDriveName, entry.SecondDrivePresent, locale);
    default: return {};
  }
}

}  // namespace kelvane
