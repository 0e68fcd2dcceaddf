#pragma once
#include <functional>
#include <string>
#include <vector>

#include "drives/host_drives.h"
#include "lang/language.h"
#include "platform/disk.h"
#include "platform/error_text.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

// A listed drive and the letters of its volumes, in alphabetical order.
struct DriveLetters {
  DriveNumber number;
  std::vector<char> letters;
  friend bool operator==(const DriveLetters&, const DriveLetters&) = default;
};

// One drive item of an editor drive list, with the three texts its drawing shows in columns.
struct DriveListItem {
  std::string text;     // "Acme Flash, 14.9 GB,  [E, F]"
  std::string model;    // "Acme Flash"
  std::string size;     // "14.9 GB"
  std::string letters;  // "[E, F]"
  friend bool operator==(const DriveListItem&, const DriveListItem&) = default;
};

// The data of one drive list: item 0 is "None", item i > 0 is drives[i - 1].
// The texts are 8-bit (system code page); the drawing side converts them.
struct DriveList {
  std::wstring none_text;
  std::vector<DriveListItem> drives;
  int letters_width = 0;  // pixels of the widest letters text followed by two blanks
  int selected = 0;       // item index
  int ItemCount() const { return static_cast<int>(drives.size()) + 1; }
  friend bool operator==(const DriveList&, const DriveList&) = default;
};

// The entry editor's drive data.
struct EditorDriveLists {
  std::vector<DriveLetters> drive_letters;  // element 0: the sentinel (NoDrive) of "None"
  DriveList first;
  DriveList second;  // filled only while ShowSecondDriveOption is on
};

// Which list to rebuild: both at the editor's first activation, one after a drop on it.
enum class DriveListChoice { First, Second, Both };

// What FillDriveLists works with.
struct DriveListContext {
  HostDrives& host;
  const Settings& settings;
  const Language& language;
  MessageBoxes& boxes;
  const ErrorTexts& error_texts;
  WindowHandle editor = kNoWindow;
  // Width in pixels of a text in the list's font.
  std::function<int(const std::string&)> text_width;
};

// Rebuilds the chosen list(s) from the attached drives and sets their selection.
// `existing_entry` is the entry being edited at the first activation (null for a new entry).
// `dropped_drive_number` (-1: none) is a drive dropped on the rebuilt list, or on the main window
// when it opened the editor for a new entry; it is always -1 afterwards.
void FillDriveLists(EditorDriveLists& lists, DriveListChoice which, const VMentry* existing_entry,
                    int& dropped_drive_number, DriveListContext& context);

}  // namespace kelvane
