#pragma once
// Every text the entry editor shows, from section AddEdit of the language document (the UEFI
// choice from Additions/Editor), with the designed English texts as defaults.
#include <string>
#include <vector>

#include "lang/language.h"

namespace kelvane {

struct FileDialogTexts {
  std::wstring title;
  std::wstring filter;  // "Name|*.x|All files|*.*"
};

struct EditorTexts {
  std::wstring caption;  // Add or Edit
  std::wstring type, name, mode, vm_name, vm_path, exe_params, first_drive, second_drive,
      cpu_virtualization, hdd, cdrom, memory, audio, firmware, run, priority;  // the row labels
  std::wstring virtualbox_button = L"  VirtualBox";
  std::wstring qemu_button = L"  QEMU";
  std::wstring ok, cancel;
  std::wstring press;  // a button's default action, for a screen reader
  std::wstring browse_vm_hint, browse_hdd_hint;
  FileDialogTexts load_vm, load_hdd, load_iso;
  std::wstring none;      // item 0 of the audio, CD/DVD, drive and VM name lists
  std::wstring load_iso_item;
  std::vector<std::wstring> modes, cpu_virtualization_items, priorities, firmware_items;
  std::vector<std::wstring> run_virtualbox, run_qemu;
  std::vector<std::wstring> audio_items;  // the translated "None", then the fixed card names
};

// `edit`: the caption is Edit's. Without the second drive the first drive's row reads "Drive
// to add and boot:".
EditorTexts LoadEditorTexts(const Language& language, bool edit, bool show_second_drive_option);

// A translated multi-line item list ("a\r\nb\r\nc") as its items.
std::vector<std::wstring> SplitItems(const std::wstring& text);

}  // namespace kelvane
