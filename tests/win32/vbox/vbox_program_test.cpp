// A VirtualBox Start in the real program, as a user meets it: the one-time information, the
// question about the absent stick (no physical drive resolves under Wine), the VM started by the
// VirtualBox stand-in and the main window back when it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "process_helpers.h"
#include "ui/model/main_commands.h"

namespace kelvane {
namespace {

constexpr DWORD kTimeout = 20000;

std::wstring StandinFolder(const char* version) {
  return testkit::WindowsPath(KELVANE_STANDINS) + L"\\virtualbox-" +
         std::wstring(version, version + std::char_traits<char>::length(version)) + L"\\";
}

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
  for (DWORD waited = 0; waited < kTimeout && ::IsWindow(dialog); waited += 50) ::Sleep(50);
  EXPECT_FALSE(::IsWindow(dialog));
}

TEST(VBoxProgramStart, InformsOnceStartsTheVmAndComesBack) {
  const std::wstring folder = StandinFolder("4.3.40");
  const std::wstring stem = L"kvvbox" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(::GetTickCount());
  const std::wstring exe = testkit::CopyProgram(stem + L".exe");
  const std::wstring data = testkit::DataFolderOf(stem + L".exe");
  const std::wstring log = data + L"\\standins.log";
  ::CreateDirectoryW(data.c_str(), nullptr);
  testkit::WriteUtf16File(data + L"\\" + stem + L".cfg",
                 L"VirtualBoxPath=" + folder + L"VirtualBox.exe\r\nLastSelected=0\r\n");
  testkit::WriteUtf16File(data + L"\\" + stem + L".vml",
                 L"[Lab]\r\nType=VirtualBox\r\nModeToLoadVM=ExeParameters\r\nExeParams=--startvm \"Boot Lab\"\r\n"
                 L"VMID=\r\nVMName=\r\nPathToVM=\r\nFirstDriveName=Absent Stick, 14.9 GB\r\nSecondDriveName=\r\n"
                 L"Run=Normal\r\nPriority=Normal\r\n");
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_STANDIN_LOG", log.c_str());
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_LIFETIME_MS", L"500");
  testkit::ChildProcess program(exe);
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_STANDIN_LOG", nullptr);
  ::SetEnvironmentVariableW(L"KELVANE_VBOX_VM_LIFETIME_MS", nullptr);
  HWND main = testkit::WaitForWindow(program.id(), L"TfrmMain", kTimeout);
  ASSERT_NE(main, nullptr);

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
    HWND box = testkit::WaitForWindow(program.id(), L"#32770", kTimeout);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testkit::WaitForWindow(program.id(), L"TfrmInfoMess", 0), nullptr);
    EXPECT_EQ(WindowText(::GetDlgItem(box, 0xFFFF)).substr(0, 40), L"The drive (Absent Stick, 14.9 GB) doesn'");
    Press(box, IDYES);
    ASSERT_TRUE(WaitUntilVisible(main));
  }

  const std::string logged = testkit::FileBytes(log);
  std::string expected_line;
  for (wchar_t c : L"VirtualBox.exe\t\"" + folder + L"VirtualBox.exe\" --startvm \"Boot Lab\"\t") {
    expected_line += static_cast<char>(c);
  }
  std::size_t count = 0;
  for (std::size_t at = 0; (at = logged.find(expected_line, at)) != std::string::npos; at += expected_line.size()) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << logged;

  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(kTimeout), 0u);
  const std::string cfg = testkit::FileBytes(data + L"\\" + stem + L".cfg");
  const std::wstring text(reinterpret_cast<const wchar_t*>(cfg.data()), cfg.size() / 2);
  EXPECT_NE(text.find(L"StartMessageShowed=1"), std::wstring::npos);
}

}  // namespace
}  // namespace kelvane
