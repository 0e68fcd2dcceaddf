// A program that runs one VirtualBox Start in process, as the Wine tests do: the real file,
// process, window and version services, the fake disk room for the stick (drive 2, volume E:;
// no physical drive resolves under Wine) and a user who answers every question with its
// default. A test ends it (TerminateProcess) while the VM runs, to leave an interrupted Start.
//   start_in_process DATA_FOLDER VIRTUALBOX_EXE VIRTUALBOX_XML VM_ID
// The entry "Lab" names the VM by VM_ID and the stick; its drives are removed after the VM, the
// settings file is edited directly, and the journal and the log go to DATA_FOLDER.
#include <windows.h>

#include <chrono>

#include "fakes/fake_cdrom_drives.h"
#include "fakes/fake_clipboard.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/file_version_win32.h"
#include "platform/win32/guid_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/partition_mounts_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/program_output_win32.h"
#include "platform/win32/qemu_host_win32.h"
#include "platform/win32/top_level_windows_win32.h"
#include "start/start_frame.h"

namespace {

using namespace kelvane;

class NoWindow : public StartWindowPort {
 public:
  void HideMainWindow() override {}
  void ShowMainWindow() override {}
  void ReleaseStartButton() override {}
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  fakes::FakeDiskRoom disks;
  fakes::FakeDrive system;
  system.vendor = "Disko";
  system.product = "System";
  disks.AddDrive(0, system);
  fakes::FakeDrive stick;
  stick.product = "Flash";
  stick.length = 16'008'609'792;
  disks.AddDrive(2, stick);
  disks.AddVolume('C', {DriveType::Fixed, 0u});
  disks.AddVolume('E', {DriveType::Removable, 2u});

  Settings settings;
  settings.VirtualBoxPath = argv[2];
  settings.StartMessageShowed = true;
  settings.RemoveDriveAfterClosing = true;
  settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  settings.WaitTimeToFlush = 0;
  VMentry entry;
  entry.Name = L"Lab";
  entry.Type = VMType::VirtualBox;
  entry.ModeToLoadVM = LoadMode::VMName;
  entry.VMID = argv[4];
  entry.FirstDriveName = "Acme Flash, 14.9 GB";
  EntryList entries{entry};
  DriveNameIndex index;
  BuildDriveNameIndex(index, entries, false);

  fakes::ScriptedUser user;
  fakes::FakeCdromDrives cdroms;
  fakes::FakeClipboard clipboard;
  fakes::FakeInfoDialog info;
  fakes::FakeProgressDialog progress;
  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32FileSystem files;
  win32::Win32Clock clock;
  win32::Win32FileVersions file_versions;
  win32::Win32Processes processes;
  win32::Win32TopLevelWindows windows;
  win32::Win32GuidGenerator guids;
  win32::Win32ProgramOutputs program_outputs;
  win32::Win32QemuHost qemu_host{file_versions, program_outputs};
  win32::Win32PartitionMounts partition_mounts;
  Language language;

  const VBoxGlobalSettings global{argv[3], true};
  const VBoxVersionFlags versions = ProbeVirtualBoxVersion(files, file_versions, settings.VirtualBoxPath);
  auto last_session_end = std::chrono::system_clock::now() - std::chrono::hours(24);
  const std::wstring ok = L"OK";
  StartServices os{disks,     user,     error_texts, locale, files,     clock,
                   processes, progress, clipboard,   cdroms, qemu_host, partition_mounts};
  VirtualBoxRoad virtualbox{windows, info, guids, global, versions, last_session_end, ok, kNoWindow};
  std::uint32_t last_system_error = 0;
  bool device_change_noted = false;
  StartData data{entries, index, settings, language, SystemDisks::Of({0}), last_system_error, device_change_noted,
                 argv[1], argv[1]};
  NoWindow window;
  RunStartFrame(os, data, virtualbox, window, 0);
  return 0;
}
