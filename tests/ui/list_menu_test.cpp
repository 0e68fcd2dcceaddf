#include <gtest/gtest.h>

#include <algorithm>

#include "ui/model/list_menu.h"

namespace kelvane {
namespace {

// The command that a key sends, if any.
std::optional<MainCommand> CommandFor(const ListMenu& menu, Shortcut key) {
  for (const Accelerator& a : menu.Accelerators()) {
    if (a.key == key) return a.command;
  }
  return std::nullopt;
}

TEST(ListMenu, DesignedItemsAndEveryShortcutActs) {
  ListMenu menu;
  const std::pair<Shortcut, MainCommand> keys[] = {
      {Shortcut::Insert, kMmAdd},      {Shortcut::E, kMmEdit},        {Shortcut::Delete, kMmDelete},
      {Shortcut::AltUp, kMmMoveUp},    {Shortcut::AltDown, kMmMoveDown}, {Shortcut::Down, kMmDown},
      {Shortcut::Up, kMmUp},           {Shortcut::Enter, kMmEnter},   {Shortcut::Esc, kMmEsc},
      {Shortcut::NumPlus, kMmNumPlus}, {Shortcut::F1, kMmHelp},       {Shortcut::CtrlP, kMmOptions},
      {Shortcut::F5, kMmRefresh}};
  for (const auto& [key, command] : keys) EXPECT_EQ(CommandFor(menu, key), command);
  EXPECT_EQ(menu.Accelerators().size(), std::size(keys));
  EXPECT_FALSE(menu.item(kMmEditH).visible);
  EXPECT_FALSE(menu.item(kMmEditH).enabled);
  EXPECT_FALSE(menu.item(kMmDown).visible);
  EXPECT_TRUE(menu.item(kMmRefresh).visible);
}

TEST(ListMenu, GreyedRowItemsKeepTheirKeysThroughTheTwinsAndGetThemBack) {
  ListMenu menu;
  menu.DisableRowItems();
  for (MainCommand item : {kMmEdit, kMmDelete, kMmMoveUp, kMmMoveDown}) {
    EXPECT_FALSE(menu.item(item).enabled);
    EXPECT_FALSE(menu.item(item).shortcut);
  }
  EXPECT_EQ(CommandFor(menu, Shortcut::E), kMmEditH);
  EXPECT_EQ(CommandFor(menu, Shortcut::Delete), kMmDeleteH);
  EXPECT_EQ(CommandFor(menu, Shortcut::AltUp), kMmMoveUpH);
  EXPECT_EQ(CommandFor(menu, Shortcut::AltDown), kMmMoveDownH);
  EXPECT_EQ(ActionOf(kMmDeleteH), kMmDelete);
  EXPECT_EQ(ActionOf(kMmAdd), kMmAdd);
  EXPECT_TRUE(menu.item(kMmAdd).enabled);

  menu.DisableRowItems();  // twice changes nothing
  EXPECT_EQ(CommandFor(menu, Shortcut::E), kMmEditH);
  menu.EnableRowItems();
  EXPECT_EQ(CommandFor(menu, Shortcut::E), kMmEdit);
  EXPECT_EQ(CommandFor(menu, Shortcut::AltDown), kMmMoveDown);
  EXPECT_FALSE(menu.item(kMmMoveDownH).enabled);
  EXPECT_FALSE(menu.item(kMmMoveDownH).shortcut);
}

TEST(ListMenu, EscapeShortcutCanBeRemoved) {
  ListMenu menu;
  menu.RemoveEscapeShortcut();
  EXPECT_FALSE(CommandFor(menu, Shortcut::Esc));
  EXPECT_EQ(CommandFor(menu, Shortcut::Enter), kMmEnter);
}

}  // namespace
}  // namespace kelvane
