// A QEMU Start in process over the real Win32 services (the host's drives are the fake disk
// room) against the QEMU stand-in, while another thread acts as another program would during
// the VM: it sends each of the program's top-level windows a settings change, as a broadcast
// reaches them, sends the hidden main window a command and a close request, sends the
// device-notification window a volume arrival, and posts a key and a click to the main window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dbt.h>

#include <atomic>
#include <map>
#include <thread>

#include "fakes/fake_disk_room.h"
#include "gui_test_kit.h"
#include "standin_paths.h"
#include "ui/main_list_view.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::ImageOf;
using testing_ui::UiProgram;

constexpr char kStick[] = "Acme Flash, 14.9 GB";
constexpr char kSpare[] = "Acme Spare, 14.9 GB";

VMentry QemuEntry(const wchar_t* name, const char* drive) {
  VMentry e;
  e.Name = name;
  e.Type = VMType::Qemu;
  e.FirstDriveName = drive;
  e.Run = RunMode::FullscreenOrHidden;  // QEMU hidden
  return e;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What the other thread saw while the VM ran.
struct DuringTheVm {
  bool vm_seen = false;
  std::map<std::wstring, testkit::SentMessage> settings_change;  // by window class
  testkit::SentMessage command;
  testkit::SentMessage close;
  testkit::SentMessage device_change;
  bool noted = false;           // the program had noted the change when it answered
  bool marked_early = false;    // ... or had already marked the drive present
  bool start_had_ended = false;  // a send was answered only after the Start
};

TEST(AnsweringStart, TheProgramsWindowsAnswerDuringTheVmAndTheDeviceChangeIsKeptForTheCleanUp) {
  // The system's C: on drive 0 (its disks known, as start-up needs) and the stick's E: on drive 2.
  testing_ui::StickRoom stick;
  fakes::FakeDiskRoom& room = stick.room;
  UiProgram p({QemuEntry(L"Stick", kStick), QemuEntry(L"Spare", kSpare)}, room);
  ASSERT_TRUE(::IsWindow(p.main()));
  const int drive_column = p.form.model().ColumnOfTag(kFirstDriveTag);
  ASSERT_EQ(ImageOf(p.list(), 0, drive_column), kImageDrivePresent);
  ASSERT_EQ(ImageOf(p.list(), 1, drive_column), kImageDriveAbsent);

  const std::wstring folder = testkit::FreshFolder(L"kelvane-answering");
  const std::wstring log = folder + L"standin.log";
  const std::wstring end = folder + L"end";
  p.data.settings().QemuPath = testkit::BuildPath(QEMU_STANDIN_7_2);
  p.data.settings().WaitTimeToFlush = 0;
  ::SetEnvironmentVariableW(testkit::kStandinLogVariable, log.c_str());
  ::SetEnvironmentVariableW(testkit::kStandinRunVariable, L"20000");
  ::SetEnvironmentVariableW(testkit::kStandinEndVariable, end.c_str());

  const HWND main = p.main();
  const HWND notifications = p.form.notification_window();
  std::atomic<bool> start_ended = false;
  DuringTheVm seen;
  std::thread other([&] {
    for (int waited = 0; waited < 20000 && !Exists(log); waited += 20) ::Sleep(20);
    seen.vm_seen = Exists(log);
    // Found by process, as a test must on a shared desktop; a broadcast would reach them the same way.
    for (HWND w : testkit::TopLevelWindowsOf(::GetCurrentProcessId())) {
      seen.settings_change[testkit::ClassNameOf(w)] =
          testkit::SendWithLimit(w, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"), 2000);
    }
    // Another program's commands and close request reach the hidden window as sent messages:
    // answered, but the entries and the window the Start works with stay as they are.
    seen.command = testkit::SendWithLimit(main, WM_COMMAND, kMenuMoveDown, 0, 2000);
    seen.close = testkit::SendWithLimit(main, WM_CLOSE, 0, 0, 2000);
    ::PostMessageW(main, WM_KEYDOWN, VK_DELETE, 0);
    ::PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The spare stick is plugged in while the VM runs. The GUI thread touches the room only
    // inside the answer to this message, which comes after.
    fakes::FakeDrive spare;
    spare.product = "Spare";
    room.AddDrive(3, spare);
    room.AddVolume('F', {.device_number = 3u});
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << ('F' - 'A');
    seen.device_change = testkit::SendWithLimit(notifications, WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                                                reinterpret_cast<LPARAM>(&volume), 2000);
    seen.noted = p.data.device_change_noted();
    seen.marked_early = p.data.entries()[1].FirstDrivePresent;
    seen.start_had_ended = start_ended;
    testkit::EndStandinRuns(end);
  });

  ListView_SetItemState(p.list(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  testkit::SendCommand(main, kIdStart);
  start_ended = true;
  other.join();
  ::SetEnvironmentVariableW(testkit::kStandinLogVariable, nullptr);
  ::SetEnvironmentVariableW(testkit::kStandinRunVariable, nullptr);
  ::SetEnvironmentVariableW(testkit::kStandinEndVariable, nullptr);

  ASSERT_TRUE(seen.vm_seen) << "QEMU was started";
  EXPECT_NE(testkit::ReadStandinLog(log).command_line.find(L"file=\\\\.\\PhysicalDrive2,"), std::wstring::npos);
  EXPECT_FALSE(seen.start_had_ended) << "everything was answered while the VM ran";
  // The hidden main window, the application window and the device-notification window at least.
  for (const wchar_t* window_class : {L"TfrmMain", L"TApplication", L"TComponentDrive"}) {
    EXPECT_EQ(seen.settings_change.count(window_class), 1u) << window_class;
  }
  for (const auto& [window_class, sent] : seen.settings_change) {
    EXPECT_TRUE(sent.answered) << window_class;
    EXPECT_LT(sent.ms, 500u) << window_class;
  }
  EXPECT_TRUE(seen.command.answered && seen.close.answered);
  ASSERT_TRUE(::IsWindow(main));
  EXPECT_EQ(p.data.entries()[0].Name, L"Stick");
  // The arrival is noted while the window is hidden, and the clean-up marks the drive.
  EXPECT_TRUE(seen.device_change.answered);
  EXPECT_LT(seen.device_change.ms, 500u);
  EXPECT_TRUE(seen.noted);
  EXPECT_FALSE(seen.marked_early);
  EXPECT_TRUE(::IsWindowVisible(main));
  EXPECT_FALSE(p.data.device_change_noted());
  EXPECT_TRUE(p.data.entries()[1].FirstDrivePresent);
  EXPECT_EQ(ImageOf(p.list(), 1, drive_column), kImageDrivePresent);
  EXPECT_EQ(room.open_handles(), 0);
  // The key and the click are still queued: nothing acted on them while the VM ran.
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, main, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_DELETE));
  EXPECT_TRUE(::PeekMessageW(&msg, main, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));

  ::DeleteFileW(log.c_str());
  ::DeleteFileW(end.c_str());
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace kelvane
