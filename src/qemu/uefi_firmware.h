#pragma once
// UEFI for QEMU entries: the firmware code the host names (QemuHost::UefiFiles), and for each
// entry its own copy of the variable store, so that the boot entries a guest writes survive
// between starts. The copy is made from the host's template at the entry's first start, lives in
// the data folder's "uefi" folder and is renamed and deleted with its entry.
#include <functional>
#include <optional>
#include <string>

#include "lang/language.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/qemu_host.h"
#include "platform/window_handle.h"

namespace kelvane {

// Below the data folder (the entries file's folder).
inline constexpr wchar_t kUefiVarsFolder[] = L"uefi";

// The file name of an entry's variable store: the entry's name and ".fd". A character that a
// file name cannot hold ("\ / : * ? \" < > |", control characters), "%" (a batch file running
// the failure line would read it as a variable) and "_" itself are written as "_" and four
// hexadecimal digits, and so is the first character of a name that Windows keeps for a device
// (CON, NUL, COM1, ...), so that every name gives its own file inside the folder.
std::wstring UefiVarsFileName(const std::wstring& entry_name);

// The name earlier versions gave the store: "%" and four digits, "_" kept as it is. A store of
// that name is renamed at its entry's next Start or rename, and deleted with its entry.
std::wstring LegacyUefiVarsFileName(const std::wstring& entry_name);

// <data folder>\uefi\<file name>.
std::wstring UefiVarsPath(const std::wstring& data_folder, const std::wstring& entry_name);

// The two files a UEFI start hands to QEMU.
struct UefiFirmware {
  std::wstring code;  // read only
  std::wstring vars;  // the entry's own variable store
};

// Before anything of a UEFI start is prepared: the code file must exist, and the entry's
// variable store is copied from the template when it does not exist yet under either name
// (`before_creating` is told its path first; a store of the earlier name takes today's; when it
// cannot, it serves where it is and the next Start tries again). Nothing, after an error message
// (no owner: the main window is hidden), when a file is missing or the copy fails.
std::optional<UefiFirmware> PrepareUefiFirmware(
    const UefiFirmwareFiles& firmware_files, const std::wstring& data_folder, const std::wstring& entry_name,
    FileSystem& files, MessageBoxes& boxes, const Language& language, const ErrorTexts& error_texts,
    const std::function<void(const std::wstring&)>& before_creating = {});

// An entry was renamed: its variable store, when it has one (under either name), takes the new
// name. A failure is told in a warning owned by `owner`; the entry then starts with a fresh copy
// next time.
void RenameUefiVars(const std::wstring& data_folder, const std::wstring& old_name,
                    const std::wstring& new_name, FileSystem& files, MessageBoxes& boxes,
                    const Language& language, const ErrorTexts& error_texts, WindowHandle owner);

// An entry was deleted: its variable store goes too, under either name (a failure is told as
// CantDeleteFile).
void DeleteUefiVars(const std::wstring& data_folder, const std::wstring& entry_name, FileSystem& files,
                    MessageBoxes& boxes, const Language& language, const ErrorTexts& error_texts,
                    WindowHandle owner);

}  // namespace kelvane
