/*
 * Tests how the VM editor fills its first and second drive lists from the fake room of drives and
 * volumes. FillDriveLists reads each drive's model, size and letters, leaves out the system disk,
 * drives it cannot read and, with the USB filter on, non-USB disks, and sorts the items by drive
 * number after a None item. It also selects a stored entry's drives or a drive number dropped on
 * the window, and resets dropped to -1. The context supplies the text-width measure and the owner
 * of warning boxes.
 */
#include "drives/drive_lists.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "fakes/fake_error_texts.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

using fakes::FakeDrive;
using fakes::FakeVolume;

// Two sticks with letters, one without, an internal disk, the system disk and a card reader
// whose device number is above the scanned range.
class DriveListsTest : public DriveRoomTest {
 protected:
  DriveListsTest() {
    room.AddDrive(0, Internal("System", 2'000'398'934'016));
    room.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
    room.AddDrive(5, Stick("Flash"));
    room.AddVolume('F', {DriveType::Removable, 5u});
    room.AddVolume('E', {DriveType::Removable, 5u});
    room.AddDrive(2, Stick("Card", k8GB));
    room.AddVolume('H', {DriveType::Removable, 2u});
    room.AddDrive(3, Stick("Bare"));
    room.AddDrive(1, Internal("Disk", 1'000'000'000'000));
    room.AddVolume('D', {DriveType::Fixed, 1u, ioctl::kBusTypeSata});
    room.AddDrive(20, Stick("Reader", 2'000'000'000));
    room.AddVolume('R', {DriveType::Removable, 20u});
    room.AddVolume('Z', {DriveType::CdRom, 4u});
  }

  // A null entry fills the lists for a new entry; dropped is passed so the call can read and reset
  // it.
  void Fill(DriveListChoice which, const VMentry* entry = nullptr) {
    FillDriveLists(lists, which, entry, dropped, context);
  }

  static std::vector<std::string> Texts(const DriveList& list) {
    std::vector<std::string> texts;
    for (const DriveListItem& item : list.drives) texts.push_back(item.text);
    return texts;
  }

  Settings settings;
  Language language;
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  // Every character of the list font is 7 pixels wide.
  static int TextWidth(const std::string& text) { return 7 * static_cast<int>(text.size()); }
  // The fixed 7-pixel width per character lets letters_width be checked exactly.
  DriveListContext context{host,        settings,           language, user,
                           error_texts, WindowHandle{0x1234}, TextWidth};
  EditorDriveLists lists;
  // -1 means no drive has been dropped.
  int dropped = -1;
};

TEST_F(DriveListsTest, ListsDrivesWithTheirLettersSortedByNumber) {
  Fill(DriveListChoice::Both);
  EXPECT_EQ(lists.first.none_text, L"None");
  // Items go by drive number 2, 3, 5, 20; drive 3 has no volume and shows "[]", and drive 5's
  // letters are sorted although F was added before E. The Reader's 2,000,000,000 bytes divided by
  // 1024^3 give 1.86 GB.
  EXPECT_EQ(Texts(lists.first), (std::vector<std::string>{
                                    "Acme Card, 7.45 GB,  [H]",
                                    "Acme Bare, 14.9 GB,  []",
                                    "Acme Flash, 14.9 GB,  [E, F]",
                                    "Acme Reader, 1.86 GB,  [R]",
                                }));
  EXPECT_EQ(lists.first.drives[2],
            (DriveListItem{"Acme Flash, 14.9 GB,  [E, F]", "Acme Flash", "14.9 GB", "[E, F]"}));
  // The widest letters text "[E, F]" is 6 characters plus two for the gap: 8 × 7 pixels.
  EXPECT_EQ(lists.first.letters_width, 7 * 8);  // "[E, F]  "
  // drive_letters runs parallel to the items and starts with NoDrive for the None item.
  EXPECT_EQ(lists.drive_letters,
            (std::vector<DriveLetters>{{NoDrive, {}},
                                       {DriveNumber(2), {'H'}},
                                       {DriveNumber(3), {}},
                                       {DriveNumber(5), {'E', 'F'}},
                                       {DriveNumber(20), {'R'}}}));
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(DriveListsTest, WithoutTheUsbFilterInternalDisksAreListedButNeverTheSystemDisk) {
  settings.ListOnlyUSBDrives = false;
  Fill(DriveListChoice::Both);
  // Drive 1 (1,000,000,000,000 bytes, 931 GB) now comes first; drive 0 stays out as the system
  // disk.
  EXPECT_EQ(Texts(lists.first), (std::vector<std::string>{
                                    "Disko Disk, 931 GB,  [D]",
                                    "Acme Card, 7.45 GB,  [H]",
                                    "Acme Bare, 14.9 GB,  []",
                                    "Acme Flash, 14.9 GB,  [E, F]",
                                    "Acme Reader, 1.86 GB,  [R]",
                                }));
  // Once the host names drive 2 as the system disk, drive 0 (2,000,398,934,016 bytes, 1.82 TB) is
  // listed and the card leaves.
  host.system_disks = SystemDisks::Of({2});
  Fill(DriveListChoice::Both);
  EXPECT_EQ(Texts(lists.first).front(), "Disko System, 1.82 TB,  [C]");  // drive 0 now
  EXPECT_EQ(Texts(lists.first).size(), 5u);                          // the card is gone
}

// A volume on two disks shows with each (a Start then refuses it); on the system disk it shows
// nowhere.
TEST_F(DriveListsTest, AVolumeOnTwoDisksShowsItsLetterWithEach) {
  room.AddVolume('S', {.device_number = 5u, .extents = std::vector<fakes::FakeExtent>{{5u}, {2u}, {0u}}});
  Fill(DriveListChoice::Both);
  EXPECT_EQ(Texts(lists.first), (std::vector<std::string>{
                                    "Acme Card, 7.45 GB,  [H, S]",
                                    "Acme Bare, 14.9 GB,  []",
                                    "Acme Flash, 14.9 GB,  [E, F, S]",
                                    "Acme Reader, 1.86 GB,  [R]",
                                }));
}

TEST_F(DriveListsTest, LeavesOutDrivesThatCannotBeRead) {
  // Three drives fail in different ways (no length, an open failure, a zero length), and the four
  // volumes below give no usable drive number or do not open; only Flash stays, and nothing is
  // reported.
  room.drive(2).length = std::nullopt;
  room.drive(3).read_open_fails = true;
  room.drive(20).length = 0;
  room.AddVolume('K', {DriveType::Removable, std::nullopt});  // no device number
  room.AddVolume('L', {DriveType::Removable, 300u});          // not a one-byte number
  room.AddVolume('M', {DriveType::Removable, 255u});          // would be "None"
  room.AddVolume('N', {DriveType::Removable, 7u, ioctl::kBusTypeUsb, /*open_fails=*/true});
  Fill(DriveListChoice::Both);
  EXPECT_EQ(Texts(lists.first), (std::vector<std::string>{"Acme Flash, 14.9 GB,  [E, F]"}));
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(DriveListsTest, SecondListMirrorsTheFirstWhileItIsShown) {
  Fill(DriveListChoice::Both);
  // The second list stays empty while the second-drive option is off.
  EXPECT_TRUE(lists.second.drives.empty());
  settings.ShowSecondDriveOption = true;
  Fill(DriveListChoice::Both);
  EXPECT_EQ(lists.second, lists.first);
}

TEST_F(DriveListsTest, ExistingEntrySelectsItsStoredDrives) {
  settings.ShowSecondDriveOption = true;
  VMentry entry;
  struct Case { std::string first, second; int first_item, second_item; };
  // Indexes: 0 None, 1 Card, 2 Bare, 3 Flash, 4 Reader; a stored name is compared with the "model,
  // size" text, without letters.
  const Case cases[] = {
      {"Acme Flash, 14.9 GB", "Acme Card, 7.45 GB", 3, 1},
      {"Acme Gone, 1.00 GB", "", 0, 0},
      {"Acme Flash, 14.9", "Acme Card", 0, 0},  // a stored name is matched as a whole
      {"", "Acme Reader, 1.86 GB", 0, 4},
  };
  for (const Case& c : cases) {
    entry.FirstDriveName = c.first;
    entry.SecondDriveName = c.second;
    Fill(DriveListChoice::Both, &entry);
    EXPECT_EQ(lists.first.selected, c.first_item) << c.first;
    EXPECT_EQ(lists.second.selected, c.second_item) << c.second;
  }
}

TEST_F(DriveListsTest, NewEntrySelectsNoneOrTheDriveDroppedOnTheMainWindow) {
  settings.ShowSecondDriveOption = true;
  Fill(DriveListChoice::Both);
  EXPECT_EQ(lists.first.selected, 0);
  // Drive 2, the card at item 1, dropped on the main window selects its item in the first list of
  // a new entry only.
  dropped = 2;
  Fill(DriveListChoice::Both);
  EXPECT_EQ(lists.first.selected, 1);
  EXPECT_EQ(lists.second.selected, 0);
  EXPECT_EQ(dropped, -1);
}

TEST_F(DriveListsTest, DropOnAListSelectsTheDroppedDrive) {
  settings.ShowSecondDriveOption = true;
  Fill(DriveListChoice::Both);
  lists.first.selected = 2;
  dropped = 20;
  // Second fills only the second list, so the first list's selection stays.
  Fill(DriveListChoice::Second);
  EXPECT_EQ(lists.second.selected, 4);
  EXPECT_EQ(lists.first.selected, 2);  // the other list is left alone
  EXPECT_EQ(dropped, -1);
}

TEST_F(DriveListsTest, ForgottenDropKeepsThePreviousItemWithinTheList) {
  Fill(DriveListChoice::Both);
  struct Case { int dropped; int previous; int selected; };
  // No dropped number here names a listed drive, so each previous selection stands.
  const Case cases[] = {
      {0, 3, 3},    // the system drive is not listed
      {1, 2, 2},    // filtered out by the USB filter
      {9, 1, 1},    // cannot be opened
      {255, 1, 1},  // not a drive number
      {-7, 1, 1},
  };
  for (const Case& c : cases) {
    lists.first.selected = c.previous;
    dropped = c.dropped;
    Fill(DriveListChoice::First);
    EXPECT_EQ(lists.first.selected, c.selected) << c.dropped;
    EXPECT_EQ(dropped, -1);
  }
  lists.first.selected = 4;
  // With drive 20 gone the list has four items, so the kept selection 4 is clamped to 3.
  room.RemoveDrive(20);
  dropped = 9;
  Fill(DriveListChoice::First);
  EXPECT_EQ(lists.first.selected, 3);  // limited to the last item
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(DriveListsTest, DroppedDriveWithoutLengthIsReported) {
  Fill(DriveListChoice::Both);
  lists.first.selected = 2;
  room.drive(5).length = std::nullopt;
  // The length error code goes to the error-text fake, whose text is appended to the warning after
  // "System message:".
  room.drive(5).length_error = 21;
  dropped = 5;
  Fill(DriveListChoice::First);
  ASSERT_EQ(user.boxes().size(), 1u);
  const MessageBoxRequest& box = user.boxes()[0];
  EXPECT_EQ(box.text, L"Can't read from drive !\r\n\r\nSystem message: System error 21.");
  EXPECT_EQ(box.caption, L"Warning");
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_EQ(box.owner, WindowHandle{0x1234});
  EXPECT_EQ(lists.first.selected, 2);
  EXPECT_EQ(room.open_handles(), 0);
}

TEST_F(DriveListsTest, DroppedDriveWithoutModelIsForgottenSilently) {
  Fill(DriveListChoice::Both);
  lists.first.selected = 1;
  // A drive whose model cannot be read is forgotten without a box and without changing the
  // selection.
  room.drive(5).descriptor_fails = true;
  dropped = 5;
  Fill(DriveListChoice::First);
  EXPECT_EQ(lists.first.selected, 1);
  EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
}  // namespace kelvane
