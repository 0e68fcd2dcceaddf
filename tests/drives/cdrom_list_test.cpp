/*
 * Tests the CD/DVD choice list of the VM editor against the fake WMI, volumes, files, locale and
 * user of this fixture and DriveRoomTest. Fill reads WMI's Drive and Caption queries and lists
 * each device with a plain letter between a None item and a Load ISO item. Choose, IsoPicked and
 * IsoCancelled move the selection through the ISO dialog, and Drop handles items dragged onto the
 * list. Restore and StoreInto carry the choice from and to a VMentry. After a Fill the indexes are
 * 0 None, 1 D, 2 E and 3 Load ISO, with 4 the image once one is picked.
 */
#include "drives/cdrom_list.h"

#include <cwchar>

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "fakes/fake_cdrom_drives.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

using Texts = std::vector<std::wstring>;

// Owner window passed in the drop context; each warning box a refused drop raises must name it as
// its owner.
constexpr WindowHandle kEditor = 0x77;

// Two DVD writers (E and D in WMI's order), a device WMI reports without a letter, a USB stick
// and an ISO image on disk.
class CdromListTest : public DriveRoomTest {
 protected:
  CdromListTest() {
    wmi.Add("E:", "Acme DVD Writer ATA Device");
    wmi.Add("", "Ghost Drive");
    wmi.Add("D:", "Optico BD-RE");
    room.AddVolume('D', {DriveType::CdRom, 1u});
    room.AddVolume('E', {DriveType::CdRom, 2u});
    room.AddVolume('F', {DriveType::Removable, 3u});
    files.AddFile(L"C:\\iso\\boot.iso", {1, 2, 3});
    files.AddFile(L"C:\\iso\\other.img", {4});
    files.AddDirectory(L"C:\\iso\\folder");
  }

  CdromDropOutcome Drop(const Texts& items) { return list.Drop(items, context); }

  // The entry starts with a name that no case expects, so each assertion sees what StoreInto
  // wrote, including an empty name while None is selected.
  VMentry Stored() const {
    VMentry entry;
    entry.CDDVDName = L"before";
    list.StoreInto(entry, locale);
    return entry;
  }

  fakes::FakeCdromDrives wmi;
  fakes::FakeFileSystem files;
  fakes::FakeLocale locale;
  fakes::ScriptedUser user;
  Language language;
  // Declared after the fakes it is built from, so they are constructed first; room comes from the
  // base fixture.
  CdromDropContext context{wmi, room, files, user, language, kEditor};
  // The two fixed items: index 0, and the item right after the last device.
  CdromList list{L"None", L"Load ISO file..."};
};

TEST_F(CdromListTest, DevicesWithALetterAreListedByLetter) {
  list.Fill(wmi);
  // Ghost Drive has no letter and gets no item; the writers appear by letter, D before E, although
  // WMI reported E first.
  EXPECT_EQ(list.ItemTexts(locale), (Texts{L"None", L"Optico BD-RE,  [D]", L"Acme DVD Writer ATA Device,  [E]",
                                          L"Load ISO file..."}));
  EXPECT_EQ(list.devices().size(), 3u);
  // The letterless device stays in devices(), with '0' in place of a letter.
  EXPECT_EQ(list.devices()[1], (CDROMInfo{'0', "Ghost Drive"}));
  EXPECT_EQ(list.selected(), 0);
  EXPECT_EQ(wmi.queries, (std::vector<std::string>{"Drive", "Caption"}));
}

TEST_F(CdromListTest, LettersAndCaptionsMatchByPositionAndOnlyPlainLettersCount) {
  // Only "G:" and "K:" are an upper-case letter and a colon; K sits at position 4, where the
  // shortened caption list has nothing, so its item shows an empty caption.
  wmi.values["Drive"] = {"G:", "h:", "I", "J:\\", "K:"};
  wmi.values["Caption"] = {"Gee", "Aitch", "Eye", "Jay"};  // the caption query stopped early
  list.Fill(wmi);
  EXPECT_EQ(list.ItemTexts(locale), (Texts{L"None", L"Gee,  [G]", L",  [K]", L"Load ISO file..."}));

  wmi.values.clear();  // COM or WMI unavailable
  list.Fill(wmi);
  EXPECT_EQ(list.ItemTexts(locale), (Texts{L"None", L"Load ISO file..."}));
}

TEST_F(CdromListTest, FindCdromCaption) {
  EXPECT_EQ(FindCdromCaption(wmi, 'D'), "Optico BD-RE");
  EXPECT_EQ(FindCdromCaption(wmi, 'E'), "Acme DVD Writer ATA Device");
  EXPECT_EQ(FindCdromCaption(wmi, 'F'), "");
  // With one caption left, D (position 2 in WMI's order) has no caption to pair with.
  wmi.values["Caption"].resize(1);
  EXPECT_EQ(FindCdromCaption(wmi, 'D'), "");
}

TEST_F(CdromListTest, AnIsoPickedReplacesTheEarlierOneAndCancelReturnsToThePreviousChoice) {
  list.Fill(wmi);
  // Choosing a device returns false; only the Load ISO item asks the caller to open the file
  // dialog.
  EXPECT_FALSE(list.Choose(1));
  EXPECT_TRUE(list.Choose(3)) << "Load ISO file... opens the dialog";
  // Cancel puts the selection back on item 1, chosen before the dialog.
  list.IsoCancelled();
  EXPECT_EQ(list.selected(), 1);

  EXPECT_TRUE(list.Choose(3));
  list.IsoPicked(L"C:\\iso\\boot.iso");
  EXPECT_TRUE(list.Choose(3));
  list.IsoPicked(L"C:\\iso\\other.img");
  // other.img replaced boot.iso at index 4 instead of adding a sixth item.
  EXPECT_EQ(list.ItemTexts(locale).back(), L"other.img");
  EXPECT_EQ(list.item_count(), 5) << "never two ISO items";
  EXPECT_EQ(list.selected(), 4);
  EXPECT_TRUE(list.iso_chosen());

  EXPECT_TRUE(list.Choose(3));
  list.IsoCancelled();
  EXPECT_EQ(list.selected(), 4) << "back on the image";
  EXPECT_EQ(Stored().CDDVDName, L"C:\\iso\\other.img");
}

TEST_F(CdromListTest, ChoosingTheIsoItemAgainAfterADeviceStoresTheImage) {
  list.Fill(wmi);
  list.Choose(3);
  list.IsoPicked(L"C:\\iso\\boot.iso");
  // boot.iso stays as item 4 while the device is chosen, so choosing it again stores its path with
  // type File.
  list.Choose(2);
  EXPECT_EQ(Stored().CDDVDName, L"Acme DVD Writer ATA Device");
  list.Choose(4);
  EXPECT_EQ(Stored().CDDVDName, L"C:\\iso\\boot.iso");
  EXPECT_EQ(Stored().CDDVDType, CdDvdType::File);
}

TEST_F(CdromListTest, Drops) {
  struct Case {
    const char* what;
    Texts items;
    CdromDropOutcome outcome;
    const wchar_t* warning;  // null: none
    int selected;
  };
  const Case cases[] = {
      {"the root of a listed DVD drive", {L"E:\\"}, CdromDropOutcome::DeviceSelected, nullptr, 2},
      {"an image file", {L"C:\\iso\\boot.iso"}, CdromDropOutcome::IsoSet, nullptr, 4},
      {"any existing file", {L"C:\\iso\\other.img"}, CdromDropOutcome::IsoSet, nullptr, 4},
      {"two items", {L"D:\\", L"E:\\"}, CdromDropOutcome::Refused, L"Just one item at a time !", 1},
      {"the root of a USB stick", {L"F:\\"}, CdromDropOutcome::Refused, L"This is not a CD/DVD device !", 1},
      {"the root of no drive", {L"Q:\\"}, CdromDropOutcome::Refused, L"This is not a CD/DVD device !", 1},
      {"a folder", {L"C:\\iso\\folder"}, CdromDropOutcome::Refused, L"Not a CD/DVD device or ISO file !", 1},
      {"a missing file", {L"C:\\iso\\gone.iso"}, CdromDropOutcome::Refused, L"Not a CD/DVD device or ISO file !", 1},
      {"a root in lower case", {L"e:\\"}, CdromDropOutcome::Refused, L"Not a CD/DVD device or ISO file !", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Fill(wmi);
    list.Choose(1);
    // Boxes are counted per case because the scripted user keeps every box from earlier
    // iterations.
    const std::size_t boxes = user.boxes().size();
    EXPECT_EQ(Drop(c.items), c.outcome);
    EXPECT_EQ(list.selected(), c.selected);
    if (c.warning) {
      ASSERT_EQ(user.boxes().size(), boxes + 1);
      EXPECT_EQ(user.boxes().back(), (MessageBoxRequest{c.warning, L"Warning", MessageButtons::Ok,
                                                        MessageIcon::Warning, 1, kEditor}));
    } else {
      EXPECT_EQ(user.boxes().size(), boxes);
    }
  }
  // An even count means each error-mode change made while a drop was checked was paired with a
  // change back.
  EXPECT_EQ(room.error_mode_changes() % 2, 0);
}

TEST_F(CdromListTest, ADroppedDvdDriveReplacesAnIsoChoiceAndAnUnlistedOneChangesNothing) {
  list.Fill(wmi);
  Drop({L"C:\\iso\\boot.iso"});
  EXPECT_EQ(Drop({L"D:\\"}), CdromDropOutcome::DeviceSelected);
  EXPECT_FALSE(list.iso_chosen());
  EXPECT_EQ(Stored().CDDVDName, L"Optico BD-RE");
  EXPECT_EQ(Stored().CDDVDType, CdDvdType::Device);

  // G is a CD-ROM volume, but WMI has no device with letter G, so the drop is ignored and D stays
  // selected.
  room.AddVolume('G', {DriveType::CdRom, 5u});  // a drive WMI does not list
  EXPECT_EQ(Drop({L"G:\\"}), CdromDropOutcome::Ignored);
  EXPECT_EQ(list.selected(), 1);
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
}

TEST_F(CdromListTest, StoringAndPuttingBack) {
  list.Fill(wmi);
  // With None selected, StoreInto writes an empty name and type Device.
  EXPECT_EQ(Stored().CDDVDName, L"");
  EXPECT_EQ(Stored().CDDVDType, CdDvdType::Device);

  struct Case {
    const wchar_t* name;
    CdDvdType type;
    int selected;
    const wchar_t* stored;  // the name the next OK stores
  };
  const Case cases[] = {
      {L"Optico BD-RE", CdDvdType::Device, 1, L"Optico BD-RE"},
      {L"Acme DVD Writer ATA Device", CdDvdType::Device, 2, L"Acme DVD Writer ATA Device"},
      {L"Acme DVD", CdDvdType::Device, 0, L""},  // only the whole caption names it
      {L"Unplugged Drive", CdDvdType::Device, 0, L""},
      {L"C:\\iso\\boot.iso", CdDvdType::File, 4, L"C:\\iso\\boot.iso"},
      {L"D:\\gone\\missing.iso", CdDvdType::File, 4, L"D:\\gone\\missing.iso"},
      {L"", CdDvdType::File, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
    VMentry entry;
    entry.CDDVDName = c.name;
    entry.CDDVDType = c.type;
    list.Fill(wmi);
    // Restore selects a device only by its whole caption and an image by any non-empty File path,
    // even one missing on disk; an empty name falls back to None.
    list.Restore(entry, locale);
    EXPECT_EQ(list.selected(), c.selected);
    EXPECT_EQ(Stored().CDDVDName, c.stored);
  }
}

}  // namespace
}  // namespace kelvane
