#pragma once
// The list menu's items, their shortcuts and which of them are enabled. The row items (Edit,
// Delete, Move up, Move down) have hidden twins: while a row item is greyed out its twin is
// enabled and carries its shortcut, so the keys keep working.
#include <array>
#include <optional>
#include <vector>

#include "ui/model/main_commands.h"

namespace kelvane {

enum class Shortcut { Insert, E, Delete, AltUp, AltDown, Down, Up, Enter, Esc, NumPlus, F1, CtrlP, F5 };

struct ListMenuItem {
  MainCommand command;
  std::optional<Shortcut> shortcut;
  bool visible = true;
  bool enabled = true;
};

// A key and the command it sends.
struct Accelerator {
  Shortcut key;
  MainCommand command;
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

class ListMenu {
 public:
  ListMenu();

  const std::vector<ListMenuItem>& items() const { return items_; }
  // The item of `command`; std::out_of_range when the menu has none.
  const ListMenuItem& item(MainCommand command) const;

  // A row is under the pointer: the visible row items take their shortcuts back.
  void EnableRowItems();
  // No row (or the keyboard): the row items are greyed and their twins carry the shortcuts.
  void DisableRowItems();
  // EscapeKeyClosesMain is off.
  void RemoveEscapeShortcut();
  // EscapeKeyClosesMain was switched in the options: Esc closes the window again, or no longer.
  void SetEscapeShortcut(bool on);

  // The shortcuts that act: those of enabled items, hidden or not.
  std::vector<Accelerator> Accelerators() const;

 private:
  ListMenuItem& at(MainCommand command);

  std::vector<ListMenuItem> items_;
};

}  // namespace kelvane
