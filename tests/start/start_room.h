#pragma once
// The machine room for Start, as Windows has it: drives and volumes, a scripted user,
// processes, the clipboard, WMI's CD/DVD devices, a clock, the progress dialog, VirtualBox's
// windows and the Windows QEMU host, with the main window behind its port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_machine.h"
#include "platform/win32/partition_mounts_win32.h"
#include "platform/win32/qemu_host_win32.h"
#include "start/finish_start.h"
#include "start/start_frame.h"
#include "start/start_log.h"

namespace kelvane {

// The main window: records what the Start did to it, with the state of the room at that moment.
class FakeStartWindow : public StartWindowPort {
 public:
  struct Event {
    std::string what;          // "hide", "release", "show"
    std::uint32_t error_mode;  // the process's error mode then
    int open_devices;          // drives and volumes open then
    std::size_t disk_calls;    // calls that had reached the disk room by then
  };

  explicit FakeStartWindow(const fakes::FakeDiskRoom& room) : room_(room) {}
  void HideMainWindow() override { Record("hide"); }
  void ShowMainWindow() override { Record("show"); }
  void ReleaseStartButton() override { Record("release"); }

  std::vector<std::string> Sequence() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.what);
    return names;
  }
  std::vector<Event> events;

 private:
  void Record(const char* what) {
    events.push_back({what, room_.error_mode(), room_.open_handles(), room_.calls().size()});
  }
  const fakes::FakeDiskRoom& room_;
};

inline constexpr const wchar_t* kQemuPath = L"C:\\Q\\qemu.exe";
// The data folder: the Start journals and the Logs folder.
inline constexpr const wchar_t* kStateFolder = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane";
inline constexpr WindowHandle kMainWindow = 0x77;
inline constexpr const char* kStickName = "Acme Flash, 14.9 GB";  // drive 2, volume E:
inline constexpr const char* kCardName = "Acme Card, 7.45 GB";    // drive 3, volumes F: and G:

// The start of the line for the stick without format=raw: the executable and drive 2.
inline std::wstring StickLine() {
  return L"\"C:\\Q\\qemu.exe\"  -drive file=\\\\.\\PhysicalDrive2,if=ide,index=0,media=disk,snapshot=off";
}

// A host with a system drive 0 (C:), a stick on drive 2 (E:) and a card on drive 3 (F:, G:),
// and one QEMU entry for the stick.
struct StartRoom : fakes::FakeMachine {
  StartRoom() {
    fakes::FakeDrive system;
    system.vendor = "Disko";
    system.product = "System";
    system.bus_type = ioctl::kBusTypeSata;
    disks.AddDrive(0, system);
    disks.AddDrive(2, Drive("Flash", 16'008'609'792));
    disks.AddDrive(3, Drive("Card", 8'004'304'896));
    disks.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
    disks.AddVolume('E', {DriveType::Removable, 2u});
    disks.AddVolume('F', {DriveType::Removable, 3u});
    disks.AddVolume('G', {DriveType::Fixed, 3u});
    settings.QemuPath = kQemuPath;
    settings.WaitTimeToFlush = 0;
    entries.push_back(QemuEntry());
  }

  StartRoom(const StartRoom&) = delete;
  StartRoom& operator=(const StartRoom&) = delete;

  // A Start leaves nothing open, the error mode as it found it and the window shown.
  void ExpectCleanedUp() const {
    EXPECT_EQ(disks.open_handles(), 0) << "a drive or volume was left open";
    EXPECT_EQ(disks.error_mode(), 0u) << "critical-error dialogs were not restored";
    EXPECT_EQ(processes.open_processes(), 0) << "a process handle was left open";
    EXPECT_FALSE(progress.exists()) << "the progress dialog was left behind";
    ASSERT_GE(window.events.size(), 2u);
    EXPECT_EQ(window.events[window.events.size() - 2].what, "release");
    EXPECT_EQ(window.events.back().what, "show");
  }

  static fakes::FakeDrive Drive(const char* product, std::int64_t length) {
    fakes::FakeDrive drive;
    drive.product = product;
    drive.length = length;
    return drive;
  }

  // The usual example entry: drive 2, "-boot c", 512 MB, Sound Blaster 16.
  static VMentry QemuEntry() {
    VMentry entry;
    entry.Name = L"Stick";
    entry.Type = VMType::Qemu;
    entry.FirstDriveName = kStickName;
    entry.ExeParams = L"-boot c";
    entry.Memory = 512;
    entry.Audio = AudioDevice::SoundBlaster16;
    return entry;
  }

  VMentry& entry() { return entries.front(); }

  // The Start's services, from the room and the host it stands for.
  StartServices Services() {
    return {disks,    user,      error_texts, locale, files,      clock,
            processes, progress, clipboard,   cdroms, *qemu_host, *partitions};
  }

  void Start(int row = 0) {
    BuildDriveNameIndex(index, entries, settings.ShowSecondDriveOption);
    StartServices os = Services();
    RunStartFrame(os, data, virtualbox, window, row);
  }

  // The program is started again (a new process) and finishes what an earlier run left.
  void StartProgramAgain() {
    files.StopAtCall(0);
    processes.self = {processes.self.id + 1, processes.self.start_time + 1000};
    StartServices os = Services();
    FinishInterruptedStarts(os, data, &virtualbox);
  }

  // The newest Start log.
  std::wstring LastLog() const {
    const std::wstring logs = std::wstring(kStateFolder) + L"\\Logs";
    const std::vector<std::wstring> names = StartLogs(files, logs);
    return names.empty() ? std::wstring() : logs + L"\\" + names.back();
  }
  // A failure as a Start shows it: with its log named.
  std::wstring NamingLog(const std::wstring& text) const { return text + L"\r\n\r\nThe Start's log: " + LastLog(); }

  // The Start journals in the data folder.
  std::vector<std::wstring> Journals() const { return files.ListFiles(std::wstring(kStateFolder) + L"\\*.journal"); }

  // The command line QEMU was started with (empty when it was not started).
  std::wstring StartedLine() const {
    return processes.requests().empty() ? std::wstring() : processes.requests().back().command_line;
  }

  // Windows: drives are \\.\PhysicalDrive<n>, the line follows the QEMU executable's version
  // (`versions`, else what it answers to --version in `program_outputs`), and no partition is mounted apart from the lettered volumes.
  win32::Win32QemuHost windows_qemu{versions, program_outputs};
  win32::Win32PartitionMounts no_partitions;
  // The host the Start runs on; a test of another host puts its own here.
  const QemuHost* qemu_host = &windows_qemu;
  PartitionMounts* partitions = &no_partitions;

  Language language;
  Settings settings;
  EntryList entries;
  DriveNameIndex index;
  std::uint32_t last_system_error = 0;
  bool device_change_noted = false;
  VBoxGlobalSettings virtualbox_settings;
  VBoxVersionFlags virtualbox_versions{false, false, std::nullopt};
  std::chrono::system_clock::time_point last_session_end = clock.Now() - std::chrono::hours(24);
  std::wstring ok_button_text = L"OK";
  FakeStartWindow window{disks};

  VirtualBoxRoad virtualbox{windows,         info,          guids,       virtualbox_settings,
                            virtualbox_versions, last_session_end, ok_button_text, kMainWindow};
  StartData data{entries, index, settings, language, SystemDisks::Of({0}), last_system_error, device_change_noted, {},
                 kStateFolder};
};

class StartRoomTest : public ::testing::Test, public StartRoom {
 protected:
  void TearDown() override { ExpectCleanedUp(); }
};

}  // namespace kelvane
