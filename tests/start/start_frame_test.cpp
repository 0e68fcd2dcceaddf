// The Start frame and the QEMU road on the machine room: questions and their No paths, the
// clean-up on every path, the launch and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>

#include "start_room.h"
#include "text/utf.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

// Fixture for tests that look at the clean-up's disk calls.
class StartFrameTest : public StartRoomTest {
 protected:
  // Drive numbers whose properties the clean-up asked Windows to re-read, in order.
  std::vector<std::string> ReReadDrives() const {
    std::vector<std::string> paths;
    for (const fakes::DiskCall& call : disks.calls()) {
      // Only property-update ioctls count as re-reads. Each one must also have the
      // critical_errors_off flag set, so every caller of this helper checks that too.
      if (call.what == "ioctl" && call.code == ioctl::kDiskUpdateProperties) {
        paths.push_back(call.path);
        EXPECT_TRUE(call.critical_errors_off) << "re-read after the error mode was restored";
      }
    }
    return paths;
  }
};

TEST(StartFrame, EveryQuestionAnsweredNoEndsTheStartAndReleasesEverything) {
  // One way for a Start to end on No. `volumes_prepared` tells whether the stick's volumes were
  // already locked and dismounted when the question came.
  struct Stop {
    const char* name;
    void (*arrange)(StartRoom&);
    const wchar_t* question_start;  // the beginning of the last question's text
    bool volumes_prepared;
  };
  // The first four stop while the volumes are being prepared and expect no re-read. The rest stop
  // after preparation and expect one.
  const Stop stops[] = {
      {"first drive missing",
       [](StartRoom& r) { r.entry().FirstDriveName = "Gone Stick, 1.9 GB"; },
       L"The drive (Gone Stick, 1.9 GB) doesn't seem", false},
      {"volume cannot be opened",
       [](StartRoom& r) { r.disks.volume('E').read_write_open_fails = true; },
       L"Unable to access volume 'E' on \"Acme Flash, 14.9 GB\"", false},
      {"volume cannot be locked",
       [](StartRoom& r) { r.disks.volume('E').lock_failures = -1; },
       L"Unable to lock volume 'E' on \"Acme Flash, 14.9 GB\"", false},
      {"volume cannot be dismounted",
       [](StartRoom& r) { r.disks.FailControl(ioctl::kDismountVolume, fakes::kErrorAccessDenied); },
       L"Unable to dismount volume 'E' on \"Acme Flash, 14.9 GB\"", false},
      {"image missing",
       [](StartRoom& r) { r.entry().InternalHDD = L"D:\\gone.img"; },
       L"Unable to find \"D:\\gone.img\"", true},
      {"ISO missing",
       [](StartRoom& r) {
         r.entry().CDDVDName = L"D:\\gone.iso";
         r.entry().CDDVDType = CdDvdType::File;
       },
       L"Unable to find \"D:\\gone.iso\"", true},
      {"CD/DVD device missing",
       [](StartRoom& r) { r.entry().CDDVDName = L"Gone DVD"; },
       L"\"Gone DVD\" doesn't exist on this system", true},
      {"CD/DVD device cannot be opened",
       [](StartRoom& r) {
         r.cdroms.Add("R:", "Acme DVD");
         // The device is listed, but no volume R: exists to open.
         r.entry().CDDVDName = L"Acme DVD";  // no volume R: in the room
       },
       L"Cannot access the \"Acme DVD\"", true},
      {"CD/DVD device without medium",
       [](StartRoom& r) {
         r.cdroms.Add("R:", "Acme DVD");
         // has_medium = false lets the device open but fails its medium check.
         r.disks.AddVolume('R', {DriveType::CdRom, std::nullopt}).has_medium = false;
         r.entry().CDDVDName = L"Acme DVD";
       },
       L"Cannot access the medium from \"Acme DVD\"", true},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    StartRoom r;
    stop.arrange(r);
    r.Start();  // every box gets its default answer, No
    EXPECT_TRUE(r.processes.requests().empty());
    ASSERT_FALSE(r.user.boxes().empty());
    const MessageBoxRequest& last = r.user.boxes().back();
    // Only the start of the last box is compared; earlier boxes of a case are not checked here.
    EXPECT_EQ(last.text.substr(0, std::wstring(stop.question_start).size()), stop.question_start);
    EXPECT_EQ(last.buttons, MessageButtons::YesNo);
    // Default button 2, No, is what the fake user answers when nothing is queued.
    EXPECT_EQ(last.default_button, 2);
    EXPECT_EQ(last.icon, MessageIcon::Warning);
    EXPECT_EQ(last.caption, L"Warning");
    EXPECT_EQ(last.owner, kNoWindow);
    // Hide, release and show run on every No path.
    EXPECT_EQ(r.window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
    // Only a Start whose volumes were prepared asks Windows to re-read the stick.
    const auto codes = r.disks.ControlCodes("\\\\.\\PHYSICALDRIVE2");
    // A stick whose preparation failed partway is not re-read.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ioctl::kDiskUpdateProperties),
              stop.volumes_prepared ? 1 : 0);
    r.ExpectCleanedUp();
  }
}

// An image or ISO on a drive the VM gets could not be read once the drive's volumes are locked
// and dismounted: the Start says so and ends before any volume is touched.
TEST(StartFrame, AnImageOnADriveHandedToTheVmIsRefusedBeforeAnythingIsLocked) {
  struct Case {
    const char* name;
    void (*arrange)(StartRoom&);
    // The refusal prefix is compared up to its own length with wcslen.
    const wchar_t* refused;  // the box's text; empty: the Start goes on
  };
  const Case cases[] = {
      {"ISO on the stick",
       [](StartRoom& r) {
         r.files.AddFile(L"E:\\boot.iso", {});
         r.entry().CDDVDName = L"E:\\boot.iso";
         r.entry().CDDVDType = CdDvdType::File;
       },
       L"\"E:\\boot.iso\" lies on \"Acme Flash, 14.9 GB\", a drive this entry hands to the VM !\r\n\r\nThe "
       L"drive's volumes are taken from the host before the VM starts, so QEMU could not read the file.\r\n\r\n"
       L"QEMU was not started. Copy the file to another drive and choose it there for this entry."},
      {"image on the second drive, named in its long form",
       [](StartRoom& r) {
         r.settings.ShowSecondDriveOption = true;
         // The second drive's G: is handed over only when the option is shown.
         r.entry().SecondDriveName = kCardName;
         r.files.AddFile(L"\\\\?\\g:\\disk.img", {});
         // A long-form, lower-case path still resolves to G: and so to the card.
         r.entry().InternalHDD = L"\\\\?\\g:\\disk.img";
       },
       L"\"\\\\?\\g:\\disk.img\" lies on \"Acme Card, 7.45 GB\", a drive this entry hands to the VM !"},
      {"ISO on the stick's volume mounted in a folder",
       [](StartRoom& r) {
         // The stick's volume also mounted in a folder makes paths under that folder lie on the
         // stick.
         r.disks.volume('E').folders.push_back(L"C:\\Mount\\Stick\\");
         r.files.AddFile(L"C:\\Mount\\Stick\\boot.iso", {});
         r.entry().CDDVDName = L"C:\\Mount\\Stick\\boot.iso";
         r.entry().CDDVDType = CdDvdType::File;
       },
       L"\"C:\\Mount\\Stick\\boot.iso\" lies on \"Acme Flash, 14.9 GB\", a drive this entry hands to the VM !"},
      {"image on a drive the VM does not get",
       [](StartRoom& r) {
         r.files.AddFile(L"G:\\disk.img", {});
         // Without the second-drive option the card is not handed over, so an image on G: is
         // allowed.
         r.entry().InternalHDD = L"G:\\disk.img";
       },
       L""},
      {"a CD/DVD device's name is no file",
       [](StartRoom& r) {
         r.files.AddFile(L"E:\\x", {});
         // A device-type name is looked up among the CD/DVD devices, never as a file, so it cannot
         // lie on a handed-over drive.
         r.entry().CDDVDName = L"E:\\x";  // CDDVDType Device: looked up as a device, not found, Yes
         r.user.Answer(MessageResult::Yes);
       },
       L""},
      {"a missing ISO is asked about later",
       [](StartRoom& r) {
         r.entry().CDDVDName = L"E:\\gone.iso";
         r.entry().CDDVDType = CdDvdType::File;
         // A missing file lies on no drive. It is left to the later missing-file question,
         // answered Yes here.
         r.user.Answer(MessageResult::Yes);
       },
       L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom r;
    c.arrange(r);
    r.Start();
    // An empty expected text means the Start went on: one launch, and E: dismounted once.
    if (*c.refused == L'\0') {
      EXPECT_EQ(r.processes.requests().size(), 1u);
      EXPECT_EQ(r.disks.volume('E').dismounts, 1);
    } else {
      ASSERT_EQ(r.user.boxes().size(), 1u);
      const MessageBoxRequest& box = r.user.boxes()[0];
      EXPECT_EQ(box.text.substr(0, std::wcslen(c.refused)), c.refused);
      EXPECT_EQ(box.caption, L"Error");
      EXPECT_EQ(box.buttons, MessageButtons::Ok);
      EXPECT_EQ(box.owner, kNoWindow);
      EXPECT_TRUE(r.processes.requests().empty());
      // E:, F: and G: are the room's volumes; none may be flushed, locked or dismounted before the
      // refusal.
      for (const char letter : {'E', 'F', 'G'}) {
        const fakes::FakeVolume& volume = r.disks.volume(letter);
        EXPECT_EQ(volume.flushes + volume.lock_attempts + volume.dismounts, 0) << letter << ": touched";
      }
      // No device may even be opened read-write before the refusal.
      for (const fakes::DiskCall& call : r.disks.calls()) {
        EXPECT_FALSE(call.what == "open" && call.code == static_cast<std::uint32_t>(DiskAccess::ReadWrite))
            << call.path << " opened for writing";
      }
    }
    r.ExpectCleanedUp();
  }
}

// A drive that cannot be handed over safely stops the Start with an error, before any volume is
// opened for writing: the system's disks are not known, or a volume of the stick also lies on a
// disk that stays with the host, or a volume's disks cannot be read.
TEST(StartFrame, WhatCannotBeHandedOverSafelyStopsTheStartBeforeAnyVolumeIsTouched) {
  struct Stop {
    const char* name;
    void (*arrange)(StartRoom&);
    const wchar_t* text_start;
  };
  const Stop stops[] = {
      {"the system's disks are unknown", [](StartRoom& r) { r.data.system_disks = SystemDisks::Unknown(2); },
       L"Could not find out which disks the system runs from !\r\n\r\nSystem message: System error 2."},
      {"a volume of the stick spans the system disk",
       [](StartRoom& r) { r.disks.volume('E').extents = std::vector<fakes::FakeExtent>{{2u}, {0u}}; },
       L"The volume 'E' lies on \"Acme Flash, 14.9 GB\" (\\\\.\\PHYSICALDRIVE2) and also on "
       L"\\\\.\\PHYSICALDRIVE0, a disk that is not handed over !"},
      {"a volume without letter whose disks cannot be read",
       [](StartRoom& r) { r.disks.AddUnletteredVolume({.type = DriveType::Fixed, .extents_error = 1}); },
       L"Could not find out on which disks the volume '\\\\?\\Volume{"},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    StartRoom r;
    stop.arrange(r);
    r.Start();
    EXPECT_TRUE(r.processes.requests().empty());
    ASSERT_EQ(r.user.boxes().size(), 1u);
    const MessageBoxRequest& box = r.user.boxes()[0];
    EXPECT_TRUE(box.text.starts_with(stop.text_start)) << ToUtf8(box.text);
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.owner, kNoWindow);
    for (const fakes::DiskCall& call : r.disks.calls()) {
      EXPECT_FALSE(call.what == "open" && call.code == static_cast<std::uint32_t>(DiskAccess::ReadWrite))
          << call.path;
      // No lock ioctl was sent to any device either.
      EXPECT_FALSE(call.what == "ioctl" && call.code == ioctl::kLockVolume) << call.path;
    }
    EXPECT_EQ(r.disks.volume('E').dismounts, 0);
    const auto codes = r.disks.ControlCodes("\\\\.\\PHYSICALDRIVE2");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ioctl::kDiskUpdateProperties), 0) << "not prepared";
    // The frame still hides, releases and shows.
    EXPECT_EQ(r.window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
    r.ExpectCleanedUp();
  }
}

TEST_F(StartFrameTest, WithoutASelectedEntryOnlyTheCleanUpRuns) {
  // Neither row selects an entry of the room's list, so no drive or volume is opened.
  for (const int row : {-1, 1}) {
    const int mode_changes = disks.error_mode_changes();
    Start(row);
    // No "hide", because nothing was started; release and show still run.
    EXPECT_EQ(window.Sequence(), (std::vector<std::string>{"release", "show"}));
    EXPECT_TRUE(disks.calls().empty());
    // The error mode is switched off and restored even without an entry.
    EXPECT_EQ(disks.error_mode_changes() - mode_changes, 2);  // switched off and restored
    // Events are cleared so the next row's sequence stands alone; disk calls stay empty and need
    // no reset.
    window.events.clear();
  }
  // With the list emptied, row 0 selects nothing as well and asks nothing.
  entries.clear();
  Start(0);
  EXPECT_EQ(window.Sequence(), (std::vector<std::string>{"release", "show"}));
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(StartFrameTest, CleanUpClosesReReadsRestoresReleasesAndShowsInThisOrder) {
  settings.ShowSecondDriveOption = true;
  entry().SecondDriveName = kCardName;
  std::uint32_t mode_while_running = 0;
  int devices_while_running = 0;
  // The callback runs while QEMU is running and reads the disk room's state at that moment.
  processes.Script(fakes::FakeRun::During([&] {
    mode_while_running = disks.error_mode();
    devices_while_running = disks.open_handles();
  }));
  Start();
  // QEMU ran with the three volumes of both drives held open and critical errors off.
  EXPECT_EQ(devices_while_running, 3);
  // Critical errors are off while QEMU runs.
  EXPECT_EQ(mode_while_running, kSemFailCriticalErrors);
  // Both handed drives are re-read, in drive order.
  EXPECT_EQ(ReReadDrives(), (std::vector<std::string>{"\\\\.\\PHYSICALDRIVE2", "\\\\.\\PHYSICALDRIVE3"}));
  ASSERT_EQ(window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
  const FakeStartWindow::Event& release = window.events[1];
  // At release no device is still open and the error mode is back to 0.
  EXPECT_EQ(release.open_devices, 0);
  EXPECT_EQ(release.error_mode, 0u);
  // The release event recorded every disk call made, so the re-reads came before it.
  EXPECT_EQ(release.disk_calls, disks.calls().size());  // nothing after the release
  // The Start ends with the 200 ms pause after a normal QEMU exit.
  EXPECT_EQ(clock.sleeps().back(), 200ms);
  EXPECT_TRUE(user.boxes().empty());
}

// Windows re-reads no partition table of a drive while one of its volumes is held open.
TEST_F(StartFrameTest, TheCleanUpReleasesTheVolumesBeforeTheDrivesAreReRead) {
  // The room, telling how many devices were open whenever a drive is opened after the VM ended.
  class Watched : public DiskService {
   public:
    // Wraps the room and forwards every call. It records how many devices were open each time a
    // physical drive is opened after QEMU ended.
    Watched(fakes::FakeDiskRoom& room, const bool& vm_ended) : room_(room), vm_ended_(vm_ended) {}
    DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override {
      // `vm_ended` is read by reference, so only the clean-up's drive opens are recorded.
      if (vm_ended_) open_before_drive.push_back(room_.open_handles());
      return room_.OpenPhysicalDrive(number, access);
    }
    DiskOpenResult OpenVolume(char letter, DiskAccess access) override { return room_.OpenVolume(letter, access); }
    DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override {
      return room_.OpenVolumePath(path, access);
    }
    VolumeNamesResult FindVolumes() override { return room_.FindVolumes(); }
    VolumeNamesResult VolumePathNames(const std::wstring& name) override { return room_.VolumePathNames(name); }
    VolumeNameResult VolumePathOf(const std::wstring& path) override { return room_.VolumePathOf(path); }
    VolumeNameResult VolumeNameOf(const std::wstring& point) override { return room_.VolumeNameOf(point); }
    DriveType VolumeRootType(const std::wstring& root) override { return room_.VolumeRootType(root); }
    DriveType RootDriveType(char letter) override { return room_.RootDriveType(letter); }
    std::uint32_t SetErrorMode(std::uint32_t mode) override { return room_.SetErrorMode(mode); }
    std::vector<int> open_before_drive;

   private:
    fakes::FakeDiskRoom& room_;
    const bool& vm_ended_;
  };
  settings.ShowSecondDriveOption = true;
  entry().SecondDriveName = kCardName;
  bool vm_ended = false;
  int held_while_running = 0;
  processes.Script(fakes::FakeRun::During([&] {
    held_while_running = disks.open_handles();
    // Set inside the run, so every later drive open belongs to the clean-up.
    vm_ended = true;
  }));
  Watched watched(disks, vm_ended);
  // RunStartFrame is called directly here, so the drive-name index is built first, as the other
  // direct call also does.
  BuildDriveNameIndex(index, entries, settings.ShowSecondDriveOption);
  StartServices os = Services();
  // The room's services with the disk service replaced by the wrapper, in StartServices' field
  // order.
  StartServices watched_os{watched,    os.boxes,    os.error_texts, os.locale,       os.files,      os.clock,
                           os.processes, os.progress, os.clipboard,   os.cdrom_drives, os.qemu_host, os.mounts};
  RunStartFrame(watched_os, data, virtualbox, window, 0);
  EXPECT_EQ(held_while_running, 3);
  // One drive open per handed drive, each with zero devices held.
  EXPECT_EQ(watched.open_before_drive, (std::vector<int>{0, 0})) << "a volume was still held at a re-read";
  EXPECT_EQ(ReReadDrives(), (std::vector<std::string>{"\\\\.\\PHYSICALDRIVE2", "\\\\.\\PHYSICALDRIVE3"}));
}

TEST_F(StartFrameTest, DriveZeroAndNoDriveAreNeverReRead) {
  // A machine that runs Windows from drive 5 and has the stick as drive 0.
  data.system_disks = SystemDisks::Of({5});
  disks.RemoveDrive(2);
  disks.AddDrive(0, Drive("Flash", 16'008'609'792));
  // E: now lies on drive 0, the stick, and C: on the system drive 5.
  disks.volume('E').device_number = 0u;
  disks.volume('C').device_number = 5u;
  Start();
  EXPECT_EQ(processes.requests().size(), 1u);
  // Drive 0 was handed over and its volume prepared, yet it gets no re-read.
  EXPECT_EQ(disks.volume('E').dismounts, 1);  // drive 0's volumes were prepared
  EXPECT_TRUE(ReReadDrives().empty());
  // No call reached the no-drive path.
  for (const fakes::DiskCall& call : disks.calls()) EXPECT_NE(call.path, "NoDrive");
}

TEST_F(StartFrameTest, ADeviceChangeDuringStartMarksTheDrivesOnceAtTheEnd) {
  // The flag is already set when the Start begins. The Start must clear it there, so only a change
  // during this Start counts.
  device_change_noted = true;  // from before this Start: cleared at its beginning
  processes.Script(fakes::FakeRun::During([&] {
    // Pulling the stick while QEMU runs sets the flag again.
    disks.RemoveDrive(2);  // the stick is pulled while QEMU runs
    device_change_noted = true;
  }));
  entry().FirstDrivePresent = true;
  Start();
  EXPECT_FALSE(device_change_noted);
  // The flag makes the entry's drive be looked up again; drive 2 is gone, so the entry is marked
  // absent.
  EXPECT_FALSE(entry().FirstDrivePresent);
  const auto& events = window.events;
  ASSERT_EQ(window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
  // The marking's disk calls fall between release and show.
  EXPECT_GT(events[2].disk_calls, events[1].disk_calls) << "marked between release and show";

  // Without a change nothing is marked.
  window.events.clear();
  // The stick is back, but with no change noted it is not looked up again. The entry keeps its
  // absent mark.
  disks.AddDrive(2, Drive("Flash", 16'008'609'792));
  Start();
  EXPECT_EQ(events[2].disk_calls, events[1].disk_calls);
  EXPECT_FALSE(entry().FirstDrivePresent);
}

TEST_F(StartFrameTest, AnUnexpectedErrorStillCleansUpAndReachesTheCaller) {
  // The exception comes from inside the fake run, while the drives are held.
  processes.Script(fakes::FakeRun::During([] { throw std::runtime_error("lost"); }));
  EXPECT_THROW(Start(), std::runtime_error);
  // The frame still hides, releases and shows.
  EXPECT_EQ(window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
  // The stick is re-read on the way out.
  EXPECT_EQ(ReReadDrives(), (std::vector<std::string>{"\\\\.\\PHYSICALDRIVE2"}));
}

TEST_F(StartFrameTest, AVirtualBoxEntryRunsItsOwnSequenceInTheFrame) {
  entry().Type = VMType::VirtualBox;
  Start();
  EXPECT_EQ(window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
  // The VirtualBox road starts no QEMU process.
  EXPECT_TRUE(processes.requests().empty());
}

TEST_F(StartFrameTest, AHostWithoutTheVirtualBoxRoadStartsQemuEntriesOnlyAndStillCleansUp) {
  BuildDriveNameIndex(index, entries, false);
  StartServices os = Services();
  // This overload takes no VirtualBox road. A QEMU entry still runs normally.
  RunStartFrame(os, data, window, 0);
  EXPECT_EQ(processes.requests().size(), 1u);

  // A VirtualBox entry is refused by such a host before its Start; one that gets here is a fault.
  entry().Type = VMType::VirtualBox;
  window.events.clear();
  const std::size_t disk_calls = disks.calls().size();
  // The fault is thrown before any device work.
  EXPECT_THROW(RunStartFrame(os, data, window, 0), std::logic_error);
  EXPECT_EQ(window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
  EXPECT_EQ(disks.calls().size(), disk_calls) << "no drive or volume was touched";
  // The only launch is still the one from the QEMU run above.
  EXPECT_EQ(processes.requests().size(), 1u);
}

TEST_F(StartFrameTest, QemuStartsInItsFolderWithTheEntrysWindowAndPriority) {
  entry().Run = RunMode::FullscreenOrHidden;
  entry().Priority = ProcessPriority::High;
  Start();
  ASSERT_EQ(processes.requests().size(), 1u);
  const ProcessRequest& request = processes.requests()[0];
  // The working folder is QemuPath's folder, with its trailing backslash.
  EXPECT_EQ(request.working_folder, L"C:\\Q\\");
  // FullscreenOrHidden starts QEMU hidden.
  EXPECT_EQ(request.show, ShowCommand::Hide);
  EXPECT_EQ(request.creation_flags, 0x80u | 0x10u);
  EXPECT_TRUE(request.inherit_handles);
  // The wait has no time limit.
  EXPECT_EQ(processes.waits(), (std::vector<std::chrono::milliseconds>{kWaitForever}));

  // A bare file name has no folder, so the working folder is left empty; the name is still quoted
  // on the line.
  settings.QemuPath = L"qemu.exe";  // no folder: the program's own current folder
  Start();
  EXPECT_EQ(processes.requests()[1].working_folder, L"");
  EXPECT_EQ(processes.requests()[1].command_line.substr(0, 12), L"\"qemu.exe\"  ");
}

TEST_F(StartFrameTest, AQemuThatCannotBeStartedIsReportedWithTheSystemText) {
  // Launch fails with system error 2, so no process runs and there is no exit code.
  processes.Script(fakes::FakeRun::Failing(2));
  Start();
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0],
            (MessageBoxRequest{NamingLog(L"Unable to launch QEMU !\r\n\r\nSystem message: System error 2."),
                               L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}));
  EXPECT_EQ(last_system_error, 2u);
  // Nothing goes to the clipboard, since there is no failure line to copy.
  EXPECT_EQ(clipboard.sets, 0);
}

TEST_F(StartFrameTest, AFailingQemuLeavesItsLineOnTheClipboardAndSaysSo) {
  entry().Name = L"Büro";
  entry().ExeParams = L"-name \"Büro 50%\" -boot c";
  // Both an exit code of 3 and no exit code at all count as a failure.
  for (const std::optional<std::uint32_t> code : {std::optional<std::uint32_t>(3), std::optional<std::uint32_t>()}) {
    SCOPED_TRACE(code ? "exit code 3" : "no exit code");
    processes.Script(fakes::FakeRun::Exiting(code));
    // The fixture is reused across turns, so each turn checks only its own sleeps.
    clock.ClearSleeps();
    Start();
    // QEMU itself receives the percent sign unchanged.
    EXPECT_EQ(StartedLine(), StickLine() + L" -name \"Büro 50%\" -boot c -m 512 -soundhw sb16");
    // A batch file reads "%%" as "%".
    const std::wstring batch = StickLine() + L" -name \"Büro 50%%\" -boot c -m 512 -soundhw sb16\r\npause";
    EXPECT_EQ(clipboard.unicode_text, batch);
    // The clipboard gets the text twice: as Unicode and converted to the locale's code page.
    EXPECT_EQ(clipboard.text, locale.ToCodePage(batch));
    ASSERT_FALSE(user.boxes().empty());
    const MessageBoxRequest& box = user.boxes().back();
    EXPECT_EQ(box.text.substr(0, 26), L"QEMU returned error !\r\n\r\nT");
    EXPECT_EQ(box.caption, L"Warning");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_TRUE(clock.sleeps().empty()) << "no pause after a failure";
  }
}

// A wait that fails would read STILL_ACTIVE (259) as QEMU's exit code; the QEMU that may still
// run keeps its drives until the user has clicked OK.
TEST_F(StartFrameTest, AFailedWaitIsAnErrorAndTheDrivesWaitForOk) {
  // The wait fails after QEMU was launched.
  processes.Script(fakes::FakeRun::WaitFailing());
  Start();
  ASSERT_EQ(processes.requests().size(), 1u);
  EXPECT_EQ(user.boxes(),
            (std::vector<MessageBoxRequest>{
                {NamingLog(L"The program could not wait for QEMU to end !\r\n\r\nQEMU may still be running: close "
                           L"it, then click OK to give the drives back to the host."),
                 L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}}));
  // No clipboard copy and no pause follow.
  EXPECT_EQ(clipboard.sets, 0) << "no failure line: QEMU's exit code is unknown";
  EXPECT_TRUE(clock.sleeps().empty());
  // The re-read still happens, after the user's OK.
  EXPECT_EQ(ReReadDrives(), (std::vector<std::string>{"\\\\.\\PHYSICALDRIVE2"}));
}

TEST_F(StartFrameTest, AClipboardHeldByAnotherProgramIsToldInsteadOfACopiedLine) {
  processes.Script(fakes::FakeRun::Exiting(1));
  // Setting the clipboard fails, as when another program holds it.
  clipboard.fails = true;
  Start();
  // One attempt is made, then the box says why there is no line.
  EXPECT_EQ(clipboard.sets, 1);
  EXPECT_EQ(user.boxes(),
            (std::vector<MessageBoxRequest>{
                {NamingLog(L"QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto "
                           L"see if any are missing or spelled wrong.\r\nIf you are using the default parameters\r\n"
                           L"you should adapt them to your QEMU version.\r\n\r\nThe command line could not be copied "
                           L"into the clipboard: another program is using it.\r\nClose that program and start this "
                           L"entry again to "
                           L"get the command line."),
                 L"Warning", MessageButtons::Ok, MessageIcon::Warning, 1, kNoWindow}}));
}

TEST_F(StartFrameTest, ACommandLineWindowsCannotTakeIsRefusedAndNothingStarts) {
  // The line's length with empty parameters. Each parameter character adds one, so parameters of
  // kMaxCommandLineLength − fixed characters give a line of exactly the maximum.
  const std::size_t fixed = (StickLine() + L"  -m 512 -soundhw sb16").size();
  entry().ExeParams = std::wstring(kMaxCommandLineLength - fixed, L'x');
  Start();
  ASSERT_EQ(processes.requests().size(), 1u);
  EXPECT_EQ(StartedLine().size(), kMaxCommandLineLength);  // 32,766: the longest Windows takes

  // One character more, 32,767, is refused before the launch, so requests stay at one.
  entry().ExeParams += L"x";
  Start();
  EXPECT_EQ(processes.requests().size(), 1u);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0],
            (MessageBoxRequest{NamingLog(L"The QEMU command line is too long: 32767 characters, Windows "
                                         L"accepts at most 32766 !\r\n\r\nQEMU was not started. Shorten the "
                                         L"parameters of this entry."),
                               L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}));
  // Both Starts re-read the stick, so the length check comes after the volumes were prepared.
  EXPECT_EQ(ReReadDrives().size(), 2u);  // both Starts prepared the stick
}

// What the user answers about the image and the CD/DVD device, and what the line then holds.
TEST(StartFrame, TheCdDvdAnswersShapeTheLine) {
  struct Case {
    const char* name;
    void (*arrange)(StartRoom&);
    // The expected boxes, each matched by its beginning.
    std::vector<std::wstring> questions;  // the beginnings of the boxes, in order; each answered Yes
    // The expected tail is compared after "-boot c" and before "-m 512".
    const wchar_t* cd_and_image;          // the line's end after "-boot c"
  };
  const Case cases[] = {
      {"a device that cannot be opened is still handed over",
       [](StartRoom& r) {
         r.cdroms.Add("R:", "Acme DVD");
         // open_fails makes the device unopenable; Yes still hands it over.
         r.disks.AddVolume('R', {DriveType::CdRom, std::nullopt}).open_fails = true;
       },
       {L"Cannot access the \"Acme DVD\""}, L" -cdrom r:"},
      {"a device without a medium is still handed over",
       [](StartRoom& r) {
         r.cdroms.Add("R:", "Acme DVD");
         r.disks.AddVolume('R', {DriveType::CdRom, std::nullopt}).has_medium = false;
       },
       {L"Cannot access the medium from \"Acme DVD\""}, L" -cdrom r:"},
      {"a device that is not there is left out",
       [](StartRoom&) {}, {L"\"Acme DVD\" doesn't exist"}, L""},
      // The image's place counts the named CD/DVD even when it is left out.
      {"two drives, an image and a device left out: the image on -hdd",
       [](StartRoom& r) {
         r.settings.ShowSecondDriveOption = true;
         // Two drives with an image and a named but dropped device: the image still skips to -hdd.
         r.entry().SecondDriveName = kCardName;
         r.files.AddFile(L"D:\\disk.img", {});
         r.entry().InternalHDD = L"D:\\disk.img";
       },
       {L"\"Acme DVD\" doesn't exist"}, L" -hdd \"D:\\disk.img\""},
      {"the image is asked about before the device",
       [](StartRoom& r) { r.entry().InternalHDD = L"D:\\gone.img"; },
       {L"Unable to find \"D:\\gone.img\"", L"\"Acme DVD\" doesn't exist"}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom r;
    // Every case names "Acme DVD". Only the first two add it to the room.
    r.entry().CDDVDName = L"Acme DVD";
    c.arrange(r);
    // One Yes per expected question.
    for (std::size_t n = 0; n < c.questions.size(); ++n) r.user.Answer(MessageResult::Yes);
    r.Start();
    const std::vector<std::wstring> texts = r.user.BoxTexts();
    ASSERT_EQ(texts.size(), c.questions.size());
    for (std::size_t n = 0; n < texts.size(); ++n) {
      EXPECT_EQ(texts[n].substr(0, c.questions[n].size()), c.questions[n]) << "box " << n;
    }
    const std::wstring line = r.StartedLine();
    // 7 is the length of "-boot c", so `after` starts right behind it.
    const std::wstring after = line.substr(line.find(L"-boot c") + 7);
    EXPECT_EQ(after, std::wstring(c.cd_and_image) + L" -m 512 -soundhw sb16") << "line: " << line;
    // Each case must also leave the room cleaned up.
    r.ExpectCleanedUp();
  }
}

}  // namespace
}  // namespace kelvane
