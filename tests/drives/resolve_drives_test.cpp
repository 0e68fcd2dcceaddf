/*
 * Tests ResolveEntryDrives, which looks up an entry's first drive and, when the second-drive
 * option is on and a second name is stored, its second drive by name. For each missing drive it
 * asks a Yes/No warning whose wording follows the settings; a Yes keeps NoDrive for that drive. It
 * returns nullopt when the user declines or when the system disks are unknown, and in the unknown
 * case it shows an error instead. The fixture attaches sticks matching both stored names.
 */
#include "drives/resolve_drives.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

class ResolveDrivesTest : public DriveRoomTest {
 protected:
  ResolveDrivesTest() {
    room.AddDrive(1, Stick("Flash"));
    room.AddDrive(2, Stick("Card", k8GB));
    entry.FirstDriveName = "Acme Flash, 14.9 GB";
    entry.SecondDriveName = "Acme Card, 7.45 GB";
  }

  // Uses the fixture's ScriptedUser; tests that need an answer script it first or build their own.
  std::optional<EntryDrives> Resolve() {
    return ResolveEntryDrives(host, entry, settings, user, language, locale, error_texts);
  }

  VMentry entry;
  Settings settings;
  fakes::ScriptedUser user;
  Language language;
  fakes::FakeLocale locale;
  fakes::FakeErrorTexts error_texts;
};

TEST_F(ResolveDrivesTest, FindsBothDrivesWithoutAsking) {
  settings.ShowSecondDriveOption = true;
  const auto drives = Resolve();
  ASSERT_TRUE(drives);
  EXPECT_EQ(drives->first, DriveNumber(1));
  EXPECT_EQ(drives->second, DriveNumber(2));
  // Both names match, so no box is shown.
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(ResolveDrivesTest, SecondDriveIsIgnoredWhileTheOptionIsOffOrTheNameEmpty) {
  settings.ShowSecondDriveOption = false;
  EXPECT_EQ(Resolve()->second, NoDrive);
  settings.ShowSecondDriveOption = true;
  entry.SecondDriveName.clear();
  EXPECT_EQ(Resolve()->second, NoDrive);
  EXPECT_TRUE(user.boxes().empty());
  // The first name matches drive 1, so drive 2 receiving no control code shows that the scan
  // stopped there and that no search for the second name ran.
  EXPECT_TRUE(room.ControlCodes("\\\\.\\PHYSICALDRIVE2").empty());  // no second lookup
}

TEST_F(ResolveDrivesTest, AsksTheQuestionTheSettingsChoose) {
  struct Case { bool second_option; bool only_usb; const wchar_t* text; };
  // The second-drive option decides "first drive" versus "drive", and the USB filter decides
  // whether "or is not a USB drive" is added.
  const Case cases[] = {
      {true, true,
       L"The first drive (Acme Gone, 1.00 GB) doesn't seem to exist on this system, it isn't "
       L"accessible or is not a USB drive !\r\n\r\nAre you sure you want to continue...?"},
      {true, false,
       L"The first drive (Acme Gone, 1.00 GB) doesn't seem to exist on this system or it isn't "
       L"accessible !\r\n\r\nAre you sure you want to continue...?"},
      {false, true,
       L"The drive (Acme Gone, 1.00 GB) doesn't seem to exist on this system, it isn't "
       L"accessible or is not a USB drive !\r\n\r\nAre you sure you want to continue...?"},
      {false, false,
       L"The drive (Acme Gone, 1.00 GB) doesn't seem to exist on this system or it isn't "
       L"accessible !\r\n\r\nAre you sure you want to continue...?"},
  };
  entry.FirstDriveName = "Acme Gone, 1.00 GB";
  for (const Case& c : cases) {
    settings.ShowSecondDriveOption = c.second_option;
    settings.ListOnlyUSBDrives = c.only_usb;
    fakes::ScriptedUser asked;
    // Yes lets the start go on with the missing drive as NoDrive.
    asked.Answer(MessageResult::Yes);
    const auto drives = ResolveEntryDrives(host, entry, settings, asked, language, locale, error_texts);
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->first, NoDrive);
    ASSERT_EQ(asked.boxes().size(), 1u);
    const MessageBoxRequest& box = asked.boxes()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, L"Warning");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    // No, the second button, is the default.
    EXPECT_EQ(box.default_button, 2);
    EXPECT_EQ(box.owner, kNoWindow);
  }
}

// Fail closed: while no one knows which disks the system needs, no drive is looked up and the
// user is told why the Start stops, instead of being asked about a "missing" drive.
TEST_F(ResolveDrivesTest, RefusesWhileTheSystemDisksAreUnknown) {
  // The code stored with the unknown state, 2, is the one shown as the system message.
  host.system_disks = SystemDisks::Unknown(2);
  settings.ShowSecondDriveOption = true;
  EXPECT_EQ(Resolve(), std::nullopt);
  // No drive is opened at all while the system disks are unknown.
  EXPECT_EQ(room.opens(), 0);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0],
            (MessageBoxRequest{L"Could not find out which disks the system runs from !\r\n\r\n"
                               L"System message: System error 2.\r\n\r\n"
                               L"While they are unknown, no drive is offered or handed to a virtual machine.",
                               L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}));
}

TEST_F(ResolveDrivesTest, AsksAboutAMissingSecondDrive) {
  settings.ShowSecondDriveOption = true;
  entry.SecondDriveName = "Acme Gone, 1.00 GB";
  // The missing second drive is asked about under both filter settings, while the first still
  // resolves to drive 1.
  for (bool only_usb : {true, false}) {
    settings.ListOnlyUSBDrives = only_usb;
    fakes::ScriptedUser asked;
    asked.Answer(MessageResult::Yes);
    const auto drives = ResolveEntryDrives(host, entry, settings, asked, language, locale, error_texts);
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->first, DriveNumber(1));
    EXPECT_EQ(drives->second, NoDrive);
    ASSERT_EQ(asked.boxes().size(), 1u);
    EXPECT_EQ(asked.boxes()[0].text,
              only_usb ? L"The second drive (Acme Gone, 1.00 GB) doesn't seem to exist on this "
                         L"system, it isn't accessible or is not a USB drive !\r\n\r\nAre you "
                         L"sure you want to continue...?"
                       : L"The second drive (Acme Gone, 1.00 GB) doesn't seem to exist on this "
                         L"system or it isn't accessible !\r\n\r\nAre you sure you want to "
                         L"continue...?");
  }
}

TEST_F(ResolveDrivesTest, NoStopsTheStart) {
  settings.ShowSecondDriveOption = true;
  entry.FirstDriveName = "Acme Gone, 1.00 GB";
  EXPECT_EQ(Resolve(), std::nullopt);  // the default button, No
  EXPECT_EQ(user.boxes().size(), 1u);  // the second drive is not looked for any more

  entry.FirstDriveName = "Acme Flash, 14.9 GB";
  entry.SecondDriveName = "Acme Gone, 1.00 GB";
  // An explicit No about the missing second drive also stops the start, though the first was
  // found.
  user.Answer(MessageResult::No);
  EXPECT_EQ(Resolve(), std::nullopt);
}

TEST_F(ResolveDrivesTest, ShowsTheStoredNameInTheSystemCodePage) {
  // The stored name is a narrow byte string; the box shows it converted through the locale's code
  // page, as the expected wide text shows.
  entry.FirstDriveName = "Acme Fl\xE4sh, 1.00 GB";
  user.Answer(MessageResult::Yes);
  Resolve();
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_NE(user.boxes()[0].text.find(L"(Acme Fl\u00E4sh, 1.00 GB)"), std::wstring::npos);
}

}  // namespace
}  // namespace kelvane
