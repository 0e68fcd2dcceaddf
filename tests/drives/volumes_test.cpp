#include "drives/volumes.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;
using ms = std::chrono::milliseconds;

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
    room.AddVolume('S', {DriveType::Removable, std::nullopt});  // no device number
    settings.WaitTimeToFlush = 500;
  }

  void TearDown() override {
    ReleaseVolumes(volumes);
    DriveRoomTest::TearDown();
  }

  VolumeList Collect(DriveNumber first, DriveNumber second = NoDrive) {
    VolumeList list;
    CollectVolumes(room, first, second, kStick, kCard, list);
    return list;
  }

  bool Prepare(DriveNumber first, DriveNumber second = NoDrive) {
    volumes = Collect(first, second);
    return PrepareVolumes(services, settings, volumes);
  }

  // What reached one volume after the collection: opens, flushes and control codes, in order.
  std::vector<std::string> Steps(char letter) const {
    const std::string path = std::string("\\\\.\\") + letter + ":";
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
    EXPECT_EQ(list[i].letter, letters[i]);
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
