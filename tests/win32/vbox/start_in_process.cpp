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
#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "start/start_frame.h"
#include "wine_start_room.h"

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
  testing::AddSystemDiskAndStick(disks);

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
  entry.FirstDriveName = testing::kWineStickName;
  EntryList entries{entry};
  DriveNameIndex index;
  BuildDriveNameIndex(index, entries, false);

  fakes::ScriptedUser user;
  fakes::FakeCdromDrives cdroms;
  fakes::FakeClipboard clipboard;
  fakes::FakeInfoDialog info;
  fakes::FakeProgressDialog progress;
  testing::WineStartServices w;
  Language language;

  const VBoxGlobalSettings global{argv[3], true};
  const VBoxVersionFlags versions = ProbeVirtualBoxVersion(w.files, w.file_versions, settings.VirtualBoxPath);
  auto last_session_end = std::chrono::system_clock::now() - std::chrono::hours(24);
  const std::wstring ok = L"OK";
  StartServices os{disks,       user,     w.error_texts, w.locale, w.files,     w.clock,
                   w.processes, progress, clipboard,     cdroms,   w.qemu_host, w.partition_mounts};
  VirtualBoxRoad virtualbox{w.windows, info, w.guids, global, versions, last_session_end, ok, kNoWindow};
  std::uint32_t last_system_error = 0;
  bool device_change_noted = false;
  StartData data{entries, index, settings, language, SystemDisks::Of({0}), last_system_error, device_change_noted,
                 argv[1], argv[1]};
  NoWindow window;
  RunStartFrame(os, data, virtualbox, window, 0);
  return 0;
}
