#include "ui/model/list_menu.h"

namespace kelvane {
namespace {

struct Twin {
  MainCommand item;
  MainCommand twin;
};
constexpr std::array<Twin, 4> kTwins{{
    {kMmEdit, kMmEditH},
    {kMmDelete, kMmDeleteH},
    {kMmMoveUp, kMmMoveUpH},
    {kMmMoveDown, kMmMoveDownH},
}};

}  // namespace

ListMenu::ListMenu()
    : items_{
          {kMmAdd, Shortcut::Insert},
          {kMmEdit, Shortcut::E},
          {kMmDelete, Shortcut::Delete},
          {kMmMoveUp, Shortcut::AltUp},
          {kMmMoveDown, Shortcut::AltDown},
          {kMmEditH, std::nullopt, false, false},
          {kMmDeleteH, std::nullopt, false, false},
          {kMmMoveUpH, std::nullopt, false, false},
          {kMmMoveDownH, std::nullopt, false, false},
          {kMmDown, Shortcut::Down, false},
          {kMmUp, Shortcut::Up, false},
          {kMmEnter, Shortcut::Enter, false},
          {kMmEsc, Shortcut::Esc, false},
          {kMmNumPlus, Shortcut::NumPlus, false},
          {kMmHelp, Shortcut::F1, false},
          {kMmOptions, Shortcut::CtrlP, false},
          {kMmRefresh, Shortcut::F5},
      } {}

ListMenuItem& ListMenu::at(MainCommand command) {
  for (ListMenuItem& i : items_) {
    if (i.command == command) return i;
  }
  return items_.front();
}

const ListMenuItem& ListMenu::item(MainCommand command) const {
  return const_cast<ListMenu*>(this)->at(command);
}

void ListMenu::EnableRowItems() {
  for (const Twin& t : kTwins) {
    ListMenuItem& item = at(t.item);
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
    if (!item.enabled) continue;
    ListMenuItem& twin = at(t.twin);
    twin.shortcut = item.shortcut;
    item.shortcut.reset();
    twin.enabled = true;
    item.enabled = false;
  }
}

void ListMenu::RemoveEscapeShortcut() { at(kMmEsc).shortcut.reset(); }

std::vector<Accelerator> ListMenu::Accelerators() const {
  std::vector<Accelerator> keys;
  for (const ListMenuItem& i : items_) {
    if (i.enabled && i.shortcut) keys.push_back({*i.shortcut, i.command});
  }
  return keys;
}

MainCommand ActionOf(MainCommand command) {
  for (const Twin& t : kTwins) {
    if (command == t.twin) return t.item;
  }
  return command;
}

}  // namespace kelvane
