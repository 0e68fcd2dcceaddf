/*
 * Builds the entry editor's texts from the language document, each looked up by section and key
 * path with the designed English as the default. Most texts come from section AddEdit through
 * Text; the firmware label and its items and the screen-reader word come from Additions. Each
 * multi-line list text is cut into items by SplitItems, so a translation's line count sets how
 * many items its list has.
 */
#include "ui/model/editor_texts.h"

#include "store/vm_entry.h"

namespace kelvane {
namespace {

// Every AddEdit lookup goes through here; `english` is what a language without the key gives.
std::wstring Text(const Language& language, std::initializer_list<std::string_view> path,
                  std::string_view english) {
  return language.GetLangText(LangSection::AddEdit, path, english);
}

}  // namespace

// Cuts at each "\r\n"; the last piece runs to the end, because substr with npos as its end takes
// the rest. "a\r\nb" gives "a" and "b"; an empty text gives one empty item, and a trailing "\r\n"
// gives a trailing empty item.
std::vector<std::wstring> SplitItems(const std::wstring& text) {
  std::vector<std::wstring> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L"\r\n", start);
    items.push_back(text.substr(start, end - start));
    if (end == std::wstring::npos) break;
    start = end + 2;
  }
  return items;
}

EditorTexts LoadEditorTexts(const Language& language, bool edit, bool show_second_drive_option) {
  const Language& l = language;
  EditorTexts t;
  // The caption follows `edit`; the constructor passes whether an entry index was given.
  t.caption = edit ? Text(l, {"Caption", "Edit"}, "Edit") : Text(l, {"Caption", "Add"}, "Add");
  t.type = Text(l, {"Labels", "Type"}, "Type:");
  t.name = Text(l, {"Labels", "Name"}, "Name:");
  t.mode = Text(l, {"Labels", "Mode"}, "Mode to load the VM:");
  t.vm_name = Text(l, {"Labels", "VMName"}, "VM name:");
  t.vm_path = Text(l, {"Labels", "VMPath"}, "VM path:");
  t.exe_params = Text(l, {"Labels", "ExeParams"}, "Exe parameters:");
  // The label matches the drive rows shown, since the second drive's row appears only with the
  // option.
  t.first_drive = show_second_drive_option ? Text(l, {"Labels", "FirstDrive"}, "First drive to add and boot:")
                                           : Text(l, {"Labels", "Drive"}, "Drive to add and boot:");
  t.second_drive = Text(l, {"Labels", "SecondDrive"}, "Second drive to add (optional):");
  t.cpu_virtualization = Text(l, {"Labels", "EnableCPUVirtualization"}, "Enable VT-x/AMD-V:");
  t.hdd = Text(l, {"Labels", "HDD"}, "Internal HDD:");
  t.cdrom = Text(l, {"Labels", "CDROM"}, "CD/DVD device:");
  t.memory = Text(l, {"Labels", "Memory"}, "Memory (MB):");
  t.audio = Text(l, {"Labels", "Audio"}, "Audio:");
  t.firmware = l.GetLangText(LangSection::Additions, {"Editor", "Firmware"}, "Firmware:");
  t.run = Text(l, {"Labels", "Run"}, "Run:");
  t.priority = Text(l, {"Labels", "Priority"}, "CPU priority:");
  t.ok = Text(l, {"Buttons", "OK"}, "OK");
  t.cancel = Text(l, {"Buttons", "Cancel"}, "Cancel");
  t.press = l.GetLangText(LangSection::Additions, {"Accessibility", "Press"}, "Press");
  t.browse_vm_hint = Text(l, {"Hints", "BrowseForVM"}, "click to browse for VM");
  t.browse_hdd_hint = Text(l, {"Hints", "BrowseForHdd"}, "click to browse for HDD image file");
  t.load_vm = {Text(l, {"Dialogs", "LoadVM", "Title"}, "Load"),
               Text(l, {"Dialogs", "LoadVM", "Filter"}, "VirtualBox VM (*.vbox)|*.vbox|All files (*.*)|*.*")};
  t.load_hdd = {Text(l, {"Dialogs", "LoadHDDImage", "Title"}, "Load"),
                Text(l, {"Dialogs", "LoadHDDImage", "Filter"},
                     "QEMU disk images|*.img;*.qcow;*.qcow2;*.qed;*.qcow;*.cow;*.vdi;*.vmdk;*.vpc|All files|*.*")};
  t.load_iso = {Text(l, {"Dialogs", "LoadISO", "Title"}, "Load"),
                Text(l, {"Dialogs", "LoadISO", "Filter"}, "ISO files|*.iso|All files|*.*")};
  t.none = Text(l, {"Comboboxes", "NoneText"}, "None");
  t.load_iso_item = Text(l, {"Comboboxes", "LoadISO"}, "Load ISO file...");
  t.modes = SplitItems(Text(l, {"Comboboxes", "Mode"}, "VM name\r\nVM path\r\nExe parameters"));
  t.cpu_virtualization_items =
      SplitItems(Text(l, {"Comboboxes", "EnableCPUVirtualization"}, "Unchanged\r\nOn\r\nOff\r\nSwitch"));
  t.priorities = SplitItems(Text(l, {"Comboboxes", "Priority"}, "BelowNormal\r\nNormal\r\nAboveNormal\r\nHigh"));
  t.run_virtualbox = SplitItems(
      Text(l, {"Comboboxes", "WindowSize", "VirtualBox"}, "Normal\r\nMinimized\r\nMaximized\r\nFullscreen"));
  t.run_qemu =
      SplitItems(Text(l, {"Comboboxes", "WindowSize", "QEMU"}, "Normal\r\nMinimized\r\nMaximized\r\nHidden"));
  t.firmware_items = SplitItems(l.GetLangText(LangSection::Additions, {"Editor", "FirmwareItems"}, "BIOS\r\nUEFI"));
  // The audio list starts with the translated none, so kAudioWords' item 0 is skipped and its
  // other words follow in order.
  t.audio_items.push_back(t.none);
  for (std::size_t i = 1; i < kAudioWords.size(); ++i) t.audio_items.emplace_back(kAudioWords[i]);
  return t;
}

}  // namespace kelvane
