/*
 * Keeps the CD/DVD list's items and its selection. Fill builds the device rows from two WMI
 * property queries matched by position. Choose, the ISO dialog's results and Drop move the
 * selection, and StoreInto and Restore turn it into an entry's CDDVDName and CDDVDType and back.
 * selected_ is the highlighted item, remembered_ the last real choice to go back to when the ISO
 * dialog is cancelled, and iso_chosen_ tells whether the ISO item is the choice.
 */
#include "drives/cdrom_list.h"

#include <algorithm>

#include "drives/critical_errors_off.h"
#include "lang/messages.h"
#include "text/paths.h"

namespace kelvane {
namespace {

constexpr std::string_view kLetterOpening = ",  [";

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

// "E:" gives 'E'; anything else '0'.
char LetterOf(const std::string& drive) {
  return drive.size() == 2 && drive[1] == ':' && IsDriveLetter(drive[0]) ? drive[0] : '0';
}

}  // namespace

std::string FindCdromCaption(CdromDrives& wmi, char letter) {
  // WMI gives each property in a query of its own; the two lists match by position.
  const std::string drive{letter, ':'};
  const std::vector<std::string> drives = wmi.Values("Drive");
  const auto found = std::find(drives.begin(), drives.end(), drive);
  if (found == drives.end()) return {};
  const auto position = static_cast<std::size_t>(found - drives.begin());
  const std::vector<std::string> captions = wmi.Values("Caption");
  return position < captions.size() ? captions[position] : std::string();
}

CdromList::CdromList(std::wstring none_text, std::wstring load_iso_text)
    : none_text_(std::move(none_text)), load_iso_text_(std::move(load_iso_text)) {}

void CdromList::Fill(CdromDrives& wmi) {
  devices_.clear();
  // A drive that is not "X:" still gets a row, with letter '0', so that captions keep lining up by
  // position. Captions beyond the drive list are dropped.
  for (const std::string& drive : wmi.Values("Drive")) devices_.push_back({LetterOf(drive), {}});
  const std::vector<std::string> captions = wmi.Values("Caption");
  for (std::size_t i = 0; i < devices_.size() && i < captions.size(); ++i) devices_[i].caption = captions[i];

  listed_.clear();
  // Devices without a letter stay in devices_ but are not listed. The stable sort keeps WMI's
  // order among devices that share a letter.
  std::copy_if(devices_.begin(), devices_.end(), std::back_inserter(listed_),
               [](const CDROMInfo& d) { return d.letter != '0'; });
  std::stable_sort(listed_.begin(), listed_.end(),
                   [](const CDROMInfo& a, const CDROMInfo& b) { return a.letter < b.letter; });
  iso_path_.reset();
  selected_ = 0;
  remembered_ = 0;
  iso_chosen_ = false;
}

std::string CdromList::DeviceText(const CDROMInfo& device) const {
  return device.caption + std::string(kLetterOpening) + device.letter + "]";
}

std::wstring CdromList::ItemText(int index, const Locale& locale) const {
  if (index == 0) return none_text_;
  // Item 1 is listed_[0]. With two devices, items 1 and 2 are the devices, 3 is "Load ISO file..."
  // and 4 the ISO file name.
  if (index <= device_count()) return locale.FromCodePage(DeviceText(listed_[static_cast<std::size_t>(index - 1)]));
  if (index == load_iso_index()) return load_iso_text_;
  if (index == load_iso_index() + 1 && iso_path_) return FileNameOf(*iso_path_, kSlashes);
  return {};
}

std::vector<std::wstring> CdromList::ItemTexts(const Locale& locale) const {
  std::vector<std::wstring> texts;
  for (int i = 0; i < item_count(); ++i) texts.push_back(ItemText(i, locale));
  return texts;
}

bool CdromList::Choose(int index) {
  if (index < 0 || index >= item_count()) return false;
  // Load ISO only highlights the item. remembered_ and iso_chosen_ are left as they were, so that
  // IsoCancelled can go back to the earlier choice.
  if (index == load_iso_index()) {
    selected_ = index;
    return true;
  }
  selected_ = index;
  remembered_ = index;
  // Back on the ISO item after a device: the image is the choice again (else the item's file
  // name would be stored as a device's name).
  iso_chosen_ = index > load_iso_index();
  return false;
}

void CdromList::SetIso(const std::wstring& path) {
  iso_path_ = path;  // replaces an earlier ISO item: the list never holds two
  selected_ = load_iso_index() + 1;
  remembered_ = selected_;
  iso_chosen_ = true;
}

void CdromList::IsoPicked(const std::wstring& path) { SetIso(path); }

// The min keeps the index that is put back inside the list.
void CdromList::IsoCancelled() { selected_ = std::min(remembered_, item_count() - 1); }

CdromDropOutcome CdromList::Drop(const std::vector<std::wstring>& items, CdromDropContext& context) {
  if (items.size() != 1) {
    Tell(context.boxes, context.language, Msg::EditorJustOneItem, {}, context.editor);
    return CdromDropOutcome::Refused;
  }
  const std::wstring& path = items[0];
  // Only a bare root such as "E:\" with an upper-case letter counts as a drive. Anything else goes
  // to the file check.
  if (path.size() == 3 && path[0] >= L'A' && path[0] <= L'Z' && path[1] == L':' && path[2] == L'\\') {
    const char letter = static_cast<char>(path[0]);
    DriveType type;
    {
      // Critical-error dialogs are off only around the drive type query, so a drive with no disk
      // in it raises no "no disk in drive" box.
      const CriticalErrorsOff errors_off(context.disks);
      type = context.disks.RootDriveType(letter);
    }
    if (type != DriveType::CdRom) {
      Tell(context.boxes, context.language, Msg::NotACD, {}, context.editor);
      return CdromDropOutcome::Refused;
    }
    // The dropped drive is matched by its full shown text, caption and letter together. A drive
    // the list does not show gives Ignored.
    const std::string text = DeviceText({letter, FindCdromCaption(context.wmi, letter)});
    for (int i = 1; i <= device_count(); ++i) {
      if (DeviceText(listed_[static_cast<std::size_t>(i - 1)]) == text) {
        selected_ = i;
        remembered_ = i;
        iso_chosen_ = false;
        return CdromDropOutcome::DeviceSelected;
      }
    }
    return CdromDropOutcome::Ignored;
  }
  if (context.files.FileExists(path)) {
    SetIso(path);
    return CdromDropOutcome::IsoSet;
  }
  Tell(context.boxes, context.language, Msg::NotACDOrIso, {}, context.editor);
  return CdromDropOutcome::Refused;
}

void CdromList::StoreInto(VMentry& entry, const Locale& locale) const {
  // The ISO path is stored only while iso_chosen_ is set. Otherwise the type is Device, and the
  // name is the bare caption without its letter, or empty for "None" and "Load ISO file...".
  if (iso_chosen_ && iso_path_) {
    entry.CDDVDName = *iso_path_;
    entry.CDDVDType = CdDvdType::File;
    return;
  }
  entry.CDDVDType = CdDvdType::Device;
  entry.CDDVDName = selected_ >= 1 && selected_ <= device_count()
                        ? locale.FromCodePage(listed_[static_cast<std::size_t>(selected_ - 1)].caption)
                        : std::wstring();
}

void CdromList::Restore(const VMentry& entry, const Locale& locale) {
  if (entry.CDDVDName.empty()) return;
  if (entry.CDDVDType == CdDvdType::File) {
    SetIso(entry.CDDVDName);
    return;
  }
  // The stored name is only the caption, so a row matches when its text begins with caption plus
  // ",  [". The letter may differ from the one it had when the entry was stored, and an unlisted
  // device leaves "None" selected.
  const std::wstring prefix = entry.CDDVDName + std::wstring(kLetterOpening.begin(), kLetterOpening.end());
  for (int i = 1; i <= device_count(); ++i) {
    if (locale.FromCodePage(DeviceText(listed_[static_cast<std::size_t>(i - 1)])).starts_with(prefix)) {
      selected_ = i;
      remembered_ = i;
      return;
    }
  }
}

}  // namespace kelvane
