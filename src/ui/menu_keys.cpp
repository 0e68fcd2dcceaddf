/*
 * Keeps one row per Shortcut with its virtual key, modifiers and fixed menu text, and builds
 * everything else from that row. BuildAcceleratorTable turns ListMenu's acting accelerators into
 * ACCEL entries that the main loop translates. ShortcutText returns the fixed text, while
 * KeyboardName asks the current keyboard layout through GetKeyNameTextW, so that name follows the
 * layout's language. Find is shared by all of them and throws std::out_of_range for a shortcut
 * that has no row.
 */
#include "ui/menu_keys.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

struct KeyOf {
  Shortcut shortcut;
  BYTE modifiers;  // FCONTROL, FALT; a virtual-key entry must match them exactly (no Shift)
  WORD key;
  const wchar_t* text;
};

// Find searches the rows, so they need not follow the enum's order. An empty text marks a key
// whose menu item is never shown.
constexpr std::array<KeyOf, 13> kKeys{{
    {Shortcut::Insert, 0, VK_INSERT, L"Ins"},
    {Shortcut::E, 0, 'E', L"E"},
    {Shortcut::Delete, 0, VK_DELETE, L"Del"},
    {Shortcut::AltUp, FALT, VK_UP, L"Alt+Up"},
    {Shortcut::AltDown, FALT, VK_DOWN, L"Alt+Down"},
    {Shortcut::Down, 0, VK_DOWN, L""},
    {Shortcut::Up, 0, VK_UP, L""},
    {Shortcut::Enter, 0, VK_RETURN, L""},
    {Shortcut::Esc, 0, VK_ESCAPE, L""},
    {Shortcut::NumPlus, 0, VK_ADD, L""},
    {Shortcut::F1, 0, VK_F1, L""},
    {Shortcut::CtrlP, FCONTROL, 'P', L""},
    {Shortcut::F5, 0, VK_F5, L"F5"},
}};

// Counts rows only: adding an enumerator after F5 without a row, or dropping a row, stops the
// build.
static_assert(kKeys.size() == static_cast<std::size_t>(Shortcut::F5) + 1, "one row per shortcut");

// A linear search over the table's 13 rows.
const KeyOf& Find(Shortcut shortcut) {
  for (const KeyOf& k : kKeys) {
    if (k.shortcut == shortcut) return k;
  }
  throw std::out_of_range("no key for shortcut " + std::to_string(static_cast<int>(shortcut)));
}

}  // namespace

// Each entry is FVIRTKEY plus the row's modifiers, so the key is matched as a virtual-key code.
// For example, AltUp becomes {FVIRTKEY|FALT, VK_UP, command}.
UniqueAccelerators BuildAcceleratorTable(const std::vector<Accelerator>& keys) {
  std::vector<ACCEL> table;
  for (const Accelerator& a : keys) {
    const KeyOf& k = Find(a.key);
    table.push_back({static_cast<BYTE>(FVIRTKEY | k.modifiers), k.key, static_cast<WORD>(a.command)});
  }
  // With no acting keys, no table is created and the result is null.
  if (table.empty()) return {};
  return UniqueAccelerators(::CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

std::wstring ShortcutText(Shortcut key) { return Find(key).text; }

namespace {

std::wstring KeyNameOf(UINT vk) {
  // GetKeyNameTextW takes the scan code in bits 16–23 of a key message's lParam. Bit 24 is the
  // extended-key flag that separates the block keys from the keypad's.
  LONG code = static_cast<LONG>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  // The block's Insert, Delete and arrows, not the numeric keypad's.
  if (vk == VK_INSERT || vk == VK_DELETE || vk == VK_UP || vk == VK_DOWN) code |= 1 << 24;
  wchar_t name[64] = {};
  const int length = ::GetKeyNameTextW(code, name, 64);
  // A key the layout cannot name gives an empty string rather than a partial one.
  return length > 0 ? std::wstring(name, static_cast<std::size_t>(length)) : std::wstring();
}

// Control comes before Alt. On a German layout, Ctrl+P reads "Strg+P".
std::wstring WithModifiers(BYTE modifiers, UINT vk) {
  std::wstring text;
  if (modifiers & FCONTROL) text += KeyNameOf(VK_CONTROL) + L"+";
  if (modifiers & FALT) text += KeyNameOf(VK_MENU) + L"+";
  return text + KeyNameOf(vk);
}

}  // namespace

std::wstring KeyboardName(Shortcut key) {
  const KeyOf& k = Find(key);
  return WithModifiers(k.modifiers, k.key);
}

// Alt+F4 has no row in the table, so its key and modifier are given here directly.
std::wstring CloseKeyName() { return WithModifiers(FALT, VK_F4); }

}  // namespace kelvane
