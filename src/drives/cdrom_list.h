#pragma once
// The entry editor's "CD/DVD device:" list: "None", the host's CD/DVD devices as WMI lists them
// (stored by caption, shown with their letters), "Load ISO file..." and at most one ISO image;
// the user's choices, drops on the list, and the choice stored into an entry and put back.
#include <optional>
#include <string>
#include <vector>

#include "lang/language.h"
#include "platform/cdrom_drives.h"
#include "platform/disk.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "store/vm_entry.h"

namespace kelvane {

// One CD/DVD device as WMI gave it.
struct CDROMInfo {
  char letter = '0';    // 'A'..'Z', or '0' when WMI gave no usable letter
  std::string caption;  // WMI Caption, system code page
  friend bool operator==(const CDROMInfo&, const CDROMInfo&) = default;
};

// The WMI caption of the CD/DVD device with drive letter `letter`; empty when none or WMI fails.
std::string FindCdromCaption(CdromDrives& wmi, char letter);

// What a drop on the list did.
enum class CdromDropOutcome {
  Refused,         // a warning was shown
  Ignored,         // a CD/DVD drive that the list does not show
  DeviceSelected,  // the device's item is selected
  IsoSet,          // the dropped file is the ISO item now
};

// What the list works with when a drop arrives.
struct CdromDropContext {
  CdromDrives& wmi;
  DiskService& disks;
  const FileSystem& files;
  MessageBoxes& boxes;
  const Language& language;
  WindowHandle editor = kNoWindow;
};

class CdromList {
 public:
  // "None" and "Load ISO file..." as translated.
  CdromList(std::wstring none_text, std::wstring load_iso_text);

  // FillCdromList: the devices from WMI, those with a letter listed in ascending order of the
  // letter; "None" selected; an earlier ISO item is gone.
  void Fill(CdromDrives& wmi);

  // Items: 0 "None", 1..device_count() the devices, device_count() + 1 "Load ISO file...", and
  // after it the ISO item when there is one.
  int device_count() const { return static_cast<int>(listed_.size()); }
  int load_iso_index() const { return device_count() + 1; }
  int item_count() const { return load_iso_index() + (iso_path_ ? 2 : 1); }
  int selected() const { return selected_; }
  bool iso_chosen() const { return iso_chosen_; }
  const std::optional<std::wstring>& iso_path() const { return iso_path_; }
  // Every device in WMI's order, and the listed ones in the list's order.
  const std::vector<CDROMInfo>& devices() const { return devices_; }
  const std::vector<CDROMInfo>& listed() const { return listed_; }
  // Item texts: a device reads "<caption>,  [<letter>]"; the ISO item shows its file name.
  std::wstring ItemText(int index, const Locale& locale) const;
  std::vector<std::wstring> ItemTexts(const Locale& locale) const;

  // The user chose item `index`. True when it is "Load ISO file...": the caller shows the ISO
  // dialog and reports IsoPicked or IsoCancelled.
  bool Choose(int index);
  // The ISO dialog's OK: the path replaces an earlier ISO item and is selected.
  void IsoPicked(const std::wstring& path);
  // The ISO dialog was cancelled: the choice before it is selected again.
  void IsoCancelled();

  // Files dropped on the list: the root of a CD/DVD drive selects its device, an existing file
  // becomes the ISO item; anything else is refused with a warning owned by the editor.
  CdromDropOutcome Drop(const std::vector<std::wstring>& items, CdromDropContext& context);

  // CDDVDName and CDDVDType of the current choice.
  void StoreInto(VMentry& entry, const Locale& locale) const;
  // Puts an edited entry's choice back (after Fill): its ISO file, or its device when the list
  // shows it ("None" stays selected otherwise).
  void Restore(const VMentry& entry, const Locale& locale);

 private:
  void SetIso(const std::wstring& path);
  std::string DeviceText(const CDROMInfo& device) const;

  std::wstring none_text_;
  std::wstring load_iso_text_;
  std::vector<CDROMInfo> devices_;
  std::vector<CDROMInfo> listed_;
  std::optional<std::wstring> iso_path_;
  int selected_ = 0;
  int remembered_ = 0;
  bool iso_chosen_ = false;
};

}  // namespace kelvane
