// A Start on a host whose volumes are mounted partitions: the mounts on the entry's drives come
// off before QEMU, last first, and go back afterwards on every path; the drives are device
// files and the line takes the host's rules.
#include <gtest/gtest.h>

#include "partition_room.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Fixture whose constructor points the room's QEMU host and partition service at this file's
// device-file host and fake mount table. Every test here therefore starts from three vfat mounts:
// two on drive 2 (the stick, one nested inside the other) and one on drive 3 (the card).
class PartitionMountsStartTest : public StartRoomTest {
 protected:
  PartitionMountsStartTest() {
    qemu_host = &host;
    partitions = &mounts;
    // 500 ms makes each flush's pause visible in clock.sleeps(), so a test can count one pause per
    // synced mount.
    settings.WaitTimeToFlush = 500;
    // The table's order matters. Mounts come off last entry first and go back first entry first,
    // so the nested "/media/ann/STICK/inner", added last, comes off before its parent.
    mounts.Add(Mount(2, "/dev/sdb1", "/media/ann/STICK"));
    mounts.Add(Mount(3, "/dev/sdc1", "/media/ann/CARD"));
    mounts.Add(Mount(2, "/dev/sdb2", "/media/ann/STICK/inner"));
  }

  // Every mount is where it was.
  void ExpectAllMounted() const {
    // Checks all three mount points of the table, whichever drive they belong to. A Start that
    // left any of them off fails here.
    for (const char* point : {"/media/ann/STICK", "/media/ann/STICK/inner", "/media/ann/CARD"}) {
      EXPECT_TRUE(mounts.IsMounted(point)) << point;
    }
  }

  FakeQemuHost host;
  fakes::FakePartitionMounts mounts;
};

TEST_F(PartitionMountsStartTest, TheDrivesMountsComeOffLastFirstAndGoBackAfterQemu) {
  Calls during;
  // The callback runs while the fake QEMU runs, so `during` holds only what was done before the
  // launch.
  processes.Script(fakes::FakeRun::During([&] { during = mounts.calls(); }));
  Start();
  // Only drive 2's mounts are touched, each synced just before its unmount, in reverse table
  // order. The card is on drive 3, which this entry does not hand over.
  EXPECT_EQ(during, (Calls{"sync /media/ann/STICK/inner", "unmount /media/ann/STICK/inner",
                           "sync /media/ann/STICK", "unmount /media/ann/STICK"}))
      << "QEMU ran with the stick's mounts off and the card's left alone";
  // Six calls: the four before QEMU plus one mount per mount that came off.
  EXPECT_EQ(mounts.calls().size(), 6u);
  // Mounting back runs in table order, the reverse of the unmount order, so the parent is back
  // before the mount nested in it.
  EXPECT_EQ(mounts.calls()[4], "mount /media/ann/STICK");
  EXPECT_EQ(mounts.calls()[5], "mount /media/ann/STICK/inner");
  ExpectAllMounted();
  // WaitTimeToFlush after the room's lettered volume E: and after each mount, then the pause.
  EXPECT_EQ(clock.sleeps(), (std::vector<std::chrono::milliseconds>{500ms, 500ms, 500ms, 200ms}));
  // The drive is "/dev/drive2" from FakeQemuHost::DrivePath. The rules {true, Audio, "none",
  // "tcg"} give ",format=raw", "-audio none,model=sb16" and "-accel tcg".
  EXPECT_EQ(StartedLine(),
            L"\"C:\\Q\\qemu.exe\"  -drive file=/dev/drive2,if=ide,index=0,media=disk,snapshot=off,"
            L"format=raw -boot c -m 512 -audio none,model=sb16 -accel tcg");
  // No box and no progress window, because every unmount succeeded at its first try.
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_FALSE(progress.exists());
}

// The card is drive 3, yet its mount comes off between the stick's two. The order follows the
// whole table reversed, not drive by drive.
TEST_F(PartitionMountsStartTest, BothDrivesMountsComeOffInTheMountTablesOrderReversed) {
  settings.ShowSecondDriveOption = true;
  entry().SecondDriveName = kCardName;
  Start();
  EXPECT_EQ(mounts.calls(),
            (Calls{"sync /media/ann/STICK/inner", "unmount /media/ann/STICK/inner", "sync /media/ann/CARD",
                   "unmount /media/ann/CARD", "sync /media/ann/STICK", "unmount /media/ann/STICK",
                   "mount /media/ann/STICK", "mount /media/ann/CARD", "mount /media/ann/STICK/inner"}));
  // The second drive becomes index 1 with the host's device path for drive 3.
  EXPECT_NE(StartedLine().find(L"-drive file=/dev/drive3,if=ide,index=1"), std::wstring::npos);
}

TEST_F(PartitionMountsStartTest, AnIsoOnAMountOfTheDriveIsRefusedBeforeAnythingComesOff) {
  // The ISO must exist in the fake files, or the Start would ask about a missing file instead of
  // refusing it.
  files.AddFile(L"/media/ann/STICK/inner/boot.iso", {});
  entry().CDDVDName = L"/media/ann/STICK/inner/boot.iso";
  entry().CDDVDType = CdDvdType::File;
  Start();
  // The refusal comes before any sync or unmount, so no mount needs putting back.
  EXPECT_TRUE(mounts.calls().empty()) << "nothing synced or unmounted";
  EXPECT_TRUE(processes.requests().empty());
  ASSERT_EQ(user.boxes().size(), 1u);
  // Only the beginning of the box is compared; the drive is named by its description, not by its
  // device.
  const std::wstring told = L"\"/media/ann/STICK/inner/boot.iso\" lies on \"Acme Flash, 14.9 GB\", a drive";
  EXPECT_EQ(user.boxes()[0].text.substr(0, told.size()), told);

  // On the card, which this entry does not hand over, the ISO serves.
  entry().CDDVDName = L"/media/ann/CARD/boot.iso";
  // A second Start in the same fixture, so counts accumulate. One request and still one box mean
  // this Start launched QEMU and asked nothing.
  files.AddFile(entry().CDDVDName, {});
  Start();
  EXPECT_EQ(processes.requests().size(), 1u);
  EXPECT_EQ(user.boxes().size(), 1u);
  ExpectAllMounted();
}

TEST_F(PartitionMountsStartTest, AFailingQemuStillGetsEverythingMountedBack) {
  // Exit code 3 counts as a failure, which shows the warning box. The mounts must still go back.
  processes.Script(fakes::FakeRun::Exiting(3));
  Start();
  ExpectAllMounted();
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text.substr(0, 21), L"QEMU returned error !");
  // Mounting back still runs through to the last mount that came off.
  EXPECT_EQ(mounts.calls().back(), "mount /media/ann/STICK/inner");
}

TEST_F(PartitionMountsStartTest, ABusyFileSystemIsTriedAgainBehindTheProgress) {
  // busy_unmounts = 2 makes the first two unmounts fail as busy and the third succeed. Added last
  // on drive 2, this mount comes off first.
  mounts.Add(Mount(2, "/dev/sdb3", "/media/ann/BUSY")).busy_unmounts = 2;
  Start();
  // Three tries: two busy ones and the one that succeeded.
  EXPECT_EQ(std::count(mounts.calls().begin(), mounts.calls().end(), "unmount /media/ann/BUSY"), 3);
  EXPECT_EQ(progress.message(), L"Trying to unmount \"/media/ann/BUSY\" from \"Acme Flash, 14.9 GB\"...");
  // The progress window carries a cancel button marked unsafe while the retries run.
  EXPECT_EQ(progress.button(), L"Cancel (unsafe)");
  EXPECT_EQ(progress.position(), 11);  // tried at once, after 50 ms and after 550 ms
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(processes.requests().size(), 1u);
  // After QEMU ended the busy mount went back like the others.
  EXPECT_TRUE(mounts.IsMounted("/media/ann/BUSY"));
}

TEST_F(PartitionMountsStartTest, AMountThatStaysAsksAndNoLeavesEverythingMounted) {
  // busy_unmounts = -1 makes every unmount of this mount fail.
  mounts.Add(Mount(2, "/dev/sdb3", "/media/ann/STICK/busy")).busy_unmounts = -1;
  // The last mount of the table comes off first: it stays, so nothing else was touched.
  for (const bool lock : {true, false}) {
    SCOPED_TRACE(lock ? "LockTheVolumes" : "no LockTheVolumes");
    settings.LockTheVolumes = lock;
    // Both loop turns share one fixture and one mount table, so each turn counts only the calls
    // its own Start added.
    const std::size_t calls_before = mounts.calls().size();
    Start();  // the question's default answer: No
    // The cast turns the size_t count into a signed iterator offset.
    const Calls calls(mounts.calls().begin() + static_cast<long>(calls_before), mounts.calls().end());
    // With LockTheVolumes the busy mount is tried 21 times before the question; without it, once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unmount /media/ann/STICK/busy"), lock ? 21 : 1);
    EXPECT_EQ(calls.front(), "sync /media/ann/STICK/busy");
    EXPECT_TRUE(processes.requests().empty());
    ExpectAllMounted();
    ASSERT_FALSE(user.boxes().empty());
    // Default button 2 is No, which the fake user gives when nothing is queued. No therefore ends
    // the Start without QEMU.
    EXPECT_EQ(user.boxes().back(),
              (MessageBoxRequest{L"Unable to dismount volume '/media/ann/STICK/busy' on \"Acme Flash, 14.9 GB\" !"
                                 L"\r\n\r\nSystem message: System error 536870928.\r\n\r\nAre you sure you "
                                 L"want to continue...?",
                                 L"Warning", MessageButtons::YesNo, MessageIcon::Warning, 2, kNoWindow, true}));
    // Nothing was unmounted before it, as it is the last mount in the table.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("mount ", 0) == 0; }), 0);
  }
}

TEST_F(PartitionMountsStartTest, NoAfterSomeMountsCameOffPutsThemBack) {
  // "first" stands before the others in this table, so it comes off last.
  fakes::FakePartitionMounts ordered;
  // Listed first, this mount comes off last, after STICK already came off. Its unmount never
  // succeeds.
  ordered.Add(Mount(2, "/dev/sdb3", "/media/ann/first")).busy_unmounts = -1;
  ordered.Add(Mount(2, "/dev/sdb1", "/media/ann/STICK"));
  // This test swaps in its own table; the fixture's `mounts` stays untouched.
  partitions = &ordered;
  // Without LockTheVolumes the failing unmount is tried once before the question.
  settings.LockTheVolumes = false;
  Start();
  // No puts back what already came off (STICK), and nothing else.
  EXPECT_EQ(ordered.calls(), (Calls{"sync /media/ann/STICK", "unmount /media/ann/STICK",
                                    "sync /media/ann/first", "unmount /media/ann/first",
                                    "mount /media/ann/STICK"}));
  EXPECT_TRUE(ordered.IsMounted("/media/ann/STICK"));
  EXPECT_TRUE(processes.requests().empty());

  // Yes goes on: QEMU runs beside the mount that stayed, which is not "mounted back".
  user.Answer(MessageResult::Yes);
  // Calls accumulate from the first Start. The last call is STICK's mount-back, and "first" is
  // never mounted because it never came off.
  Start();
  ASSERT_EQ(processes.requests().size(), 1u);
  EXPECT_EQ(ordered.calls().back(), "mount /media/ann/STICK");
  EXPECT_EQ(std::count(ordered.calls().begin(), ordered.calls().end(), "mount /media/ann/first"), 0);
}

TEST_F(PartitionMountsStartTest, AMountThatCannotGoBackIsToldAndTheOthersStillGoBack) {
  fakes::FakePartitionMounts failing;
  // mount_fails makes STICK's mount-back fail; its unmount still works.
  failing.Add(Mount(2, "/dev/sdb1", "/media/ann/STICK")).mount_fails = true;
  failing.Add(Mount(2, "/dev/sdb2", "/media/ann/STICK/inner"));
  partitions = &failing;
  Start();
  // STICK's failure does not stop the rest: inner, which is mounted back after it, is mounted
  // again.
  EXPECT_TRUE(failing.IsMounted("/media/ann/STICK/inner"));
  EXPECT_FALSE(failing.IsMounted("/media/ann/STICK"));
  ASSERT_EQ(user.boxes().size(), 1u);
  // An Ok warning with the system's text, not a question, since QEMU has already run.
  EXPECT_EQ(user.boxes()[0],
            (MessageBoxRequest{NamingLog(L"Unable to mount \"/dev/sdb1\" back on \"/media/ann/STICK\" !\r\n\r\n"
                                         L"System message: System error 536870931."),
                               L"Warning", MessageButtons::Ok, MessageIcon::Warning, 1, kNoWindow}));
  // The room's last system error is the fake's no-device code after the failed mount.
  EXPECT_EQ(last_system_error, fakes::kNoDeviceError);
}

TEST_F(PartitionMountsStartTest, AMissingDriveTheUserAcceptedIsAnEmptyFileQemuRefuses) {
  // Not in the room's drives. The Yes answer lets the Start go on without it.
  entry().FirstDriveName = "Gone Stick, 1.9 GB";
  user.Answer(MessageResult::Yes);
  Start();
  // DrivePath of no drive is empty on this host, so the line carries "file=," and QEMU refuses it
  // itself.
  EXPECT_NE(StartedLine().find(L"  -drive file=,if=ide,index=0"), std::wstring::npos);
  // With no drive resolved no mount belongs to the entry, so the table is left alone.
  EXPECT_EQ(mounts.calls(), Calls{}) << "no drive, no mounts";
}

}  // namespace
}  // namespace kelvane
