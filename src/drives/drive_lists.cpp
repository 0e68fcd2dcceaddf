/*
 * Builds the entry editor's drive lists. FillDriveLists first turns a dropped drive number into
 * that drive's display name. CollectDrives then gathers drive numbers with their volume letters
 * behind a sentinel element, and BuildList identifies each drive and makes one item for every
 * drive that has a size. The selection then comes from the edited entry's stored names, the
 * dropped drive's name or the previous selection. Item 0 of a list is "None", so item i is
 * drives[i - 1], and critical-error dialogs stay off for the whole fill.
 */
#include "drives/drive_lists.h"

#include <algorithm>
#include <optional>

#include "drives/critical_errors_off.h"
#include "drives/drive_display_name.h"
#include "drives/drive_queries.h"
#include "drives/volume_disks.h"
#include "lang/messages.h"

namespace kelvane {
namespace {

// Appending this to a stored name makes SelectStoredName match only an item whose whole display
// name equals that name, not one whose name merely begins with it.
constexpr std::string_view kLettersSeparator = ",  [";

// The display name of a dropped drive, or nullopt when the drop is forgotten; tells the user
// when the drive cannot be read.
std::optional<std::string> DroppedDriveName(int dropped, DriveListContext& context) {
  // Numbers outside 0..254 are forgotten, since a drive number is one byte and NoDrive means none.
  if (dropped < 0 || dropped >= NoDrive.value()) return std::nullopt;
  HostDrives& host = context.host;
  const DriveNumber number(static_cast<std::uint8_t>(dropped));
  if (host.system_disks.Holds(number)) return std::nullopt;  // the drop checks refuse those
  auto drive = host.disks.OpenPhysicalDrive(number, DiskAccess::Read).device;
  if (!drive) return std::nullopt;
  const DriveIdentity identity =
      GetDriveDisplayName(std::move(drive), host, ModelFilter::NotEmpty());
  if (identity.model.empty()) return std::nullopt;
  auto name = identity.DisplayName();
  // The model was read but there is no size: either the length query failed or the length was not
  // positive. The user sees the length error's text, and the drop is still forgotten.
  if (!name) {
    Tell(context.boxes, context.language, Msg::EditorCantReadDrive,
         {context.error_texts.Text(identity.length_error)}, context.editor);
  }
  return name;
}

// Find-or-append keeps one element per drive. Letters are pushed in scan order (C..Z), so each
// drive's letters end up alphabetical.
DriveLetters& ElementFor(std::vector<DriveLetters>& elements, DriveNumber number) {
  for (DriveLetters& element : elements) {
    if (element.number == number) return element;
  }
  return elements.emplace_back(DriveLetters{number, {}});
}

// The drives to list: those with lettered volumes (C..Z), then those without, sorted by number.
std::vector<DriveLetters> CollectDrives(DriveListContext& context) {
  HostDrives& host = context.host;
  const bool only_usb = context.settings.ListOnlyUSBDrives;
  // Element 0 is the "None" sentinel, which the sort at the end leaves in place.
  std::vector<DriveLetters> elements{DriveLetters{NoDrive, {}}};
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const DriveType type = host.disks.RootDriveType(letter);
    if (type != DriveType::Removable && type != DriveType::Fixed) continue;
    auto volume = host.disks.OpenVolume(letter, DiskAccess::None).device;
    if (!volume) continue;
    if (only_usb && !IsUsbDrive(*volume)) continue;
    // A volume that spans disks shows its letter with each of them (the Start refuses it).
    for (const std::uint32_t disk : GetVolumeDisks(*volume).disks) {
      // Drive numbers are one byte and 255 means "none": a larger disk number cannot be listed
      // without turning into another drive's number.
      if (disk >= NoDrive.value() || host.system_disks.Holds(disk)) continue;
      ElementFor(elements, DriveNumber(static_cast<std::uint8_t>(disk))).letters.push_back(letter);
    }
  }
  // The second pass adds drives without a lettered volume. Drives already listed are skipped, and
  // an open with no access only tests that the drive exists.
  for (int n = 0; n < kScannedDriveCount; ++n) {
    const DriveNumber number(static_cast<std::uint8_t>(n));
    if (host.system_disks.Holds(number)) continue;
    const bool known = std::any_of(elements.begin(), elements.end(),
                                   [&](const DriveLetters& e) { return e.number == number; });
    if (known) continue;
    const auto drive = host.disks.OpenPhysicalDrive(number, DiskAccess::None).device;
    if (!drive) continue;
    if (!only_usb || IsUsbDrive(*drive)) elements.push_back(DriveLetters{number, {}});
  }
  // Sorting from element 1 keeps the sentinel first and puts every listed drive, lettered or not,
  // in drive number order.
  std::sort(elements.begin() + 1, elements.end(),
            [](const DriveLetters& a, const DriveLetters& b) { return a.number < b.number; });
  return elements;
}

// {'E', 'F'} gives "E, F", and no letters give an empty text.
std::string JoinLetters(const std::vector<char>& letters) {
  std::string joined;
  for (char letter : letters) {
    if (!joined.empty()) joined += ", ";
    joined += letter;
  }
  return joined;
}

DriveList BuildList(const std::vector<DriveLetters>& elements, DriveListContext& context) {
  HostDrives& host = context.host;
  DriveList list;
  list.none_text = context.language.GetLangText(LangSection::AddEdit, {"Comboboxes", "NoneText"},
                                                "None");
  // Starts at 1 to skip the sentinel. A drive without a size gets no item, so item positions need
  // not match the positions in drive_letters.
  for (std::size_t i = 1; i < elements.size(); ++i) {
    auto drive = host.disks.OpenPhysicalDrive(elements[i].number, DiskAccess::Read).device;
    if (!drive) continue;
    DriveIdentity identity = GetDriveDisplayName(std::move(drive), host);
    if (!identity.size) continue;
    const std::string joined = JoinLetters(elements[i].letters);
    DriveListItem item;
    // "Acme Flash, 14.9 GB" + ",  [" + "E, F" + "]"; a drive without letters ends in ",  []".
    item.text = *identity.DisplayName() + std::string(kLettersSeparator) + joined + "]";
    item.model = std::move(identity.model);
    item.size = std::move(*identity.size);
    item.letters = "[" + joined + "]";
    if (context.text_width) {
      // Measures "[E, F]  " so the drawing can give the widest letters column plus two blanks.
      // This is skipped when no measuring function is set.
      list.letters_width = std::max(list.letters_width, context.text_width(item.letters + "  "));
    }
    list.drives.push_back(std::move(item));
  }
  return list;
}

// The first drive item whose text begins with `prefix`, or nullopt.
std::optional<int> FindItem(const DriveList& list, const std::string& prefix) {
  for (std::size_t i = 0; i < list.drives.size(); ++i) {
    // The +1 skips item 0, "None".
    if (list.drives[i].text.starts_with(prefix)) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

int SelectStoredName(const DriveList& list, const std::string& name) {
  // An empty stored name selects "None".
  if (name.empty()) return 0;
  return FindItem(list, name + std::string(kLettersSeparator)).value_or(0);
}

int SelectAfterDrop(const DriveList& list, const std::optional<std::string>& dropped,
                    int previous) {
  if (dropped) {
    if (auto found = FindItem(list, *dropped)) return *found;
  }
  // Without a match, the previous selection is kept but clamped to the new items: a previous 3
  // with two drives (ItemCount 3) becomes 2.
  return std::clamp(previous, 0, list.ItemCount() - 1);
}

}  // namespace

void FillDriveLists(EditorDriveLists& lists, DriveListChoice which, const VMentry* existing_entry,
                    int& dropped_drive_number, DriveListContext& context) {
  // Kept for the whole fill, so the drop lookup and both scans run with critical-error dialogs
  // off.
  const CriticalErrorsOff errors_off(context.host.disks);
  const std::optional<std::string> dropped =
      dropped_drive_number == -1 ? std::nullopt
                                 : DroppedDriveName(dropped_drive_number, context);
  // Reset even when the drop was forgotten, so a drop is used at most once.
  dropped_drive_number = -1;

  lists.drive_letters = CollectDrives(context);
  DriveList built = BuildList(lists.drive_letters, context);
  const bool second_shown = context.settings.ShowSecondDriveOption;

  switch (which) {
    case DriveListChoice::First:
    case DriveListChoice::Second: {
      DriveList& list = which == DriveListChoice::First ? lists.first : lists.second;
      const int previous = list.selected;
      list = std::move(built);
      list.selected = SelectAfterDrop(list, dropped, previous);
      break;
    }
    case DriveListChoice::Both: {
      // Copied, not moved, because `built` is moved into the second list afterwards.
      lists.first = built;
      if (existing_entry) {
        lists.first.selected = SelectStoredName(lists.first, existing_entry->FirstDriveName);
      } else if (dropped) {
        lists.first.selected = FindItem(lists.first, *dropped).value_or(0);
      }
      if (second_shown) {
        lists.second = std::move(built);
        // A dropped drive never selects in the second list at this activation.
        lists.second.selected =
            existing_entry ? SelectStoredName(lists.second, existing_entry->SecondDriveName) : 0;
      }
      break;
    }
  }
}

}  // namespace kelvane
