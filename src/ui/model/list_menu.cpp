/*
 * Keeps the list menu's items with their shortcuts and enabled state, and builds the key table
 * from them. Each row item and its hidden twin pass one shortcut back and forth: DisableRowItems
 * moves it onto the twin, and EnableRowItems moves it back. Every lookup goes through at(), which
 * throws for a command the menu lacks.
 */
#include "ui/model/list_menu.h"

#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

struct Twin {
  MainCommand item;
  MainCommand twin;
};
// Each pair's twin must also be among the constructor's items, or at() throws when the row items
// are enabled or disabled.
constexpr std::array<Twin, 4> kTwins{{
    {kMenuEdit, kTwinEdit},
    {kMenuDelete, kTwinDelete},
    {kMenuMoveUp, kTwinMoveUp},
    {kMenuMoveDown, kTwinMoveDown},
}};

}  // namespace

// Visible items start enabled with their keys. Twins start hidden, disabled and without a
// shortcut. Key-only items are hidden but enabled, so their keys act from the start.
ListMenu::ListMenu()
    : items_{
          {kMenuAdd, Shortcut::Insert},
          {kMenuEdit, Shortcut::E},
          {kMenuDelete, Shortcut::Delete},
          {kMenuMoveUp, Shortcut::AltUp},
          {kMenuMoveDown, Shortcut::AltDown},
          {kTwinEdit, std::nullopt, false, false},
          {kTwinDelete, std::nullopt, false, false},
          {kTwinMoveUp, std::nullopt, false, false},
          {kTwinMoveDown, std::nullopt, false, false},
          {kKeySelectNext, Shortcut::Down, false},
          {kKeySelectPrevious, Shortcut::Up, false},
          {kKeyStart, Shortcut::Enter, false},
          {kKeyExit, Shortcut::Esc, false},
          {kKeyAdd, Shortcut::NumPlus, false},
          {kKeyHelp, Shortcut::F1, false},
          {kKeyOptions, Shortcut::CtrlP, false},
          {kMenuRefresh, Shortcut::F5},
      } {}

ListMenuItem& ListMenu::at(MainCommand command) {
  for (ListMenuItem& i : items_) {
    if (i.command == command) return i;
  }
  // A wrong identifier must not act on another item.
  throw std::out_of_range("the list menu has no item " + std::to_string(command));
}

const ListMenuItem& ListMenu::item(MainCommand command) const {
  // The const lookup reuses at(), and the item is handed back as const.
  return const_cast<ListMenu*>(this)->at(command);
}

void ListMenu::EnableRowItems() {
  for (const Twin& t : kTwins) {
    ListMenuItem& item = at(t.item);
    // An item that is already enabled is skipped, so a second call cannot copy a twin's empty
    // shortcut over the item's key.
    if (item.enabled) continue;
    ListMenuItem& twin = at(t.twin);
    item.shortcut = twin.shortcut;
    twin.shortcut.reset();
    twin.enabled = false;
    item.enabled = true;
  }
}

void ListMenu::DisableRowItems() {
  for (const Twin& t : kTwins) {
    ListMenuItem& item = at(t.item);
    // The same guard in reverse: a second call cannot empty the twin's key.
    if (!item.enabled) continue;
    ListMenuItem& twin = at(t.twin);
    twin.shortcut = item.shortcut;
    item.shortcut.reset();
    twin.enabled = true;
    item.enabled = false;
  }
}

// Only the shortcut goes; the exit key item stays enabled.
void ListMenu::RemoveEscapeShortcut() { at(kKeyExit).shortcut.reset(); }

void ListMenu::SetEscapeShortcut(bool on) {
  if (on) at(kKeyExit).shortcut = Shortcut::Esc;
  else RemoveEscapeShortcut();
}

std::vector<Accelerator> ListMenu::Accelerators() const {
  std::vector<Accelerator> keys;
  for (const ListMenuItem& i : items_) {
    // Hidden items count too: any enabled item with a shortcut yields a key.
    if (i.enabled && i.shortcut) keys.push_back({*i.shortcut, i.command});
  }
  return keys;
}

}  // namespace kelvane
