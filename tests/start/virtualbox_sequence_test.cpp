// A VirtualBox Start on the machine room: every branch of the sequence from the information
// dialog to the removal after the VM, for the VirtualBox generations of 4.2 to 7.1, with the
// settings file checked before, during and after the VM.
#include <gtest/gtest.h>

#include "start/virtualbox_sequence.h"
#include "vbox_start_room.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

// Each test's room is checked for cleanup in TearDown, after its own expectations.
class VirtualBoxStartTest : public ::testing::Test, public VBoxStartRoom {
 protected:
  void TearDown() override { ExpectCleanedUp(); }
};

TEST_F(VirtualBoxStartTest, TheDrivesAreInTheVmWhileItRunsAndOutAfterwards) {
  std::chrono::system_clock::time_point vm_ended;
  // The time captured while the VM runs lets the test check that last_session_end is set to the
  // moment the VM ended.
  during_vm = [&] { vm_ended = clock.Now(); };
  Start();

  ASSERT_NE(VmRequest(), nullptr);
  ProcessRequest expected;
  expected.command_line = L"\"" + kVirtualBox + L"\" --startvm \"" + kVmId + L"\"";
  expected.working_folder = kFolder;
  expected.show = ShowCommand::ShowNormal;
  expected.creation_flags = 0x20 | 0x10;  // NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE
  expected.inherit_handles = false;
  EXPECT_EQ(*VmRequest(), expected);
  // The direct method edits the file itself, so the VM is the only process started.
  EXPECT_EQ(processes.requests().size(), 1u) << "the direct method runs no job";
  EXPECT_EQ(processes.waits(), std::vector<std::chrono::milliseconds>{kWaitForever});

  // While the VM runs, the file holds the descriptor attached at port 0. Afterwards the file is
  // back to its original bytes, the descriptor is deleted and a "-prev" copy of the original is
  // kept.
  EXPECT_TRUE(Holds(file_during_vm, "location=\"KELVDrive000.vmdk\""));
  EXPECT_TRUE(Holds(file_during_vm, "<AttachedDevice type=\"HardDisk\" port=\"0\" device=\"0\">"));
  EXPECT_EQ(Current(), original);
  EXPECT_FALSE(files.FileExists(kDescriptor));
  EXPECT_EQ(files.Contents(kVmPath + L"-prev"), original);
  // The entry's path is filled in from the MachineEntry whose uuid matches its VMID.
  EXPECT_EQ(entry().PathToVM, kVmPath);  // resolved from VirtualBox.xml
  EXPECT_EQ(last_session_end, vm_ended);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(info.requests().empty());
  EXPECT_TRUE(data.settings.StartMessageShowed);
}

// What the apply noted about the lists reaches the removal: a file laid out by hand (empty lists
// written <X></X>, single quotes) comes back byte for byte.
TEST_F(VirtualBoxStartTest, AFileLaidOutByHandComesBackAsItWas) {
  // The file and `original` are replaced together so the final comparison checks this fixture.
  original = Fixture("hand-quoted-1.16.vbox");
  files.AddFile(kVmPath, original);
  Start();
  EXPECT_TRUE(Holds(file_during_vm, "location=\"KELVDrive000.vmdk\""));
  EXPECT_EQ(Current(), original);
  EXPECT_TRUE(user.boxes().empty());
}

// The dialog's box starts ticked, so the first Start sets StartMessageShowed and the second shows
// nothing.
TEST_F(VirtualBoxStartTest, TheInformationComesOnceUnlessItsBoxIsUnticked) {
  settings.StartMessageShowed = false;
  Start();
  ASSERT_EQ(info.requests().size(), 1u);
  const InfoRequest& shown = info.requests()[0];
  EXPECT_EQ(shown.caption, L"Information");
  EXPECT_EQ(shown.ok_caption, L"OK");
  EXPECT_EQ(shown.check_caption, L"Don't show this next time");
  EXPECT_TRUE(shown.checked);
  EXPECT_EQ(shown.centre_on, kMainWindow);
  EXPECT_EQ(shown.message,
            L"It will take a few seconds to modify the VM configuration file\r\nand another few seconds to "
            L"start it.\r\n\r\nSo please be patient while I carry out these operations.\r\n\r\nClick on OK "
            L"to continue...");
  EXPECT_TRUE(settings.StartMessageShowed);
  Start();
  EXPECT_EQ(info.requests().size(), 1u);

  settings.StartMessageShowed = false;
  // With the box unticked the flag stays false, so each Start shows the dialog again: 1 plus 2
  // makes 3.
  info.UntickOnShow();
  Start();
  Start();
  EXPECT_EQ(info.requests().size(), 3u);
  EXPECT_FALSE(settings.StartMessageShowed);
}

// VMName starts by the uuid and PathToVM by the path, both quoted. ExeParameters passes the text
// as written. Only FullscreenOrHidden appends "--fullscreen", and Maximized adds nothing.
TEST(VirtualBoxCommandLine, EachModeAndFullScreen) {
  VMentry entry = VBoxStartRoom::VBoxEntry();
  entry.PathToVM = kVmPath;
  entry.ExeParams = L"--startvm \"C:\\VMs\\Boot Lab\\Boot Lab.vbox\" --dbg";
  const std::wstring exe = L"\"C:\\VB\\VirtualBox.exe\"";
  const struct {
    LoadMode mode;
    RunMode run;
    std::wstring line;
  } cases[] = {
      {LoadMode::VMName, RunMode::Normal, exe + L" --startvm \"" + kVmId + L"\""},
      {LoadMode::VMName, RunMode::FullscreenOrHidden, exe + L" --startvm \"" + kVmId + L"\" --fullscreen"},
      {LoadMode::PathToVM, RunMode::Maximized, exe + L" --startvm \"C:\\VMs\\Boot Lab\\Boot Lab.vbox\""},
      {LoadMode::ExeParameters, RunMode::Normal, exe + L" " + entry.ExeParams},
      {LoadMode::ExeParameters, RunMode::FullscreenOrHidden, exe + L" " + entry.ExeParams + L" --fullscreen"},
  };
  for (const auto& c : cases) {
    entry.ModeToLoadVM = c.mode;
    entry.Run = c.run;
    EXPECT_EQ(VirtualBoxCommandLine(entry, L"C:\\VB\\VirtualBox.exe"), c.line);
  }
  // A uuid read from VirtualBox.xml stays one argument, whatever it holds.
  entry.ModeToLoadVM = LoadMode::VMName;
  entry.Run = RunMode::Normal;
  entry.VMID = L"x\" --dbg \"y";
  // The quotes inside the uuid are escaped with backslashes, so it stays a single argument.
  EXPECT_EQ(VirtualBoxCommandLine(entry, L"C:\\VB\\VirtualBox.exe"), exe + L" --startvm \"x\\\" --dbg \\\"y\"");
}

TEST_F(VirtualBoxStartTest, FromSixOnTheVmRunnerStartsTheVm) {
  // 6.1 with autodetection starts the VM through the runner, not through VirtualBox.exe.
  Version(6, 1, 50);
  settings.MethodToUpdateTheVM = UpdateMethod::Autodetect;
  entry().Run = RunMode::FullscreenOrHidden;
  Start();
  ASSERT_NE(VmRequest(), nullptr);
  EXPECT_EQ(VmRequest()->command_line, L"\"" + kRunner + L"\" --startvm \"" + kVmId + L"\" --fullscreen");
  EXPECT_EQ(VmRequest()->working_folder, kFolder);
  EXPECT_EQ(VmRequest()->show, ShowCommand::ShowNormal);
  // 6.1 keeps no service waits: after the VM autodetection takes VBoxManage, which finds
  // nothing left to do in the file as VirtualBox would leave it.
  EXPECT_TRUE(Holds(file_during_vm, "KELVDrive000.vmdk"));
}

// A fresh room for each generation: its Manager window is closed once, after one box, and the file
// is still edited for the VM and restored after it.
TEST(VirtualBoxStart, TheManagerOfEachGenerationIsClosedForTheDirectMethod) {
  const struct {
    std::uint16_t major, minor;
    const wchar_t* title;
    const wchar_t* cls;
  } generations[] = {{4, 3, L"Oracle VM VirtualBox Manager", L"QWidget"},
                     {6, 1, L"Oracle VM VirtualBox Manager", L"Qt5QWindowIcon"},
                     {7, 1, L"Oracle VirtualBox Manager", L"Qt672QWindowIcon"}};
  for (const auto& g : generations) {
    VBoxStartRoom r;
    r.Version(g.major, g.minor, 40);
    r.settings.MethodToUpdateTheVM = UpdateMethod::Direct;
    const WindowHandle manager = r.Manager(g.title, g.cls);
    r.Start();
    EXPECT_EQ(r.windows.close_requests, std::vector<WindowHandle>{manager});
    ASSERT_EQ(r.user.boxes().size(), 1u);
    EXPECT_TRUE(StartsWith(r.user.boxes()[0].text, L"VirtualBox Manager was detected."));
    EXPECT_TRUE(Holds(r.file_during_vm, "KELVDrive000.vmdk"));
    EXPECT_EQ(r.Current(), r.original);
    r.ExpectCleanedUp();
  }
}

// The service window is removed once the clock passes 2000 ms. With 35 ms sleeps, 57 sleeps reach
// 1995 ms and the 58th reaches 2030 ms, which ends the wait. After that the file is edited
// directly and no VBoxManage line runs.
TEST_F(VirtualBoxStartTest, FromFiveOnADirectEditWaitsForTheServiceOrGoesThroughVBoxManage) {
  Version(7, 1, 4);
  settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  const WindowHandle service = Service();
  At(2'000ms, [&] { windows.RemoveWindow(service); });
  Start();
  EXPECT_EQ(progress.maximum(), 400);
  EXPECT_EQ(progress.message(), L"Waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...");
  EXPECT_EQ(std::count(clock.sleeps().begin(), clock.sleeps().end(), 35ms), 58);
  EXPECT_TRUE(Holds(file_during_vm, "KELVDrive000.vmdk"));
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"\"VirtualBoxVM.exe\" --startvm \"" + kVmId + L"\""}));
  EXPECT_TRUE(user.boxes().empty());
}

// The service never goes, so each of the two waits uses all 400 sleeps of the 400-step progress.
// The drive is then attached by one VBoxManage job, and only that job and the VM are started.
TEST_F(VirtualBoxStartTest, FromFiveOnAServiceThatStaysLeavesTheChangeToVBoxManage) {
  Version(6, 1, 50);
  settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  Service();  // it never ends
  Start();
  EXPECT_EQ(std::count(clock.sleeps().begin(), clock.sleeps().end(), 35ms), 400 * 2)
      << "waited for before the VM and again before the removal";
  EXPECT_EQ(file_during_vm, original) << "never edited behind the service's back";
  const std::vector<std::wstring> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"\"VBoxManage.exe\" storageattach " + kVmId +
                          L" --storagectl \"SATA\" --port 0 --device 0 --type hdd --medium \"" + kDescriptor + L"\"");
  EXPECT_TRUE(StartsWith(lines[1], L"\"VirtualBoxVM.exe\" --startvm"));
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(windows.terminated.empty()) << "today's service is never ended by force";
}

// On 4.2 the service is started first. The fixture's earlier descriptor is detached and closed,
// then the new one is attached and the VM started. Because the fake VBoxManage leaves the file as
// it is, the same detach and close run again after the VM.
TEST_F(VirtualBoxStartTest, OldVirtualBoxThroughVBoxManageRunsTheJobsInOrder) {
  Version(4, 2, 18);
  settings.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
  original = Fixture("earlier-start-1.16.vbox");
  files.AddFile(kVmPath, original);
  Start();
  const std::wstring detach = L"\"VBoxManage.exe\" storageattach " + kVmId +
                              L" --storagectl \"SATA\" --port 1 --device 0 --medium none";
  const std::wstring close = L"\"VBoxManage.exe\" closemedium disk 3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9";
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{
                         L"\"VBoxSVC.exe\"",  // the service started hidden before the first job
                         detach, close,
                         L"\"VBoxManage.exe\" storageattach " + kVmId +
                             L" --storagectl \"SATA\" --port 1 --device 0 --type hdd --medium \"" +
                             kVmFolder + L"KELVDrive000.vmdk\"",
                         L"\"VirtualBox.exe\" --startvm \"" + kVmId + L"\"",
                         // after the VM the file still holds the earlier descriptor
                         detach, close}));
  // The fake jobs write nothing, so the file is the same during and after the VM.
  EXPECT_EQ(file_during_vm, original);
  EXPECT_EQ(Current(), original);
}

// Each failure mode of the attach job must appear in the box's "Possible reason" text; only the
// start of the text is compared.
TEST(VirtualBoxStart, JobFailuresAreOfferedAsReasons) {
  const struct {
    const char* name;
    fakes::FakeRun run;
    std::wstring reason_start;
  } cases[] = {
      {"a hanging job", fakes::FakeRun::Hanging(),
       L"Out of time waiting for VBoxManage.exe to finish the current job (attaching the drive) !"},
      {"exit code 1", fakes::FakeRun::Exiting(1),
       L"VBoxManage.exe returned error code 1 for the current job (attaching the drive) !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VBoxStartRoom r;
    r.settings.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
    // The lambda captures the case by reference; the case outlives the Start inside the loop.
    r.job_run = [&] { return c.run; };
    r.Start();  // CantAddDrives answered No
    ASSERT_EQ(r.user.boxes().size(), 1u);
    const std::wstring prefix = L"Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: ";
    EXPECT_EQ(r.user.boxes()[0].text.substr(0, prefix.size() + c.reason_start.size()), prefix + c.reason_start);
    EXPECT_EQ(r.VmRequest(), nullptr);
    r.ExpectCleanedUp();
  }
}

// The all-zero VMID matches no MachineEntry, so the lookup fails. With the drive found, the user
// is asked; a Yes still starts the VM with the file untouched.
TEST_F(VirtualBoxStartTest, AFailedLookupIsAskedAboutOnlyWhenADriveIsThere) {
  entry().VMID = L"00000000-0000-4000-8000-000000000000";
  user.Answer(MessageResult::Yes);
  Start();
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text,
            L"Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: could not "
            L"find the VM in VirtualBox configuration files,\r\nplease set a valid VM.\r\n\r\nAre you sure you "
            L"want to continue (not recommended)...?");
  ASSERT_NE(VmRequest(), nullptr);
  EXPECT_EQ(Current(), original);
  // Volume E: was dismounted once before the question, which shows drive preparation came first.
  EXPECT_EQ(disks.volume('E').dismounts, 1) << "the volumes were prepared before the question";

  // No drive resolved (and the user went on without it): no question about the VM at all.
  VBoxStartRoom r;
  r.entry().VMID = L"00000000-0000-4000-8000-000000000000";
  r.entry().FirstDriveName = "Gone Stick, 1.9 GB";
  r.user.Answer(MessageResult::Yes);
  r.Start();
  ASSERT_EQ(r.user.boxes().size(), 1u);
  EXPECT_TRUE(StartsWith(r.user.boxes()[0].text, L"The drive (Gone Stick, 1.9 GB) doesn't seem"));
  ASSERT_NE(r.VmRequest(), nullptr);
  EXPECT_EQ(r.Current(), r.original);
  r.ExpectCleanedUp();
}

// Each stop arranges one cause for a box. The scripted Cancel, or the default button, ends the
// Start before the VM, and the room must show the same cleanup every time.
TEST(VirtualBoxStart, EveryNoOrCancelStopsBeforeTheVmAndCleansUp) {
  struct Stop {
    const char* name;
    // The captureless lambdas below convert to this plain function pointer.
    void (*arrange)(VBoxStartRoom&);
    const wchar_t* last_box;  // the beginning of the last box's text
  };
  const Stop stops[] = {
      {"the Manager's question",
       [](VBoxStartRoom& r) {
         r.settings.MethodToUpdateTheVM = UpdateMethod::Direct;
         r.Manager();
         r.user.Answer(MessageResult::Cancel);
       },
       L"VirtualBox Manager was detected."},
      {"another VM's window",
       [](VBoxStartRoom& r) {
         r.settings.MethodToUpdateTheVM = UpdateMethod::Direct;
         r.windows.AddWindow(L"Other [Running] - Oracle VM VirtualBox", L"QWidget", kManagerProcess);
         r.user.Answer(MessageResult::Cancel);
       },
       L"A VirtualBox VM was detected."},
      {"the VM's own window, VBoxManage method",
       [](VBoxStartRoom& r) {
         r.settings.MethodToUpdateTheVM = UpdateMethod::Autodetect;
         r.windows.AddWindow(L"Boot Lab [Running] - Oracle VirtualBox", L"Qt672QWindowIcon", kRunnerProcess);
         // The running VM window is the one the box is about; the Manager window is there so
         // autodetection chooses VBoxManage.
         r.Manager();  // autodetection: VBoxManage
         r.user.Answer(MessageResult::Cancel);
       },
       L"The VirtualBox VM is already started."},
      {"a service that stays, 4.2",
       [](VBoxStartRoom& r) {
         r.Version(4, 2, 18);
         r.Service();
         r.user.Answer(MessageResult::Cancel);
       },
       L"Out of time waiting for \"VBoxSVC.exe\""},
      {"a service that cannot be ended, 4.3.6",
       [](VBoxStartRoom& r) {
         r.Version(4, 3, 6);
         r.Service();
         // On 4.3.6 the service is ended by force; refusing that leaves the "still opened" box.
         r.windows.refuse_termination = true;
       },
       L"\"VBoxSVC.exe\" is still opened !"},
      {"a missing drive", [](VBoxStartRoom& r) { r.entry().FirstDriveName = "Gone Stick, 1.9 GB"; },
       L"The drive (Gone Stick, 1.9 GB) doesn't seem"},
      {"a failed lookup",
       [](VBoxStartRoom& r) { r.entry().VMID = L"00000000-0000-4000-8000-000000000000"; },
       L"Could not automatically add the drive(s)"},
      {"the boot-order warning",
       [](VBoxStartRoom& r) {
         r.original = Fixture("sata-disk-1.14.vbox");
         r.files.AddFile(kVmPath, r.original);
       },
       L"It seems this VM won't be able to boot from the drive (Acme Flash, 14.9 GB)"},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    VBoxStartRoom r;
    stop.arrange(r);
    r.Start();  // unscripted boxes get their default button: OK, or No
    EXPECT_EQ(r.VmRequest(), nullptr);
    ASSERT_FALSE(r.user.boxes().empty());
    EXPECT_TRUE(StartsWith(r.user.boxes().back().text, stop.last_box)) << std::string(
        r.user.boxes().back().text.begin(), r.user.boxes().back().text.end());
    // Every box in a stopped Start has no owner window.
    for (const MessageBoxRequest& box : r.user.boxes()) EXPECT_EQ(box.owner, kNoWindow);
    EXPECT_EQ(r.Current(), r.original);
    // The main window is hidden, its Start button released, then shown again, exactly once each
    // and in that order.
    EXPECT_EQ(r.window.Sequence(), (std::vector<std::string>{"hide", "release", "show"}));
    r.ExpectCleanedUp();
  }
}

TEST_F(VirtualBoxStartTest, AVmThatCannotBeStartedIsReportedAndItsDrivesStillRemoved) {
  // Every process creation fails with 2. The error is kept in last_system_error, the message names
  // the log, and the drives are still taken out.
  processes.on_create = [](const ProcessRequest&) { return fakes::FakeRun::Failing(2); };
  Start();
  ASSERT_EQ(user.boxes().size(), 1u);
  MessageBoxRequest expected;
  expected.text = NamingLog(L"Unable to launch VirtualBox.exe !\r\n\r\nSystem message: System error 2.");
  expected.caption = L"Error";
  expected.buttons = MessageButtons::Ok;
  expected.icon = MessageIcon::Error;
  EXPECT_EQ(user.boxes()[0], expected);
  EXPECT_EQ(last_system_error, 2u);
  EXPECT_EQ(Current(), original);
  EXPECT_FALSE(files.FileExists(kDescriptor));
}

TEST_F(VirtualBoxStartTest, AFailedWaitForTheVmIsAnErrorAndItsDrivesStillRemoved) {
  processes.on_create = [](const ProcessRequest& r) {
    // Only the VM's wait fails; other processes get a default run.
    return IsVm(r) ? fakes::FakeRun::WaitFailing() : fakes::FakeRun{};
  };
  Start();
  ASSERT_NE(VmRequest(), nullptr);
  EXPECT_EQ(user.BoxTexts(), (std::vector<std::wstring>{NamingLog(L"The program could not wait for the VM to end !"
                                                                  L"\r\n\r\nThe VM may still be running: close it, "
                                                                  L"then click OK.")}));
  EXPECT_EQ(user.boxes()[0].icon, MessageIcon::Error);
  EXPECT_EQ(Current(), original);
}

TEST_F(VirtualBoxStartTest, ALineWindowsRefusesIsNotCutButReported) {
  entry().ModeToLoadVM = LoadMode::ExeParameters;
  // The x's alone are kMaxCommandLineLength characters, so the full line is over the limit.
  entry().ExeParams = L"--startvm \"" + kVmPath + L"\" --comment " + std::wstring(kMaxCommandLineLength, L'x');
  Start();
  // The line is refused before any process starts, yet the attached drives are removed again.
  EXPECT_EQ(VmRequest(), nullptr);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_TRUE(StartsWith(user.boxes()[0].text, L"The VirtualBox command line is too long: "));
  EXPECT_EQ(user.boxes()[0].icon, MessageIcon::Error);
  EXPECT_EQ(Current(), original) << "the drives were taken out again";
}

TEST_F(VirtualBoxStartTest, WithoutRemovalTheDrivesStayInTheVm) {
  // With removal off, the descriptor and its attachment stay after the VM.
  settings.RemoveDriveAfterClosing = false;
  Start();
  EXPECT_TRUE(Holds(Current(), "location=\"KELVDrive000.vmdk\""));
  EXPECT_TRUE(files.FileExists(kDescriptor));
}

TEST_F(VirtualBoxStartTest, AManagerOpenedDuringTheVmIsClosedBeforeTheRemoval) {
  settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  WindowHandle manager = kNoWindow;
  // The Manager window appears only while the VM runs, so it is detected and closed before the
  // removal.
  during_vm = [&] { manager = Manager(); };
  Start();
  EXPECT_EQ(windows.close_requests, std::vector<WindowHandle>{manager});
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_TRUE(StartsWith(user.boxes()[0].text, L"VirtualBox Manager was detected."));
  EXPECT_EQ(Current(), original);

  // Cancelled: the drives stay, and the Start still ends cleanly.
  VBoxStartRoom r;
  r.settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  r.during_vm = [&] { r.Manager(); };
  // Cancelling that box leaves the drive attached, and cleanup still passes.
  r.user.Answer(MessageResult::Cancel);
  r.Start();
  EXPECT_TRUE(Holds(r.Current(), "KELVDrive000.vmdk"));
  r.ExpectCleanedUp();
}

TEST_F(VirtualBoxStartTest, OldVirtualBoxWaitsForThePreviousSessionBeforeVBoxManage) {
  Version(4, 2, 18);
  settings.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
  // The previous session ended 3 s ago; the wait for it shows a 150-step progress.
  last_session_end = clock.Now() - 3'000ms;  // 3 s of 6 s remain
  const WindowHandle service = Service();
  At(1'000ms, [&] { windows.RemoveWindow(service); });
  Start();
  EXPECT_EQ(progress.message(), L"Waiting for the previous VM session to be properly closed...");
  EXPECT_EQ(progress.maximum(), 150);
  // The service goes once the clock passes 1000 ms. With 30 ms sleeps, 33 sleeps reach 990 ms and
  // the 34th reaches 1020 ms, which ends the wait.
  EXPECT_EQ(std::count(clock.sleeps().begin(), clock.sleeps().end(), 30ms), 34);  // until the service is gone
  ASSERT_NE(VmRequest(), nullptr);
}

}  // namespace
}  // namespace kelvane
