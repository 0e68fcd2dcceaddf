/*
 * Maps each button, list menu item and key command to the action it stands for, through a fixed
 * table searched in order. A button, its menu item, the item's twin and its key share one action,
 * so one handler can act on the action alone. A command listed twice would resolve to its first
 * entry.
 */
#include "ui/model/main_commands.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

struct CommandAction {
  MainCommand command;
  MainAction action;
};

constexpr std::array<CommandAction, 23> kActions{{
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
}};

}  // namespace

MainAction ActionOf(MainCommand command) {
  for (const CommandAction& c : kActions) {
    if (c.command == command) return c.action;
  }
  // The message carries the numeric identifier, since MainCommand converts to unsigned for
  // std::to_string.
  throw std::out_of_range("the main window has no command " + std::to_string(command));
}

}  // namespace kelvane
