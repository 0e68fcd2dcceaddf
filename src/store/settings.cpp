/*
 * Supplies the header menu's designed items and the key prefix that each item's configuration keys
 * begin with.
 */
#include "store/settings.h"

namespace kelvane {

std::vector<HeaderItem> DefaultHeaderItems(int number_column_width) {
  return {
      {L"mmCrt", number_column_width, true},
      {L"mmName", 200, true},
      {L"mmVMName", 150, true},
      {L"mmDrive", 300, true},
      {L"mmSecondDrive", 300, false},
  };
}

std::wstring HeaderKeyPrefix(const std::vector<HeaderItem>& items, std::size_t index) {
  if (index == 0) return L"#";
  if (index >= items.size()) return {};
  const std::wstring& component = items[index].Component;
  // Example: "mmVMName" gives "VMName", and a component of two characters or fewer gives an empty
  // prefix.
  return component.size() > 2 ? component.substr(2) : std::wstring();
}

}  // namespace kelvane
