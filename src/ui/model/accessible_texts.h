#pragma once
// What the main window tells a screen reader beyond its captions: the side buttons' action and
// keys, and each row of the list with its type and drive marks (images on screen) in words.
#include <optional>
#include <string>
#include <vector>

#include "lang/language.h"
#include "ui/model/list_menu.h"

namespace kelvane {

struct AccessibleTexts {
  std::wstring press;         // a push button's default action
  std::wstring attached;      // a drive cell's mark
  std::wstring not_attached;
  std::wstring type;          // the icon column, which has no caption
};
AccessibleTexts LoadAccessibleTexts(const Language& language);
// A button's description naming its key ("Key: Ctrl+P").
std::wstring KeyDescription(const Language& language, const std::wstring& key_name);

// The key that does what side button `button` does, among the list's keys that act now; none
// when no key acts for it (Exit while Esc does not close the window).
std::optional<Shortcut> KeyOfButton(MainCommand button, const ListMenu& menu);

// A cell of a row as the list shows it: its column's tag and caption, its text and its image.
struct ShownCell {
  int tag = 0;
  std::wstring caption;
  std::wstring text;
  int image = -1;
};

// A row for a screen reader: named after its entry, described column by column ("Drive: X,
// attached"), left to right, empty cells left out.
struct RowForReader {
  std::wstring name;
  std::wstring description;
  friend bool operator==(const RowForReader&, const RowForReader&) = default;
};
RowForReader DescribeRow(const std::vector<ShownCell>& cells, const AccessibleTexts& texts);

}  // namespace kelvane
