// A VirtualBox Start in the real program, as a user meets it: the one-time information, the
// question about the absent stick (no physical drive resolves under Wine), the VM started by the
// VirtualBox stand-in and the main window back when it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "process_helpers.h"
#include "ui/model/main_commands.h"

namespace kelvane {
namespace {

// Milliseconds; each wait below polls every 50 ms, up to 400 times.
constexpr DWORD kTimeout = 20000;

// Widens the version byte by byte, so it must be plain ASCII; the trailing backslash lets file
// names be appended directly.
std::wstring StandinFolder(const char* version) {
  return testkit::WindowsPath(KELVANE_STANDINS) + L"\\virtualbox-" +
         std::wstring(version, version + std::char_traits<char>::length(version)) + L"\\";
}

// Texts longer than the 4095 characters the buffer holds come back cut.
std::wstring WindowText(HWND window) {
  wchar_t text[4096] = {};
  ::GetWindowTextW(window, text, 4096);
  return text;
}

bool WaitUntilVisible(HWND window) {
  for (DWORD waited = 0; waited < kTimeout; waited += 50) {
    if (::IsWindowVisible(window)) return true;
    ::Sleep(50);
  }
  return false;
}

// Presses a dialog's button by its identifier and waits until the dialog has gone.
void Press(HWND dialog, int button) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, button)));
  // Stops once the dialog is destroyed or the timeout runs out; the EXPECT then reports a dialog
  // that never went away.
  for (DWORD waited = 0; waited < kTimeout && ::IsWindow(dialog); waited += 50) ::Sleep(50);
  EXPECT_FALSE(::IsWindow(dialog));
}

TEST(VBoxProgramStart, InformsOnceStartsTheVmAndComesBack) {
  const std::wstring folder = StandinFolder("4.3.40");
  // Process id and tick count make a name of its own for each run; the copied program, its data
  // folder and its .cfg and .vml files all take this stem.
  const std::wstring stem = L"kvvbox" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(::GetTickCount());
  const std::wstring exe = testkit::CopyProgram(stem + L".exe");
  const std::wstring data = testkit::DataFolderOf(stem + L".exe");
  const std::wstring log = data + L"\\standins.log";
  ::CreateDirectoryW(data.c_str(), nullptr);
  // No StartMessageShowed line is written, so the first Start shows the one-time information; the
  // end of the test checks that it was saved as 1.
  testkit::WriteUtf16File(data + L"\\" + stem + L".cfg",
                 L"VirtualBoxPath=" + folder + L"VirtualBox.exe\r\nLastSelected=0\r\n");
  // ExeParameters makes the command line end in --startvm "Boot Lab", and the named stick resolves
  // to no drive, so each Start asks about it.
  testkit::WriteUtf16File(data + L"\\" + stem + L".vml",
                 L"[Lab]\r\nType=VirtualBox\r\nModeToLoadVM=ExeParameters\r\nExeParams=--startvm \"Boot Lab\"\r\n"
                 L"VMID=\r\nVMName=\r\nPathToVM=\r\nFirstDriveName=Absent Stick, 14.9 GB\r\nSecondDriveName=\r\n"
                 L"Run=Normal\r\nPriority=Normal\r\n");
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_STANDIN_LOG", log.c_str());
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_LIFETIME_MS", L"500");
  // The child takes a copy of the environment when it is created, so the variables are set just
  // around this line and cleared after it.
  testkit::ChildProcess program(exe);
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_STANDIN_LOG", nullptr);
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_LIFETIME_MS", nullptr);
  HWND main = testkit::WaitForWindow(program.id(), L"TfrmMain", kTimeout);
  ASSERT_NE(main, nullptr);

  // Two Starts: only the first shows the information window, and both ask about the stick.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first Start" : "second Start");
    ::PostMessageW(main, WM_COMMAND, kIdStart, 0);
    if (start == 0) {
      HWND info = testkit::WaitForWindow(program.id(), L"TfrmInfoMess", kTimeout);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(WindowText(info), L"Information");
      EXPECT_FALSE(::IsWindowVisible(main));
      Press(info, IDOK);  // its check box left ticked
    }
    // "#32770" is the standard dialog class, here the message box with the question.
    HWND box = testkit::WaitForWindow(program.id(), L"#32770", kTimeout);
    ASSERT_NE(box, nullptr);
    // A timeout of 0 checks once, so this only confirms the information window has already gone.
    EXPECT_EQ(testkit::WaitForWindow(program.id(), L"TfrmInfoMess", 0), nullptr);
    // "The drive (" is 11 characters, "Absent Stick, 14.9 GB)" 22 more and " doesn'" 7, giving the
    // 40 compared.
    EXPECT_EQ(WindowText(::GetDlgItem(box, 0xFFFF)).substr(0, 40), L"The drive (Absent Stick, 14.9 GB) doesn'");
    Press(box, IDYES);
    // The VM lives 500 ms, after which the Start has to show the main window again.
    ASSERT_TRUE(WaitUntilVisible(main));
  }

  const std::string logged = testkit::FileBytes(log);
  std::string expected_line;
  // The log's fields are separated by tabs, so the trailing tab makes the match end exactly at the
  // end of the command line; each character is narrowed, so the path must be ASCII.
  for (wchar_t c : L"VirtualBox.exe\t\"" + folder + L"VirtualBox.exe\" --startvm \"Boot Lab\"\t") {
    expected_line += static_cast<char>(c);
  }
  std::size_t count = 0;
  // Counts matches that do not overlap; two means one VM start for each Start.
  for (std::size_t at = 0; (at = logged.find(expected_line, at)) != std::string::npos; at += expected_line.size()) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << logged;

  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(kTimeout), 0u);
  const std::string cfg = testkit::FileBytes(data + L"\\" + stem + L".cfg");
  // The file is UTF-16, so two bytes make one wchar_t; an odd trailing byte is dropped.
  const std::wstring text(reinterpret_cast<const wchar_t*>(cfg.data()), cfg.size() / 2);
  EXPECT_NE(text.find(L"StartMessageShowed=1"), std::wstring::npos);
}

bool WaitFor(const std::wstring& path) {
  for (DWORD waited = 0; waited < kTimeout; waited += 50) {
    if (testkit::PathExists(path)) return true;
    ::Sleep(50);
  }
  return false;
}

// The Start journals in a folder.
std::vector<std::wstring> Journals(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((folder + L"\\*.journal").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

// The VM process a journal names (its "Hypervisor=" line), opened to wait for it.
HANDLE VmOfJournal(const std::wstring& path) {
  // Journals are read as UTF-16, like the configuration files.
  const std::string bytes = testkit::FileBytes(path);
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
  const std::size_t at = text.find(L"\r\nHypervisor=");
  if (at == std::wstring::npos) return nullptr;
  // "\r\nHypervisor=" is 13 characters, so parsing starts at the process id and stops at the next
  // "\r"; SYNCHRONIZE is enough to wait, and a failed open returns null.
  return ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::wcstoul(text.c_str() + at + 13, nullptr, 10)));
}

// A VirtualBox Start run in a process of its own is ended (TerminateProcess) while its VM runs;
// once the VM has ended, the program started on the same data folder finishes that Start: the
// VM's settings file as it was, the descriptor deleted, one message.
TEST(VBoxProgramStart, AStartEndedWhileItsVmRanIsFinishedByTheProgram) {
  const std::wstring folder = StandinFolder("4.3.40");
  const std::wstring stem = L"kvjournal" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(::GetTickCount());
  const std::wstring exe = testkit::CopyProgram(stem + L".exe");
  const std::wstring data = testkit::DataFolderOf(stem + L".exe");
  const std::wstring vm_folder = data + L"\\Boot Lab";
  const std::wstring vm_path = vm_folder + L"\\Boot Lab.vbox";
  // The same id, in braces, is the uuid registered in the VirtualBox.xml written below.
  const std::wstring vm_id = L"c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4";
  ::CreateDirectoryW(data.c_str(), nullptr);
  ::CreateDirectoryW(vm_folder.c_str(), nullptr);
  std::ifstream fixture(std::string(KELVANE_SOURCE_DIR) + "/tests/vbox/fixtures/hand-quoted-1.16.vbox", std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(original.empty());
  {
    std::ofstream out(vm_path.c_str(), std::ios::binary);
    out << original;
    std::string src;
    // Narrowed character by character for the src attribute, so the temporary path must be ASCII.
    for (const wchar_t c : vm_path) src += static_cast<char>(c);
    std::ofstream xml((data + L"\\VirtualBox.xml").c_str(), std::ios::binary);
    xml << "<?xml version=\"1.0\"?>\n<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.12-windows\">\n"
           "  <Global>\n    <MachineRegistry>\n      <MachineEntry uuid=\"{c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4}\" "
           "src=\"" << src << "\"/>\n    </MachineRegistry>\n  </Global>\n</VirtualBox>\n";
  }
  // Direct updating plus drive removal makes the Start write its drives into the .vbox file and
  // record how to undo that in a journal.
  testkit::WriteUtf16File(data + L"\\" + stem + L".cfg",
                          L"VirtualBoxPath=" + folder + L"VirtualBox.exe\r\nRemoveDriveAfterClosing=1\r\n"
                          L"MethodToUpdateTheVM=Directly (faster, but VB Manager must be closed)\r\n");

  // The VM lives long enough to be running when the Start's program is ended.
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_LIFETIME_MS", L"3000");
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_COPY", vm_path.c_str());
  // The four arguments are start_in_process's DATA_FOLDER, VIRTUALBOX_EXE, VIRTUALBOX_XML and
  // VM_ID, each quoted except the id.
  std::wstring line = L"\"" + testkit::WindowsPath(START_IN_PROCESS) + L"\" \"" + data + L"\" \"" + folder +
                      L"VirtualBox.exe\" \"" + data + L"\\VirtualBox.xml\" " + vm_id;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION start{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &start));
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_LIFETIME_MS", nullptr);
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_COPY", nullptr);
  // The .during copy appears only while the VM runs with KELVANE_VBOX_VM_COPY set, so the Start is
  // ended mid-run.
  const bool vm_started = WaitFor(vm_path + L".during");
  ::TerminateProcess(start.hProcess, 1);
  ::WaitForSingleObject(start.hProcess, kTimeout);
  ::CloseHandle(start.hProcess);
  ::CloseHandle(start.hThread);
  // Asserted only after the handles are closed, since a failed ASSERT returns at once.
  ASSERT_TRUE(vm_started);
  const std::vector<std::wstring> left = Journals(data);
  ASSERT_EQ(left.size(), 1u);
  // The Start changed the VM's settings file, and nothing has yet undone that.
  EXPECT_NE(testkit::FileBytes(vm_path), original) << "the drives are in the VM";
  HANDLE vm = VmOfJournal(data + L"\\" + left[0]);
  ASSERT_NE(vm, nullptr);
  // The VM must have ended before the program starts, so the program finds a finished VM to clean
  // up after.
  EXPECT_EQ(::WaitForSingleObject(vm, kTimeout), WAIT_OBJECT_0);
  ::CloseHandle(vm);

  // A copy with the same stem shares `data`, so it finds the left-over journal at its start.
  testkit::ChildProcess program(exe);
  HWND box = testkit::WaitForWindow(program.id(), L"#32770", kTimeout);
  ASSERT_NE(box, nullptr);
  const std::wstring told = WindowText(::GetDlgItem(box, 0xFFFF));
  // "The clean-up of the Start of " is 29 characters and "\"Lab\"" 5 more, giving 34.
  EXPECT_EQ(told.substr(0, 34), L"The clean-up of the Start of \"Lab\"");
  EXPECT_NE(told.find(L"- The drives were taken out of \"" + vm_path + L"\"."), std::wstring::npos) << told;
  EXPECT_NE(told.find(L"KELVDrive000.vmdk\" was deleted."), std::wstring::npos) << told;
  Press(box, IDOK);
  HWND main = testkit::WaitForWindow(program.id(), L"TfrmMain", kTimeout);
  ASSERT_NE(main, nullptr);
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(kTimeout), 0u);

  // After the clean-up the settings file is byte for byte the fixture, the added disk is deleted
  // and no journal is left.
  EXPECT_EQ(testkit::FileBytes(vm_path), original);
  EXPECT_FALSE(testkit::PathExists(vm_folder + L"\\KELVDrive000.vmdk"));
  EXPECT_TRUE(Journals(data).empty());
}

}  // namespace
}  // namespace kelvane
