#pragma once
// Identifiers of the main window's controls and commands: buttons, list menu items (with their
// hidden twins and the hidden items that only carry a key) and header menu items, and the
// action each command stands for. One WM_COMMAND handler dispatches them all.
namespace kelvane {

enum MainCommand : unsigned {
  kIdList = 100,
  kIdStart = 101,
  kIdAdd,
  kIdEdit,
  kIdDelete,
  kIdOptions,
  kIdExit,

  // The list menu's visible items.
  kMenuAdd = 200,
  kMenuEdit,
  kMenuDelete,
  kMenuMoveUp,
  kMenuMoveDown,
  // Their hidden twins: they carry the row items' keys while those items are greyed.
  kTwinEdit,
  kTwinDelete,
  kTwinMoveUp,
  kTwinMoveDown,
  // Hidden items that only carry a key.
  kKeySelectNext,      // Down
  kKeySelectPrevious,  // Up
  kKeyStart,           // Enter
  kKeyExit,            // Esc
  kKeyAdd,             // numeric-keypad +
  kKeyHelp,            // F1
  kKeyOptions,         // Ctrl+P
  kMenuRefresh,

  // Header menu: item i stands for the column with tag i.
  kHeaderMenuFirst = 300,
};

// Commands appended to the system menu.
enum SystemCommand : unsigned {
  kSysDesigner = 1025,
  kSysTester = 1026,
  kSysDownload = 1027,
  kSysHelp = 1028,
};

// What a command does: a button, its menu item, the item's twin and its key share one action.
enum class MainAction {
  Start,
  Add,
  Edit,
  Delete,
  Options,
  Exit,
  MoveUp,
  MoveDown,
  SelectNext,
  SelectPrevious,
  Help,
  Refresh,
};

// The action of a button, list menu item or key command. Any other identifier (a header menu
// item included) is a fault of the caller: std::out_of_range, never a guess.
MainAction ActionOf(MainCommand command);

}  // namespace kelvane
