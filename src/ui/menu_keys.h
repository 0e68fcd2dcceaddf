#pragma once
// The list menu's shortcuts as Windows keys: the accelerator table that the main window's
// message loop translates, and the key names shown beside the menu captions.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "ui/model/list_menu.h"

namespace kelvane {

inline void DestroyAcceleratorHandle(HACCEL h) { ::DestroyAcceleratorTable(h); }
using UniqueAccelerators = win32::UniqueHandle<HACCEL, DestroyAcceleratorHandle>;

// One accelerator per shortcut that acts (ListMenu::Accelerators); each sends its command.
// Null when `keys` is empty or the table could not be made.
UniqueAccelerators BuildAcceleratorTable(const std::vector<Accelerator>& keys);

// The key's name as a menu shows it after a tab ("Del", "Alt+Up"); empty for keys whose item
// is never shown.
std::wstring ShortcutText(Shortcut key);

// The key as the keyboard's layout names it, in its language, with its modifiers ("Ctrl+P",
// "Strg+P"), for a screen reader.
std::wstring KeyboardName(Shortcut key);
// Alt+F4, the key that closes a window, named likewise.
std::wstring CloseKeyName();

}  // namespace kelvane
