#include "drives/volumes.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"
#include "text/utf.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;
using ms = std::chrono::milliseconds;
using fakes::FakeExtent;
using fakes::FakeVolume;

constexpr const char* kStick = "Acme Flash, 14.9 GB";
constexpr const char* kCard = "Acme Card, 7.45 GB";

// The stick is drive 2 with volumes A: and E:, the card drive 3 with F: and G:; C: is the system's.
class VolumesTest : public DriveRoomTest {
 protected:
  VolumesTest() {
    room.AddDrive(0, Internal("System", k16GB));
    room.AddDrive(2, Stick("Flash"));
    room.AddDrive(3, Stick("Card", k8GB));
    room.AddVolume('A', {DriveType::Removable, 2u});
    room.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
    room.AddVolume('E', {DriveType::Removable, 2u});
    room.AddVolume('F', {DriveType::Removable, 3u});
    room.AddVolume('G', {DriveType::Fixed, 3u});
    room.AddVolume('R', {DriveType::CdRom, 2u});     // not a disk volume: never prepared
    // A card reader without a card: its disks cannot be read for want of a medium.
    room.AddVolume('S', {.type = DriveType::Removable, .has_medium = false});
    settings.WaitTimeToFlush = 500;
  }

  void TearDown() override {
    ReleaseVolumes(volumes);
    DriveRoomTest::TearDown();
  }

  VolumeList Collect(DriveNumber first, DriveNumber second = NoDrive) {
    VolumeList list;
    EXPECT_TRUE(CollectVolumes(services, first, second, kStick, kCard, list));
    return list;
  }

  bool Prepare(DriveNumber first, DriveNumber second = NoDrive) {
    volumes = Collect(first, second);
    return PrepareVolumes(services, settings, volumes);
  }

  // What reached one volume after the collection: opens, flushes and control codes, in order.
  std::vector<std::string> Steps(char letter) const {
    return Steps(std::string("\\\\.\\") + letter + ":");
  }
  std::vector<std::string> Steps(const std::string& path) const {
    std::vector<std::string> steps;
    for (const fakes::DiskCall& call : room.calls()) {
      if (call.path != path) continue;
      if (call.what == "open" && call.code == static_cast<std::uint32_t>(DiskAccess::ReadWrite)) {
        steps.push_back("open");
      } else if (call.what == "flush") {
        steps.push_back("flush");
      } else if (call.code == ioctl::kLockVolume) {
        steps.push_back("lock");
      } else if (call.code == ioctl::kDismountVolume) {
        steps.push_back("dismount");
      }
    }
    return steps;
  }

  Settings settings;
  fakes::ScriptedUser user;
  Language language;
  fakes::FakeLocale locale;
  fakes::FakeErrorTexts error_texts;
  fakes::FakeClock clock;
  fakes::FakeProgressDialog progress;
  VolumeServices services{host, user, language, locale, error_texts, clock, progress};
  VolumeList volumes;
};

TEST_F(VolumesTest, CollectsTheLetteredVolumesOfBothDrivesInLetterOrder) {
  const VolumeList list = Collect(DriveNumber(3), DriveNumber(2));
  ASSERT_EQ(list.size(), 4u);
  const char letters[] = {'A', 'E', 'F', 'G'};
  const char* names[] = {kCard, kCard, kStick, kStick};  // the first drive is the card here
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].name, std::wstring(1, static_cast<wchar_t>(letters[i])));
    EXPECT_EQ(list[i].drive_name, names[i]);
    EXPECT_FALSE(list[i].handle);
  }
  EXPECT_EQ(room.open_handles(), 0);
  // NoDrive matches nothing, not even a volume that reports device 255.
  room.AddVolume('N', {DriveType::Removable, 255u});
  EXPECT_TRUE(Collect(NoDrive).empty());
}

TEST_F(VolumesTest, FlushesWaitsLocksAndDismountsEachVolumeAndKeepsItOpen) {
  EXPECT_TRUE(Prepare(DriveNumber(2), DriveNumber(3)));
  for (const char letter : {'A', 'E', 'F', 'G'}) {
    EXPECT_EQ(Steps(letter), (std::vector<std::string>{"open", "flush", "lock", "dismount"})) << letter;
  }
  EXPECT_EQ(clock.sleeps(), (std::vector<ms>{500ms, 500ms, 500ms, 500ms}));
  EXPECT_EQ(room.open_handles(), 4) << "the volumes stay locked while the machine runs";
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(progress.calls().empty());
  ReleaseVolumes(volumes);
  EXPECT_EQ(room.open_handles(), 0);
}

TEST_F(VolumesTest, WithoutLockingEachVolumeIsStillFlushedAndDismounted) {
  settings.LockTheVolumes = false;
  settings.WaitTimeToFlush = 0;
  EXPECT_TRUE(Prepare(DriveNumber(3)));
  EXPECT_EQ(Steps('F'), (std::vector<std::string>{"open", "flush", "dismount"}));
  EXPECT_EQ(Steps('G'), (std::vector<std::string>{"open", "flush", "dismount"}));
}

TEST_F(VolumesTest, ADriveWithoutVolumesAsksNothing) {
  room.AddDrive(5, Stick("Bare"));
  EXPECT_TRUE(Prepare(DriveNumber(5)));
  EXPECT_TRUE(volumes.empty());
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(VolumesTest, ABusyVolumeIsLockedOnTheEleventhAttempt) {
  room.volume('E').lock_failures = 10;
  EXPECT_TRUE(Prepare(DriveNumber(2)));
  // A: at once; E: at once, then behind the dialog every 500 ms from 50 ms on: steps 1, 11, ..., 91.
  EXPECT_EQ(room.volume('E').lock_attempts, 11);
  std::vector<ms> expected{500ms, 500ms};
  expected.insert(expected.end(), 91, 50ms);
  EXPECT_EQ(clock.sleeps(), expected);
  EXPECT_EQ(progress.message(), L"Trying to lock volume 'E' on \"Acme Flash, 14.9 GB\"...");
  EXPECT_EQ(progress.button(), L"Cancel (unsafe)");
  EXPECT_EQ(progress.maximum(), 200);
  EXPECT_EQ(progress.position(), 91);
  EXPECT_FALSE(progress.exists());
  EXPECT_EQ(Steps('E'), (std::vector<std::string>{"open", "flush", "lock", "lock", "lock", "lock", "lock",
                                                  "lock", "lock", "lock", "lock", "lock", "lock", "dismount"}));
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(VolumesTest, AVolumeThatStaysBusyAsksTheUntranslatedLockQuestion) {
  room.volume('A').type = DriveType::NoRootDir;  // only E: on the stick
  room.volume('E').lock_failures = -1;
  user.Answer(MessageResult::Yes);
  EXPECT_TRUE(Prepare(DriveNumber(2)));
  EXPECT_EQ(room.volume('E').lock_attempts, 21);
  EXPECT_EQ(clock.sleeps().size(), 1u + 200u);  // the flush wait, then 200 steps of 50 ms
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0],
            (MessageBoxRequest{L"Unable to lock volume 'E' on \"Acme Flash, 14.9 GB\" !\r\n\r\n"
                               L"System message: System error 5.\r\n\r\nAre you sure you want to "
                               L"continue...?",
                               L"Warning", MessageButtons::YesNo, MessageIcon::Warning, 2, kNoWindow, true}));
  EXPECT_EQ(Steps('E').back(), "dismount") << "Yes goes on without the lock";

  // No stops the preparation; the volume stays open for the Start's clean-up.
  ReleaseVolumes(volumes);
  EXPECT_FALSE(Prepare(DriveNumber(2)));
  EXPECT_NE(Steps('E').back(), "dismount");
  EXPECT_TRUE(volumes[0].handle);
}

TEST_F(VolumesTest, ACancelledLockGoesOnToTheDismountWithoutAsking) {
  room.volume('A').type = DriveType::NoRootDir;
  room.volume('E').lock_failures = -1;
  progress.OnMessages(5, [](fakes::FakeProgressDialog& dialog) { dialog.PressButton(); });
  EXPECT_TRUE(Prepare(DriveNumber(2)));
  // Shown (messages handled once), then steps 1..4; the button is pressed during step 4.
  EXPECT_EQ(clock.sleeps(), (std::vector<ms>{500ms, 50ms, 50ms, 50ms, 50ms, 100ms}));
  EXPECT_EQ(room.volume('E').lock_attempts, 2);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(Steps('E').back(), "dismount");
  EXPECT_FALSE(progress.exists());
}

TEST_F(VolumesTest, AVolumeThatCannotBeOpenedIsLeftToWindowsWhenTheUserGoesOn) {
  room.volume('A').read_write_open_fails = true;
  user.Answer(MessageResult::Yes);
  EXPECT_TRUE(Prepare(DriveNumber(2)));
  EXPECT_EQ(user.BoxTexts(), (std::vector<std::wstring>{
                            L"Unable to access volume 'A' on \"Acme Flash, 14.9 GB\" !\r\n\r\n"
                            L"System message: System error 5.\r\n\r\nAre you sure you want to continue...?"}));
  EXPECT_EQ(Steps('A'), std::vector<std::string>{"open"}) << "neither flushed, locked nor dismounted";
  EXPECT_EQ(Steps('E'), (std::vector<std::string>{"open", "flush", "lock", "dismount"}));

  ReleaseVolumes(volumes);
  EXPECT_FALSE(Prepare(DriveNumber(2)));  // answered No
  EXPECT_EQ(room.volume('E').dismounts, 1) << "nothing after the No";
}

TEST_F(VolumesTest, AFailedDismountAsksWithTheSystemText) {
  room.FailControl(ioctl::kDismountVolume, 21);
  user.Answer(MessageResult::Yes);
  EXPECT_FALSE(Prepare(DriveNumber(2)));  // Yes for A:, then No (the default) for E:
  EXPECT_EQ(user.BoxTexts(),
            (std::vector<std::wstring>{
                L"Unable to dismount volume 'A' on \"Acme Flash, 14.9 GB\" !\r\n\r\nSystem message: "
                L"System error 21.\r\n\r\nAre you sure you want to continue...?",
                L"Unable to dismount volume 'E' on \"Acme Flash, 14.9 GB\" !\r\n\r\nSystem message: "
                L"System error 21.\r\n\r\nAre you sure you want to continue...?"}));
  EXPECT_EQ(last_system_error, 21u);
}

// Windows mounts volumes without letters too: in folders, or nowhere (a recovery or data
// partition). They hold the drive's data as much as a lettered one does.
TEST_F(VolumesTest, EveryVolumeOfTheDriveIsPreparedWithOrWithoutALetter) {
  FakeVolume& unnamed = room.AddUnletteredVolume({.device_number = 2u});
  FakeVolume& in_folder = room.AddUnletteredVolume({.type = DriveType::Fixed, .device_number = 2u,
                                                     .folders = {L"C:\\Mount\\Stick\\", L"D:\\Stick\\"}});
  room.AddUnletteredVolume({.device_number = 3u});  // on the card
  // Listed after the letterless ones, asked about with the letters.
  room.AddVolume('B', {.device_number = 2u});
  // Two stretches of the stick: still one volume on one drive.
  room.volume('E').extents = std::vector<FakeExtent>{{2u, 1 << 20}, {2u, std::int64_t{5} << 30}};

  volumes = Collect(DriveNumber(2));
  std::vector<std::wstring> names;
  std::vector<std::wstring> paths;
  for (const VolumeInfo& volume : volumes) {
    names.push_back(volume.name);
    paths.push_back(volume.device_path);
    EXPECT_EQ(volume.drive_name, kStick);
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B", L"E", unnamed.name, L"C:\\Mount\\Stick\\"}));
  EXPECT_EQ(paths, (std::vector<std::wstring>{L"\\\\.\\A:", L"\\\\.\\B:", L"\\\\.\\E:", unnamed.name,
                                              in_folder.name}));

  EXPECT_TRUE(PrepareVolumes(services, settings, volumes));
  const std::vector<std::string> prepared{"open", "flush", "lock", "dismount"};
  for (const std::wstring& path : paths) EXPECT_EQ(Steps(ToUtf8(path)), prepared) << ToUtf8(path);
  EXPECT_EQ(in_folder.dismounts, 1);
  EXPECT_TRUE(user.boxes().empty());

  // The messages name a letterless volume by its folder.
  ReleaseVolumes(volumes);
  in_folder.lock_failures = -1;
  user.Answer(MessageResult::Yes);
  volumes = Collect(DriveNumber(2));
  EXPECT_TRUE(PrepareVolumes(services, settings, volumes));
  EXPECT_EQ(progress.message(), L"Trying to lock volume 'C:\\Mount\\Stick\\' on \"Acme Flash, 14.9 GB\"...");
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_TRUE(user.boxes()[0].text.starts_with(L"Unable to lock volume 'C:\\Mount\\Stick\\' on \"Acme Flash"));
}

// A volume on a chosen drive and on a disk that stays with the host cannot be handed over: the
// guest would write below a file system the host keeps using. The Start stops before any volume
// is opened for writing, and says which volume and which disks.
TEST_F(VolumesTest, AVolumeSpanningTheDriveAndAnotherDiskStopsBeforeAnythingIsLocked) {
  struct Case {
    const char* what;
    std::optional<char> letter;
    std::vector<FakeExtent> extents;
    DriveNumber first;
    DriveNumber second;
    std::wstring message;  // empty: the volume may be handed over
  };
  const Case cases[] = {
      {"a spanned volume with a letter", 'K', {{2u}, {0u}}, DriveNumber(2), NoDrive,
       L"The volume 'K' lies on \"Acme Flash, 14.9 GB\" (\\\\.\\PHYSICALDRIVE2) and also on "
       L"\\\\.\\PHYSICALDRIVE0, a disk that is not handed over !\r\n\r\nA volume that spans several disks "
       L"cannot be given to a virtual machine: nothing was locked or dismounted, and the virtual machine "
       L"was not started."},
      {"a mirror in a folder, on the second drive", std::nullopt, {{5u}, {3u}}, DriveNumber(2), DriveNumber(3),
       L"The volume 'C:\\Mirror\\' lies on \"Acme Card, 7.45 GB\" (\\\\.\\PHYSICALDRIVE3) and also on "
       L"\\\\.\\PHYSICALDRIVE5, a disk that is not handed over !\r\n\r\nA volume that spans several disks "
       L"cannot be given to a virtual machine: nothing was locked or dismounted, and the virtual machine "
       L"was not started."},
      {"striped over both drives handed over", 'K', {{3u}, {2u}, {3u}}, DriveNumber(2), DriveNumber(3), L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeDiskRoom spanned_room;
    for (const std::uint8_t n : {0, 2, 3, 5}) spanned_room.AddDrive(n, Stick("Any"));
    spanned_room.AddVolume('E', {.device_number = 2u});
    FakeVolume spanned{.type = DriveType::Fixed, .extents = c.extents};
    if (c.letter) {
      spanned_room.AddVolume(*c.letter, spanned);
    } else {
      spanned.folders = {L"C:\\Mirror\\"};
      spanned_room.AddUnletteredVolume(spanned);
    }
    HostDrives spanned_host{spanned_room, SystemDisks::Of({0}), last_system_error};
    fakes::ScriptedUser told;
    VolumeServices spanned_services{spanned_host, told, language, locale, error_texts, clock, progress};

    VolumeList list;
    const bool collected = CollectVolumes(spanned_services, c.first, c.second, kStick, kCard, list);
    if (c.message.empty()) {
      EXPECT_TRUE(collected);
      ASSERT_EQ(list.size(), 2u);
      EXPECT_EQ(list[1].name, L"K");
      EXPECT_EQ(list[1].drive_name, kStick) << "on both drives: named after the first";
      EXPECT_TRUE(told.boxes().empty());
      continue;
    }
    EXPECT_FALSE(collected);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(told.boxes(), (std::vector<MessageBoxRequest>{{c.message, L"Error", MessageButtons::Ok,
                                                             MessageIcon::Error, 1, kNoWindow}}));
    for (const fakes::DiskCall& call : spanned_room.calls()) {
      EXPECT_NE(call.code, static_cast<std::uint32_t>(DiskAccess::ReadWrite)) << call.path;
      EXPECT_NE(call.code, ioctl::kLockVolume) << call.path;
    }
    EXPECT_EQ(spanned_room.open_handles(), 0);
  }
}

// A volume whose disks cannot be told may lie on the chosen drive, and the host would then keep
// writing to it while the guest does: the Start stops rather than guess. Only a volume without a
// medium (an empty card reader) holds nothing to protect, and a CD/DVD or network volume is no
// disk volume at all.
TEST_F(VolumesTest, AVolumeWhoseDisksCannotBeReadStopsTheStart) {
  FakeVolume& unknown = room.AddUnletteredVolume({.type = DriveType::Fixed, .extents_error = 1});
  VolumeList list;
  EXPECT_FALSE(CollectVolumes(services, DriveNumber(3), NoDrive, kCard, "", list));
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text,
            L"Could not find out on which disks the volume '" + unknown.name +
                L"' lies !\r\n\r\nSystem message: System error 1.\r\n\r\nIt may lie on a drive handed to the "
                L"virtual machine, so nothing was locked or dismounted and the virtual machine was not started. "
                L"Dismount this volume and start again.");
  EXPECT_EQ(user.boxes()[0].caption, L"Error");
  EXPECT_EQ(last_system_error, 1u);

  // Nothing to hand over: nothing is looked at.
  EXPECT_TRUE(CollectVolumes(services, NoDrive, NoDrive, kStick, kCard, list));
  unknown.extents_error = fakes::kErrorNotReady;
  EXPECT_TRUE(CollectVolumes(services, DriveNumber(3), NoDrive, kCard, "", list));
  EXPECT_EQ(list.size(), 2u);  // F: and G:
  unknown.type = DriveType::CdRom;
  unknown.extents_error = 1;
  list.clear();
  EXPECT_TRUE(CollectVolumes(services, DriveNumber(3), NoDrive, kCard, "", list));

  room.FailFindVolumes(5);
  EXPECT_FALSE(CollectVolumes(services, DriveNumber(3), NoDrive, kCard, "", list));
  EXPECT_EQ(user.BoxTexts().back(),
            L"Could not list the volumes of this computer !\r\n\r\nSystem message: System error 5.\r\n\r\n"
            L"Nothing was locked or dismounted, and the virtual machine was not started.");
}

TEST_F(VolumesTest, OnlyDrivesOneTo127AreReRead) {
  for (const int number : {0, 1, 2, 127, 128, 255}) {
    room.AddDrive(static_cast<std::uint8_t>(number), Stick("Any"));
  }
  for (const int number : {0, 1, 2, 127, 128, 255}) {
    UpdateDiskProperties(room, DriveNumber(static_cast<std::uint8_t>(number)));
  }
  std::vector<std::string> re_read;
  for (const fakes::DiskCall& call : room.calls()) {
    if (call.what == "ioctl" && call.code == ioctl::kDiskUpdateProperties) re_read.push_back(call.path);
  }
  EXPECT_EQ(re_read, (std::vector<std::string>{"\\\\.\\PHYSICALDRIVE1", "\\\\.\\PHYSICALDRIVE2",
                                               "\\\\.\\PHYSICALDRIVE127"}));
  // A failure is ignored.
  room.RemoveDrive(1);
  UpdateDiskProperties(room, DriveNumber(1));
}

}  // namespace
}  // namespace kelvane
