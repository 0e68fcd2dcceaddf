// A VirtualBox Start in process against the VirtualBox stand-ins of several generations: the real
// window, process, file, version and progress services, the fake disk room for the stick (no
// physical drive resolves under Wine) and a scripted user for the questions. The stand-ins log
// every start; the VM's stand-in copies the settings file while it runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/fake_cdrom_drives.h"
#include "fakes/fake_clipboard.h"
#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "platform/win32/desktop_win32.h"
#include "start/start_frame.h"
#include "ui/fault_report.h"
#include "ui/progress_form.h"
#include "wine_start_room.h"

namespace kelvane {
namespace {

// The same id, in braces, is the uuid registered in the test's VirtualBox.xml.
constexpr wchar_t kVmId[] = L"c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4";
constexpr DWORD kTimeout = 20000;

// Widens byte by byte, so it is right for ASCII only.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Turns the build's Unix path into one on Wine's Z: drive, with backslashes and a trailing one.
std::wstring StandinFolder(const char* version) {
  std::wstring path = L"Z:";
  for (const char* c = KELVANE_STANDINS; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path + L"\\virtualbox-" + Wide(version) + L"\\";
}

// Opened allowing shared writing, so the file can be read while another process still holds it
// open for writing.
std::string ReadBytes(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  // A single ReadFile of up to 1,048,576 bytes; the string is then cut to what was read, and a
  // file that cannot be opened yields an empty string.
  std::string bytes(1 << 20, '\0');
  DWORD read = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS replaces any earlier file; ASSERT_NE works here because the function returns
  // void.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

// An unreadable fixture gives an empty string, which Install asserts against.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/tests/vbox/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of the stand-ins' log.
struct Logged {
  std::wstring program;
  std::wstring command_line;
  std::wstring folder;
  std::wstring show;
};

// The text buffer has one wchar_t per byte, which is always enough for UTF-8; a failed conversion
// returns 0 and leaves it empty.
std::vector<Logged> ReadLog(const std::wstring& path) {
  const std::string bytes = ReadBytes(path);
  std::wstring text(bytes.size(), L'\0');
  text.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                             text.data(), static_cast<int>(text.size()))));
  std::vector<Logged> lines;
  // Only lines ended by "\r\n" are taken; text after the last one is ignored.
  for (std::size_t from = 0, end; (end = text.find(L"\r\n", from)) != std::wstring::npos; from = end + 2) {
    const std::wstring line = text.substr(from, end - from);
    std::vector<std::wstring> fields;
    for (std::size_t a = 0, tab;; a = tab + 1) {
      tab = line.find(L'\t', a);
      fields.push_back(line.substr(a, tab == std::wstring::npos ? std::wstring::npos : tab - a));
      if (tab == std::wstring::npos) break;
    }
    // Missing fields become empty and any beyond four are dropped, so every line yields exactly
    // four.
    fields.resize(4);
    lines.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return lines;
}

// A program the test starts itself (the Manager, the service), ended when the test ends.
class Started {
 public:
  // CreateProcessW may write into its command-line buffer, so a modifiable copy is passed; if
  // creation fails, info_ stays zeroed.
  explicit Started(const std::wstring& command_line) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    std::wstring line = command_line;
    ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_);
  }
  ~Started() {
    if (!info_.hProcess) return;
    // A process still running when the test ends is terminated with exit code 99.
    if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(info_.hProcess, 99);
    ::CloseHandle(info_.hProcess);
    ::CloseHandle(info_.hThread);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  DWORD id() const { return info_.dwProcessId; }
  // Ended(0) only checks, without waiting.
  bool Ended(DWORD ms) const { return ::WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0; }

 private:
  PROCESS_INFORMATION info_{};
};

// The first top-level window of `process` with the class, visible or not, waiting for it.
HWND WaitForWindowOf(DWORD process, const std::wstring& class_name, std::wstring* title = nullptr) {
  // The lambda cannot capture, so the pid, the class and the result travel through the LPARAM.
  struct Search {
    DWORD process;
    const std::wstring& class_name;
    HWND found = nullptr;
  } search{process, class_name};
  for (DWORD waited = 0; waited < kTimeout; waited += 50) {
    ::EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          DWORD pid = 0;
          ::GetWindowThreadProcessId(w, &pid);
          wchar_t cls[256] = {};
          ::GetClassNameW(w, cls, 256);
          if (pid != s->process || s->class_name != cls) return TRUE;
          s->found = w;
          // Returning FALSE stops EnumWindows at the first match.
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      if (title) {
        wchar_t text[256] = {};
        ::GetWindowTextW(search.found, text, 256);
        *title = text;
      }
      return search.found;
    }
    ::Sleep(50);
  }
  return nullptr;
}

// Sets an environment variable for the programs started while it lives.
class Variable {
 public:
  // Keeps the pointer, not a copy of the name, so the name must outlive the object; every use
  // passes a string literal.
  Variable(const wchar_t* name, const std::wstring& value) : name_(name) {
    ::SetEnvironmentVariableW(name, value.c_str());
  }
  ~Variable() { ::SetEnvironmentVariableW(name_, nullptr); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const wchar_t* name_;
};

class NoWindow : public StartWindowPort {
 public:
  void HideMainWindow() override {}
  // Recorded so Start can check that the main window was brought back.
  void ShowMainWindow() override { shown = true; }
  void ReleaseStartButton() override {}
  bool shown = false;
};

// A VM "Boot Lab" registered in a VirtualBox.xml of its own, VirtualBox at the stand-ins of one
// version, the stick as drive 2 (volume E:) of the disk room, and one entry for both.
class VBoxStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // Ends in a backslash, so paths below append file names directly; pid and tick count give each
    // run a folder of its own.
    root = std::wstring(temp) + L"kelvane-vboxstart-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(::GetTickCount()) + L"\\";
    vm_folder = root + L"Boot Lab\\";
    // Asserted, since an existing folder would mean another run's files.
    ASSERT_TRUE(::CreateDirectoryW(root.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(vm_folder.c_str(), nullptr));
    vm_path = vm_folder + L"Boot Lab.vbox";
    log = root + L"standins.log";
    // Every stand-in started from now on logs its start, also those the test starts itself.
    ::SetEnvironmentVariableW(L"KELVANE_VBOX_STANDIN_LOG", log.c_str());
    // Narrowed character by character for the src attribute, so the temporary path must be ASCII.
    std::string src;
    for (wchar_t c : vm_path) src += static_cast<char>(c);
    WriteBytes(root + L"VirtualBox.xml",
               "<?xml version=\"1.0\"?>\n<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.12-windows\">\n"
               "  <Global>\n    <MachineRegistry>\n      <MachineEntry uuid=\"{c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4}\" "
               "src=\"" + src + "\"/>\n    </MachineRegistry>\n  </Global>\n</VirtualBox>\n");
    global = {root + L"VirtualBox.xml", true};

    testing::AddSystemDiskAndStick(disks);

    // The one-time information is marked as already shown, so no window from it interrupts the
    // Start.
    settings.StartMessageShowed = true;
    settings.RemoveDriveAfterClosing = true;
    settings.WaitTimeToFlush = 0;
    entry.Name = L"Lab";
    entry.Type = VMType::VirtualBox;
    entry.ModeToLoadVM = LoadMode::VMName;
    entry.VMID = kVmId;
    entry.VMName = L"Boot Lab";
    entry.FirstDriveName = testing::kWineStickName;
    entries.push_back(entry);
  }

  void TearDown() override {
    ::SetEnvironmentVariableW(L"KELVANE_VBOX_STANDIN_LOG", nullptr);
    // Cleared to normal attributes first, because DeleteFileW refuses read-only files.
    for (const wchar_t* name : {L"Boot Lab.vbox", L"Boot Lab.vbox-prev", L"Boot Lab.vbox.during",
                                L"KELVDrive000.vmdk", L"KELVDrive001.vmdk"}) {
      const std::wstring path = vm_folder + name;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW(path.c_str());
    }
    ::RemoveDirectoryW(vm_folder.c_str());
    ::DeleteFileW(log.c_str());
    ::DeleteFileW((root + L"VirtualBox.xml").c_str());
    ::RemoveDirectoryW(root.c_str());
  }

  // VirtualBox of `version`; the settings file holds `fixture`.
  void Install(const char* version, const std::string& fixture) {
    // Install must come before Start, which needs the folder, the VirtualBox path and the probed
    // versions.
    folder = StandinFolder(version);
    settings.VirtualBoxPath = folder + L"VirtualBox.exe";
    original = Fixture(fixture);
    ASSERT_FALSE(original.empty());
    WriteBytes(vm_path, original);
    versions_found = ProbeVirtualBoxVersion(w.files, w.file_versions, settings.VirtualBoxPath);
  }

  // Runs the Start as the program does, with the stand-ins logging.
  void Start() {
    // Both variables are set only while this Start runs; their destructors clear them before the
    // test's checks.
    Variable copy(L"KELVANE_VBOX_VM_COPY", vm_path);
    Variable lifetime(L"KELVANE_VBOX_VM_LIFETIME_MS", L"700");
    // Rebuilt before each Start from the current entries.
    BuildDriveNameIndex(index, entries, false);
    // Faults go to the scripted user's boxes, so BoxTexts also sees any reported exception.
    FaultReport faults(user, language);
    ProgressForm progress(::GetModuleHandleW(nullptr), language, desktop, faults);
    StartServices os{disks,       user,     w.error_texts, w.locale, w.files,     w.clock,
                     w.processes, progress, clipboard,     cdroms,   w.qemu_host, w.partition_mounts};
    std::uint32_t last_system_error = 0;
    bool device_change_noted = false;
    const std::wstring ok = L"OK";
    VirtualBoxRoad virtualbox{w.windows, info, w.guids, global, versions_found, last_session_end, ok, kNoWindow};
    // The two trailing folders stay empty here; start_in_process passes its data folder for both.
    StartData data{entries, index, settings, language, SystemDisks::Of({0}), last_system_error, device_change_noted, {}, {}};
    RunStartFrame(os, data, virtualbox, window, 0);
    EXPECT_TRUE(window.shown);
    // Every handle the Start opened on the fake disks has been closed again.
    EXPECT_EQ(disks.open_handles(), 0);
  }

  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> texts;
    // Keeps each box's text up to its first "\r", or the whole text when there is none.
    for (const MessageBoxRequest& box : user.boxes()) texts.push_back(box.text.substr(0, box.text.find(L'\r')));
    return texts;
  }
  // The logged starts as "<program> <command line>", with the stand-ins' folder written as "<vb>\".
  std::vector<std::wstring> Starts() const {
    std::vector<std::wstring> starts;
    for (Logged l : ReadLog(log)) {
      // Searches from the start each time; "<vb>\\" does not contain `folder`, so the loop ends.
      for (std::size_t at; (at = l.command_line.find(folder)) != std::wstring::npos;) {
        l.command_line.replace(at, folder.size(), L"<vb>\\");
      }
      starts.push_back(l.program + L" " + l.command_line);
    }
    return starts;
  }

  std::string During() const { return ReadBytes(vm_path + L".during"); }
  std::string Current() const { return ReadBytes(vm_path); }

  std::wstring root, vm_folder, vm_path, log, folder;
  std::string original;
  VBoxGlobalSettings global;
  VBoxVersionFlags versions_found;
  // A day back, so the last session's end lies well in the past.
  std::chrono::system_clock::time_point last_session_end = std::chrono::system_clock::now() - std::chrono::hours(24);

  fakes::FakeDiskRoom disks;
  fakes::ScriptedUser user;
  fakes::FakeCdromDrives cdroms;
  fakes::FakeClipboard clipboard;
  fakes::FakeInfoDialog info;
  testing::WineStartServices w;
  win32::Win32Desktop desktop;
  Language language;
  Settings settings;
  VMentry entry;
  EntryList entries;
  DriveNameIndex index;
  NoWindow window;
};

const std::wstring kStartVm = std::wstring(L" --startvm \"") + kVmId + L"\"";

TEST_F(VBoxStartTest, OldVirtualBoxDirectlyWithTheManagerClosedAndTheServiceWaitedFor) {
  Install("4.3.6", "empty-controller-1.15.vbox");
  ASSERT_TRUE(versions_found.VBoxSvcWait && versions_found.VBoxSvcLongWait);
  settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  // The Manager is started before the Start, so the Start finds it running.
  Started manager(L"\"" + folder + L"VirtualBox.exe\"");
  std::wstring title;
  ASSERT_NE(WaitForWindowOf(manager.id(), L"QWidget", &title), nullptr);
  EXPECT_EQ(title, L"Oracle VM VirtualBox Manager");
  Variable service_life(L"KELVANE_VBOXSVC_LIFETIME_MS", L"2000");
  Started service(L"\"" + folder + L"VBoxSVC.exe\"");
  // The service's window shows it is up before the Start begins.
  ASSERT_NE(WaitForWindowOf(service.id(), L"VBoxPowerNotifyClass"), nullptr);

  const DWORD before = ::GetTickCount();
  Start();
  EXPECT_TRUE(manager.Ended(0)) << "closed by WM_CLOSE";
  EXPECT_TRUE(service.Ended(0)) << "waited for";
  // The service lives 2000 ms after being started, and the Start waits for it, so at least 1500 ms
  // pass.
  EXPECT_GE(::GetTickCount() - before, 1500u);
  EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"VirtualBox Manager was detected."});
  // The first two starts are the test's own, logged because SetUp set the log variable.
  EXPECT_EQ(Starts(), (std::vector<std::wstring>{L"VirtualBox.exe \"<vb>\\VirtualBox.exe\"",
                                                 L"VBoxSVC.exe \"<vb>\\VBoxSVC.exe\"",
                                                 L"VirtualBox.exe \"<vb>\\VirtualBox.exe\"" + kStartVm}));
  const std::vector<Logged> logged = ReadLog(log);
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[2].folder + L"\\", folder);
  EXPECT_EQ(logged[2].show, L"show=1");
  EXPECT_NE(During().find("location=\"KELVDrive000.vmdk\""), std::string::npos);
  // The VM's copy held the added disk, yet afterwards the settings file is the fixture again, the
  // -prev copy equals it and the disk file is gone.
  EXPECT_EQ(Current(), original);
  EXPECT_EQ(ReadBytes(vm_path + L"-prev"), original);
  EXPECT_EQ(::GetFileAttributesW((vm_folder + L"KELVDrive000.vmdk").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(VBoxStartTest, SixOneThroughVBoxManageWithItsVmRunner) {
  Install("6.1.50", "earlier-start-1.16.vbox");
  settings.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
  Start();
  EXPECT_TRUE(user.boxes().empty());
  const std::wstring vbm = L"VBoxManage.exe \"<vb>\\VBoxManage.exe\" ";
  // Port 1 of controller "SATA" holds an attachment left in the fixture by an earlier start; it is
  // detached, its medium closed, then the new disk attached.
  const std::wstring detach = vbm + L"storageattach " + kVmId + L" --storagectl \"SATA\" --port 1 --device 0 --medium none";
  const std::wstring close = vbm + L"closemedium disk 3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9";
  const std::vector<std::wstring> starts = Starts();
  ASSERT_EQ(starts.size(), 6u);
  EXPECT_EQ(starts[0], detach);
  EXPECT_EQ(starts[1], close);
  // "storageattach " is 14 characters, so only the command is compared; the disk's exact file name
  // is checked by its prefix.
  EXPECT_EQ(starts[2].substr(0, vbm.size() + 14), vbm + L"storageattach ");
  EXPECT_NE(starts[2].find(L"--type hdd --medium \"" + vm_folder + L"KELVDrive00"), std::wstring::npos);
  EXPECT_EQ(starts[3], L"VirtualBoxVM.exe \"<vb>\\VirtualBoxVM.exe\"" + kStartVm);
  EXPECT_EQ(starts[4], detach);  // the stand-in changed nothing, so the earlier drive is still there
  EXPECT_EQ(starts[5], close);
  const std::vector<Logged> logged = ReadLog(log);
  // VBoxManage is started hidden.
  EXPECT_EQ(logged[0].show, L"show=0");
  // The VBoxManage runs wrote nothing to the file, so the copy made while the VM ran equals the
  // fixture.
  EXPECT_EQ(During(), original);
  EXPECT_EQ(Current(), original);
}

TEST_F(VBoxStartTest, SevenOneWithItsNewManagerAndTheServiceEndedFirst) {
  Install("7.1.4", "empty-controller-1.15.vbox");
  // Unlike the 4.3.6 test, this version does not report VBoxSvcWait, yet the Start still waits for
  // the service.
  ASSERT_FALSE(versions_found.VBoxSvcWait);
  settings.MethodToUpdateTheVM = UpdateMethod::Direct;
  Started manager(L"\"" + folder + L"VirtualBox.exe\"");
  std::wstring title;
  // This generation's Manager window has another class and title.
  ASSERT_NE(WaitForWindowOf(manager.id(), L"Qt672QWindowIcon", &title), nullptr);
  EXPECT_EQ(title, L"Oracle VirtualBox Manager");
  Variable service_life(L"KELVANE_VBOXSVC_LIFETIME_MS", L"1500");
  Started service(L"\"" + folder + L"VBoxSVC.exe\"");
  ASSERT_NE(WaitForWindowOf(service.id(), L"VBoxPowerNotifyClass"), nullptr);

  Start();
  EXPECT_TRUE(manager.Ended(0));
  EXPECT_TRUE(service.Ended(0)) << "a direct edit waits for today's service to end";
  EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"VirtualBox Manager was detected."});
  const std::vector<std::wstring> starts = Starts();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[2], L"VirtualBoxVM.exe \"<vb>\\VirtualBoxVM.exe\"" + kStartVm);
  EXPECT_NE(During().find("location=\"KELVDrive000.vmdk\""), std::string::npos);
  EXPECT_EQ(Current(), original);
}

TEST_F(VBoxStartTest, OldVirtualBoxStartsItsServiceAndReportsAHangingJob) {
  Install("4.2.18", "empty-controller-1.15.vbox");
  settings.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
  // VBoxManage hangs 4000 ms, so the Start gives up on attaching the drive; the service ends after
  // 500 ms.
  Variable hang(L"KELVANE_VBOXMANAGE_HANG_MS", L"4000");
  Variable service_life(L"KELVANE_VBOXSVC_LIFETIME_MS", L"500");
  Start();  // CantAddDrives: No
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_NE(user.boxes()[0].text.find(L"Possible reason: Out of time waiting for VBoxManage.exe to finish the "
                                      L"current job (attaching the drive) !"),
            std::wstring::npos);
  // The service is started (hidden, not waited for) before the job; the two then run side by
  // side, so their lines may come in either order.
  std::vector<Logged> logged = ReadLog(log);
  // Only the service and the hanging VBoxManage start; no VM is started.
  ASSERT_EQ(logged.size(), 2u);
  if (logged[0].program != L"VBoxSVC.exe") std::swap(logged[0], logged[1]);
  EXPECT_EQ(logged[0].program, L"VBoxSVC.exe");
  EXPECT_EQ(logged[0].show, L"show=0");
  EXPECT_EQ(logged[1].program, L"VBoxManage.exe");
  // Nothing was attached, so the settings file is unchanged.
  EXPECT_EQ(Current(), original);
}

TEST(VBoxStandins, SixOnesManagerRefusesToStartAVmAsTheRealOneDoes) {
  // Runs the 6.1.50 Manager directly with --startvm, outside any Start.
  Started refused(L"\"" + StandinFolder("6.1.50") + L"VirtualBox.exe\" --startvm \"Boot Lab\"");
  HWND box = WaitForWindowOf(refused.id(), L"#32770");
  ASSERT_NE(box, nullptr);
  // The box's window exists a moment before its text is set.
  wchar_t text[512] = {};
  // Tries up to 100 times, 50 ms apart, until the box's text item is no longer empty.
  for (int tries = 0; tries < 100 && text[0] == 0; ++tries) {
    ::GetWindowTextW(::GetDlgItem(box, 0xFFFF), text, 512);
    if (text[0] == 0) ::Sleep(50);
  }
  EXPECT_EQ(std::wstring(text),
            L"--startvm is an option for the VirtualBox VM runner (VirtualBoxVM) application, not the "
            L"VirtualBox Manager");
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  std::wstring title;
  // Once the box is closed, the Manager window comes up as usual.
  HWND manager = WaitForWindowOf(refused.id(), L"Qt5QWindowIcon", &title);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(title, L"Oracle VM VirtualBox Manager");
  ::PostMessageW(manager, WM_CLOSE, 0, 0);
  // Closing its window ends the Manager's process.
  EXPECT_TRUE(refused.Ended(kTimeout));
}

}  // namespace
}  // namespace kelvane
