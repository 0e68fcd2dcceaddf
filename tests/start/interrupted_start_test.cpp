// A Start that is interrupted (the program ended at any of its steps, or while its VM runs) is
// finished when the program starts again: the VM's settings file as a completed Start leaves it,
// no descriptor of ours left where the option says so, the partitions mounted back (found again
// after a reboot moved their devices), one message. A live Start is left alone, a journal that
// cannot be read is set aside, and a step that fails is tried again at the following start.
#include <gtest/gtest.h>

#include "partition_room.h"
#include "store/text_lines.h"
#include "vbox_start_room.h"

namespace kelvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Ends the program at the call the test chose, as a kill would: nothing after it happens.
template <typename Room>
bool StartStoppedAt(Room& room, int call) {
  room.files.StopAtCall(call);
  try {
    room.Start();
  } catch (const fakes::ProcessStopped&) {
    return true;
  }
  room.files.StopAtCall(0);
  return false;
}

// The end of a program that is killed while its VM runs.
fakes::FakeRun KilledDuringTheVm(fakes::ProcessLife& life) {
  return fakes::FakeRun::During([&life] {
    life.End();
    throw fakes::ProcessStopped{};
  });
}

// The VM "Boot Lab" with its lists laid out by hand (single quotes, <X></X>), which only the
// journal's note of them gives back byte for byte.
struct VBoxRoom : VBoxStartRoom {
  explicit VBoxRoom(bool remove_after_closing) {
    settings.RemoveDriveAfterClosing = remove_after_closing;
    original = Fixture("hand-quoted-1.16.vbox");
    files.AddFile(kVmPath, original);
  }
  std::vector<std::wstring> Descriptors() const { return files.ListFiles(kVmFolder + L"KELVDrive*.vmdk"); }
  std::size_t BoxesAfterStartingAgain() {
    const std::size_t before = user.boxes().size();
    StartProgramAgain();
    return user.boxes().size() - before;
  }
};

TEST(InterruptedStart, AVirtualBoxStartStoppedAtAnyStepIsFinishedAsACompletedStartLeavesIt) {
  for (const bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "RemoveDriveAfterClosing on" : "RemoveDriveAfterClosing off");
    VBoxRoom completed(remove);
    completed.Start();
    const Bytes done = *completed.Current();
    EXPECT_EQ(done == completed.original, remove);
    int stops = 0;
    for (int call = 1;; ++call) {
      SCOPED_TRACE("stopped at file call " + std::to_string(call));
      VBoxRoom r(remove);
      if (!StartStoppedAt(r, call)) break;
      ++stops;
      r.processes.EndAll();  // the VM, if it was started, closes on its own
      EXPECT_LE(r.BoxesAfterStartingAgain(), 1u);
      if (remove) {
        EXPECT_EQ(r.Current(), done);
        EXPECT_TRUE(r.Descriptors().empty());
      } else {
        EXPECT_TRUE(r.Current() == done || r.Current() == r.original);
      }
      EXPECT_TRUE(r.Journals().empty());
    }
    EXPECT_GT(stops, 40);
  }
}

TEST(InterruptedStart, AStartKilledWhileItsVmRunsWaitsForTheVmAndIsThenFinished) {
  VBoxRoom r(true);
  r.processes.on_create = [&r](const ProcessRequest&) { return KilledDuringTheVm(r.life); };
  EXPECT_THROW(r.Start(), fakes::ProcessStopped);
  const ProcessStamp vm = r.processes.last_started();
  const Bytes with_drives = *r.Current();
  EXPECT_NE(with_drives, r.original);

  r.StartProgramAgain();
  ASSERT_EQ(r.user.boxes().size(), 1u);
  EXPECT_EQ(r.user.boxes()[0],
            (MessageBoxRequest{L"The Start of \"Lab\" on 2026-01-15 00:16:40 was interrupted, but its VM still runs "
                               L"(process 1001).\r\n\r\nNothing of that Start was changed: its clean-up is finished "
                               L"when the program starts after the VM has ended.",
                               L"Information", MessageButtons::Ok, MessageIcon::Information, 1, kNoWindow}));
  EXPECT_EQ(r.Current(), with_drives);
  EXPECT_EQ(r.Journals().size(), 1u);

  r.processes.End(vm.id);
  r.StartProgramAgain();
  ASSERT_EQ(r.user.boxes().size(), 2u);
  EXPECT_EQ(r.user.boxes()[1].text,
            L"The clean-up of the Start of \"Lab\" on 2026-01-15 00:16:40 was not finished. This has been done "
            L"now:\r\n- The system was asked to read the partitions of \"Acme Flash, 14.9 GB\" again.\r\n"
            L"- The drives were taken out of \"" + kVmPath + L"\".\r\n- \"" + kDescriptor + L"\" was deleted."
            L"\r\n\r\nThe clean-up of that Start is finished.\r\n\r\nThe Start's log: " + r.LastLog());
  EXPECT_EQ(r.user.boxes()[1].icon, MessageIcon::Information);
  EXPECT_EQ(r.Current(), r.original);
  EXPECT_TRUE(r.Descriptors().empty());
  EXPECT_TRUE(r.Journals().empty());
  // The same log tells the Start and how it was finished.
  const Bytes log = *r.files.Contents(r.LastLog());
  const std::string text(log.begin(), log.end());
  EXPECT_LT(text.find("Starting: \"C:\\Program Files"), text.find("Finishing the clean-up of this Start"));
}

TEST(InterruptedStart, AStartWhoseProgramStillRunsIsLeftAlone) {
  VBoxRoom r(true);
  r.processes.on_create = [&r](const ProcessRequest&) { return KilledDuringTheVm(r.life); };
  EXPECT_THROW(r.Start(), fakes::ProcessStopped);
  const Bytes with_drives = *r.Current();
  r.processes.EndAll();
  r.processes.AddRunning(r.processes.self);  // that instance hangs on, hidden
  r.StartProgramAgain();
  ASSERT_EQ(r.user.boxes().size(), 1u);
  EXPECT_EQ(r.user.boxes()[0].text,
            L"The Start of \"Lab\" on 2026-01-15 00:16:40 has not ended: the program that runs it still runs "
            L"(process 7).\r\n\r\nNothing of that Start was changed.");
  EXPECT_EQ(r.Current(), with_drives);
  EXPECT_EQ(r.Descriptors().size(), 1u);
  EXPECT_EQ(r.Journals().size(), 1u);
}

// The stick of the QEMU entry holds two mounted partitions, one known by its file system's UUID
// and one by its number; a card's partition on another drive is not the Start's.
struct LinuxRoom : StartRoom {
  LinuxRoom() {
    qemu_host = &host;
    partitions = &mounts;
    mounts.life = &life;
    mounts.Add(Partition(2, "/dev/sdb1", "/media/ann/STICK", 1, "1234-ABCD"));
    mounts.Add(Partition(2, "/dev/sdb2", "/media/ann/STICK/inner", 2, ""));
    mounts.Add(Partition(3, "/dev/sdc1", "/media/ann/CARD", 1, "CARD-0001"));
    mounts.partitions[2] = {{"/dev/sdb1", 1, "1234-ABCD"}, {"/dev/sdb2", 2, ""}};
    // UEFI: the entry's variable store is made at its first start.
    data.data_folder = kStateFolder;
    entry().Firmware = FirmwareType::Uefi;
    files.AddFile(L"/usr/share/OVMF/OVMF_CODE_4M.fd", {1});
    files.AddFile(L"/usr/share/OVMF/OVMF_VARS_4M.fd", {2, 2});
  }
  static MountedPartition Partition(std::uint8_t drive, const char* device, const char* point, unsigned number,
                                    const char* uuid) {
    MountedPartition m = Mount(drive, device, point);
    m.partition = number;
    m.uuid = uuid;
    return m;
  }
  // After a reboot the stick is the fifth drive: its devices are named anew.
  void Reboot() {
    disks.RemoveDrive(2);
    disks.AddDrive(4, Drive("Flash", 16'008'609'792));
    disks.AddVolume('E', {DriveType::Removable, 4u});
    for (const char* point : {"/media/ann/STICK", "/media/ann/STICK/inner"}) {
      MountedPartition& m = mounts.mount(point).mount;
      m.drive = DriveNumber(4);
      m.device.replace(5, 3, "sdd");
    }
    mounts.partitions.erase(2);
    mounts.partitions[4] = {{"/dev/sdd1", 1, "1234-ABCD"}, {"/dev/sdd2", 2, ""}};
  }
  bool AllMounted() const {
    return mounts.IsMounted("/media/ann/STICK") && mounts.IsMounted("/media/ann/STICK/inner") &&
           mounts.IsMounted("/media/ann/CARD");
  }
  std::optional<Bytes> Store() const { return files.Contents(std::wstring(kStateFolder) + L"\\uefi\\Stick.fd"); }

  FakeQemuHost host;
  fakes::FakePartitionMounts mounts;
};

TEST(InterruptedStart, AQemuStartOnLinuxStoppedAtAnyStepHasItsPartitionsMountedBackAfterAReboot) {
  int stops = 0;
  for (int call = 0;; ++call) {
    SCOPED_TRACE(call == 0 ? "killed while QEMU runs" : "stopped at file call " + std::to_string(call));
    LinuxRoom r;
    if (call == 0) {
      r.processes.Script(KilledDuringTheVm(r.life));
      EXPECT_THROW(r.Start(), fakes::ProcessStopped);
      EXPECT_FALSE(r.mounts.IsMounted("/media/ann/STICK"));
    } else if (!StartStoppedAt(r, call)) {
      break;
    }
    ++stops;
    r.processes.EndAll();
    r.Reboot();
    const std::size_t boxes = r.user.boxes().size();
    r.StartProgramAgain();
    EXPECT_LE(r.user.boxes().size() - boxes, 1u);
    EXPECT_TRUE(r.AllMounted());
    // A variable store is there whole, or not at all.
    EXPECT_TRUE(!r.Store() || r.Store() == (Bytes{2, 2}));
    EXPECT_TRUE(r.Journals().empty());
  }
  EXPECT_GT(stops, 40);
}

TEST(InterruptedStart, AStepThatFailsIsToldAndTriedAgainAtTheFollowingStart) {
  LinuxRoom r;
  r.processes.Script(KilledDuringTheVm(r.life));
  EXPECT_THROW(r.Start(), fakes::ProcessStopped);
  r.processes.EndAll();
  r.mounts.mount("/media/ann/STICK").mount_fails = true;
  r.StartProgramAgain();
  ASSERT_EQ(r.user.boxes().size(), 1u);
  EXPECT_EQ(r.user.boxes()[0].text,
            L"The clean-up of the Start of \"Stick\" on 2026-01-15 00:16:40 was not finished. This has been done "
            L"now:\r\n- The system was asked to read the partitions of \"Acme Flash, 14.9 GB\" again.\r\n"
            L"- \"/dev/sdb1\" could not be mounted back on \"/media/ann/STICK\": System error 536870931.\r\n"
            L"- \"/dev/sdb2\" was mounted back on \"/media/ann/STICK/inner\".\r\n\r\nWhat could not be done is "
            L"tried again when the program starts next time.\r\n\r\nThe Start's log: " + r.LastLog());
  EXPECT_EQ(r.user.boxes()[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(r.mounts.IsMounted("/media/ann/STICK"));
  ASSERT_EQ(r.Journals().size(), 1u);

  r.mounts.mount("/media/ann/STICK").mount_fails = false;
  r.StartProgramAgain();
  ASSERT_EQ(r.user.boxes().size(), 2u);
  EXPECT_NE(r.user.boxes()[1].text.find(L"\r\n- \"/dev/sdb1\" was mounted back on \"/media/ann/STICK\".\r\n\r\n"
                                        L"The clean-up of that Start is finished."),
            std::wstring::npos);
  EXPECT_TRUE(r.AllMounted());
  EXPECT_TRUE(r.Journals().empty());
}

TEST(InterruptedStart, AJournalThatCannotBeReadIsSetAsideAndNeverActedOn) {
  const std::wstring path = std::wstring(kStateFolder) + L"\\start-2026-01-14-090000.journal";
  // A journal that would have a partition mounted back, but for one line it does not know.
  const std::wstring text = L"\xFEFF[StartJournal]\r\nVersion=1\r\nProgram=3\t4\r\nEntry=Stick\r\nPartition="
                            L"Acme%20Flash,%2014.9%20GB\t2\t/dev/sdb1\t1\t\t/media/ann/STICK\tvfat\trw\trw\r\n";
  const std::vector<Bytes> unreadable = {
      EncodeUtf16Le(text + L"Frobnicate=1\r\n"),
      Bytes(text.begin(), text.end()),  // 8-bit text
      Bytes{},
  };
  for (const bool can_rename : {true, false}) {
    for (const Bytes& bytes : unreadable) {
      LinuxRoom r;
      r.mounts.mount("/media/ann/STICK").mounted = false;
      r.files.AddFile(path, bytes);
      if (!can_rename) r.files.Fail(fakes::FsCall::RenameFile, 5);
      r.StartProgramAgain();
      EXPECT_TRUE(r.mounts.calls().empty()) << "nothing was acted on";
      ASSERT_EQ(r.user.boxes().size(), 1u);
      const MessageBoxRequest& box = r.user.boxes()[0];
      EXPECT_EQ(box.icon, MessageIcon::Warning);
      if (can_rename) {
        EXPECT_EQ(box.text, L"The Start journal \"" + path + L"\" could not be read, so nothing was done with it. "
                            L"It has been renamed to \"" + path + L".unreadable-1\".\r\n\r\nIf a Start was "
                            L"interrupted, check its drives and its VM yourself.");
        EXPECT_EQ(r.files.Contents(path + L".unreadable-1"), bytes);
        EXPECT_TRUE(r.Journals().empty());
      } else {
        EXPECT_EQ(box.text, L"The Start journal \"" + path + L"\" could not be read, so nothing was done with it, "
                            L"and it could not be renamed !\r\n\r\nSystem message: System error 5.");
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
