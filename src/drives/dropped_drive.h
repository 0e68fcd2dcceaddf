#pragma once
// A drive chosen by dropping its root folder (E:\ from the file manager) on the main window or on
// one of the entry editor's drive lists: the checks that turn the dropped item into a physical
// drive number, with one warning for each refused drop.
#include <optional>
#include <string>
#include <vector>

#include "drives/host_drives.h"
#include "lang/language.h"
#include "platform/error_text.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "store/settings.h"

namespace kelvane {

// The window that received the drop; it decides the section and keys of the warnings.
enum class DropReceiver { MainWindow, EditorDriveList };

struct DropCheckContext {
  HostDrives& host;
  const Settings& settings;  // ListOnlyUSBDrives
  const Language& language;
  MessageBoxes& boxes;
  const ErrorTexts& error_texts;
  WindowHandle receiver = kNoWindow;  // owns the warnings, which are centred on it
};

// `items` are the dropped paths in the order the shell gives them. The number of the physical
// drive behind a dropped root folder of a removable or fixed local drive whose volume lies on that
// one disk (not a system disk, a USB drive while ListOnlyUSBDrives is on); otherwise nothing,
// after exactly one warning.
// Critical-error dialogs are off while the drive is looked at, and nothing stays open.
std::optional<int> CheckDroppedDrive(const std::vector<std::wstring>& items, DropReceiver receiver,
                                     DropCheckContext& context);

}  // namespace kelvane
