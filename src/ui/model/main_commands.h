#pragma once
// Identifiers of the main window's controls and commands: buttons, list menu items (with their
// hidden twins that carry shortcuts) and header menu items. One WM_COMMAND handler dispatches
// them all.
namespace kelvane {

enum MainCommand : unsigned {
  kIdList = 100,
  kIdStart = 101,
  kIdAdd,
  kIdEdit,
  kIdDelete,
  kIdOptions,
  kIdExit,

  // List menu pmVMs.
  kMmAdd = 200,
  kMmEdit,
  kMmDelete,
  kMmMoveUp,
  kMmMoveDown,
  kMmEditH,
  kMmDeleteH,
  kMmMoveUpH,
  kMmMoveDownH,
  kMmDown,
  kMmUp,
  kMmEnter,
  kMmEsc,
  kMmNumPlus,
  kMmHelp,
  kMmOptions,
  kMmRefresh,

  // Header menu pmHeaders: item i stands for the column with tag i.
  kMmHeaderFirst = 300,  // mmCrt, mmName, mmVMName, mmDrive, mmSecondDrive
};

// Commands appended to the system menu.
enum SystemCommand : unsigned {
  kSysDesigner = 1025,
  kSysTester = 1026,
  kSysDownload = 1027,
  kSysHelp = 1028,
};

}  // namespace kelvane
