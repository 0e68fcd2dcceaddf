/*
 * Checks a list-menu model: which accelerator key sends which command, how greying the row items
 * hands their keys to hidden twin commands and back, how the Escape key is removed and given back,
 * and that each command maps to one action while unknown ids throw std::out_of_range. CommandFor
 * reads the menu's accelerator table the way a key press would, so each test drives ListMenu
 * through its public calls and then inspects its items and accelerators.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ui/model/list_menu.h"

namespace kelvane {
namespace {

// The command that a key sends, if any.
std::optional<MainCommand> CommandFor(const ListMenu& menu, Shortcut key) {
  // Scans the table in order and returns the first match, so a key bound twice would report only
  // its earlier command; the size check in the first test rules out extra bindings.
  for (const Accelerator& a : menu.Accelerators()) {
    if (a.key == key) return a.command;
  }
  return std::nullopt;
}

TEST(ListMenu, DesignedItemsAndEveryShortcutActs) {
  ListMenu menu;
  const std::pair<Shortcut, MainCommand> keys[] = {
      {Shortcut::Insert, kMenuAdd},       {Shortcut::E, kMenuEdit},           {Shortcut::Delete, kMenuDelete},
      {Shortcut::AltUp, kMenuMoveUp},     {Shortcut::AltDown, kMenuMoveDown}, {Shortcut::Down, kKeySelectNext},
      {Shortcut::Up, kKeySelectPrevious}, {Shortcut::Enter, kKeyStart},       {Shortcut::Esc, kKeyExit},
      {Shortcut::NumPlus, kKeyAdd},       {Shortcut::F1, kKeyHelp},           {Shortcut::CtrlP, kKeyOptions},
      {Shortcut::F5, kMenuRefresh}};
  for (const auto& [key, command] : keys) EXPECT_EQ(CommandFor(menu, key), command);
  // Thirteen keys are listed, so equal sizes mean the menu binds no key beyond them.
  EXPECT_EQ(menu.Accelerators().size(), std::size(keys));
  // Twins start hidden and disabled; they take over keys only once the row items are greyed.
  EXPECT_FALSE(menu.item(kTwinEdit).visible);
  EXPECT_FALSE(menu.item(kTwinEdit).enabled);
  EXPECT_FALSE(menu.item(kKeySelectNext).visible);
  EXPECT_TRUE(menu.item(kMenuRefresh).visible);
}

TEST(ListMenu, GreyedRowItemsKeepTheirKeysThroughTheTwinsAndGetThemBack) {
  ListMenu menu;
  menu.DisableRowItems();
  for (MainCommand item : {kMenuEdit, kMenuDelete, kMenuMoveUp, kMenuMoveDown}) {
    EXPECT_FALSE(menu.item(item).enabled);
    // Greyed items lose their shortcut while the keys checked below move to the twins, which map
    // to the same actions as the items they stand in for.
    EXPECT_FALSE(menu.item(item).shortcut);
  }
  EXPECT_EQ(CommandFor(menu, Shortcut::E), kTwinEdit);
  EXPECT_EQ(CommandFor(menu, Shortcut::Delete), kTwinDelete);
  EXPECT_EQ(CommandFor(menu, Shortcut::AltUp), kTwinMoveUp);
  EXPECT_EQ(CommandFor(menu, Shortcut::AltDown), kTwinMoveDown);
  // Add is not a row item, so it stays enabled and keeps its own action.
  EXPECT_EQ(ActionOf(kTwinDelete), MainAction::Delete);
  EXPECT_EQ(ActionOf(kMenuAdd), MainAction::Add);
  EXPECT_TRUE(menu.item(kMenuAdd).enabled);

  menu.DisableRowItems();  // twice changes nothing
  EXPECT_EQ(CommandFor(menu, Shortcut::E), kTwinEdit);
  // Re-enabling hands each key back to its visible item and leaves the twins disabled with no
  // shortcut.
  menu.EnableRowItems();
  EXPECT_EQ(CommandFor(menu, Shortcut::E), kMenuEdit);
  EXPECT_EQ(CommandFor(menu, Shortcut::AltDown), kMenuMoveDown);
  EXPECT_FALSE(menu.item(kTwinMoveDown).enabled);
  EXPECT_FALSE(menu.item(kTwinMoveDown).shortcut);
}

TEST(ListMenu, EscapeShortcutCanBeRemovedAndGivenBack) {
  ListMenu menu;
  // Only Escape goes; Enter keeps its command, and SetEscapeShortcut adds or removes Escape by its
  // argument.
  menu.RemoveEscapeShortcut();
  EXPECT_FALSE(CommandFor(menu, Shortcut::Esc));
  EXPECT_EQ(CommandFor(menu, Shortcut::Enter), kKeyStart);
  menu.SetEscapeShortcut(true);
  EXPECT_EQ(CommandFor(menu, Shortcut::Esc), kKeyExit);
  menu.SetEscapeShortcut(false);
  EXPECT_FALSE(CommandFor(menu, Shortcut::Esc));
}

TEST(ListMenu, AnUnknownCommandFailsInsteadOfActingAsAnotherItem) {
  ListMenu menu;
  // kIdDelete has an action in the table below but is no item of this menu; 0, 199, the id after
  // kMenuRefresh and the first header-menu id are not items either, so item() must throw for each
  // rather than return a neighbour.
  for (unsigned id : {0u, unsigned{kIdDelete}, 199u, unsigned{kMenuRefresh} + 1, unsigned{kHeaderMenuFirst}}) {
    EXPECT_THROW(menu.item(static_cast<MainCommand>(id)), std::out_of_range) << id;
  }
}

TEST(MainCommands, EveryButtonItemTwinAndKeyActsAndNothingElseDoes) {
  const std::pair<MainCommand, MainAction> table[] = {
      {kIdStart, MainAction::Start},
      {kIdAdd, MainAction::Add},
      {kIdEdit, MainAction::Edit},
      {kIdDelete, MainAction::Delete},
      {kIdOptions, MainAction::Options},
      {kIdExit, MainAction::Exit},
      {kMenuAdd, MainAction::Add},
      {kMenuEdit, MainAction::Edit},
      {kMenuDelete, MainAction::Delete},
      {kMenuMoveUp, MainAction::MoveUp},
      {kMenuMoveDown, MainAction::MoveDown},
      {kTwinEdit, MainAction::Edit},
      {kTwinDelete, MainAction::Delete},
      {kTwinMoveUp, MainAction::MoveUp},
      {kTwinMoveDown, MainAction::MoveDown},
      {kKeySelectNext, MainAction::SelectNext},
      {kKeySelectPrevious, MainAction::SelectPrevious},
      {kKeyStart, MainAction::Start},
      {kKeyExit, MainAction::Exit},
      {kKeyAdd, MainAction::Add},
      {kKeyHelp, MainAction::Help},
      {kKeyOptions, MainAction::Options},
      {kMenuRefresh, MainAction::Refresh},
  };
  for (const auto& [command, action] : table) EXPECT_EQ(ActionOf(command), action) << command;
  // Every item of the list menu has an action.
  const ListMenu menu;
  // Ties the two tables together: an item added to the menu without an action fails here.
  for (const ListMenuItem& item : menu.items()) EXPECT_NO_THROW(ActionOf(item.command)) << item.command;
  // kIdList, kSysHelp, the id after kMenuRefresh and the first header-menu id have no action, so
  // ActionOf must throw for each.
  for (unsigned id : {0u, 1u, 2u, unsigned{kIdList}, unsigned{kMenuRefresh} + 1, unsigned{kHeaderMenuFirst},
                      unsigned{kSysHelp}}) {
    EXPECT_THROW(ActionOf(static_cast<MainCommand>(id)), std::out_of_range) << id;
  }
}

}  // namespace
}  // namespace kelvane
