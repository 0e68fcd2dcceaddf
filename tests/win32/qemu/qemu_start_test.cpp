// Start of a QEMU entry in the real program against the QEMU stand-in, as a user would do it:
// data files written by hand, Start pressed, the questions answered, the logged command line,
// the clipboard and the error boxes read. No physical drive resolves under Wine, so the entry's
// drive is absent and the user goes on without it.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/error_text_win32.h"
#include "process_helpers.h"
#include "standin_paths.h"
#include "ui/model/main_commands.h"

namespace kelvane {
namespace {

using testkit::ChildProcess;
using testkit::WriteUtf16File;

constexpr DWORD kTimeout = 20000;

// The first visible message box (#32770) of `process`, waiting up to kTimeout.
HWND WaitForBox(DWORD process) { return testkit::WaitForWindow(process, L"#32770", kTimeout); }

std::wstring WindowText(HWND window) {
  wchar_t text[4096] = {};
  ::GetWindowTextW(window, text, 4096);
  return text;
}

std::wstring BoxText(HWND box) { return WindowText(::GetDlgItem(box, 0xFFFF)); }

bool WaitUntil(bool (*condition)(HWND), HWND window) {
  for (DWORD waited = 0; waited < kTimeout; waited += 50) {
    if (condition(window)) return true;
    ::Sleep(50);
  }
  return false;
}

bool Visible(HWND window) { return ::IsWindowVisible(window) != FALSE; }
bool Gone(HWND window) { return ::IsWindow(window) == FALSE; }

// Presses a button of the box and waits until the box has gone, so that the next box found is
// a new one.
void Answer(HWND box, int button) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
  EXPECT_TRUE(WaitUntil(Gone, box));
}

// The clipboard's text in one format, as UTF-16 (CF_TEXT is widened byte by byte).
std::wstring ClipboardText(UINT format) {
  if (!::OpenClipboard(nullptr)) return L"<not opened>";
  std::wstring text;
  if (HANDLE data = ::GetClipboardData(format)) {
    if (const void* p = ::GlobalLock(data)) {
      if (format == CF_UNICODETEXT) {
        text = static_cast<const wchar_t*>(p);
      } else {
        for (const char* c = static_cast<const char*>(p); *c; ++c) text += static_cast<unsigned char>(*c);
      }
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

// A command line's arguments as the C runtime splits them.
std::vector<std::wstring> Arguments(const std::wstring& line) {
  std::vector<std::wstring> arguments;
  if (line.empty()) return arguments;
  int count = 0;
  wchar_t** split = ::CommandLineToArgvW(line.c_str(), &count);
  for (int i = 0; split && i < count; ++i) arguments.emplace_back(split[i]);
  ::LocalFree(split);
  return arguments;
}

// A program of its own with one QEMU entry, whose QemuPath names a stand-in copied into a
// fresh folder, started with the stand-in's exit code set.
class QemuStartTest : public ::testing::Test {
 protected:
  // `record_end`: lines added at the end of the entry's record; `standin`: the QEMU build.
  void Launch(const wchar_t* exit_code, const std::wstring& record_end = L"",
              const char* standin = QEMU_STANDIN_7_2) {
    qemu_folder = testkit::FreshFolder(L"kelvane-qemu");
    qemu = qemu_folder + L"qemu-system-x86_64.exe";
    log = qemu_folder + L"standin.log";
    ASSERT_TRUE(::CopyFileW(testkit::BuildPath(standin).c_str(), qemu.c_str(), FALSE));
    const std::wstring stem = L"kvqemu" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(::GetTickCount());
    const std::wstring exe = testkit::CopyProgram(stem + L".exe");
    data = testkit::DataFolderOf(stem + L".exe");
    ::CreateDirectoryW(data.c_str(), nullptr);
    WriteUtf16File(data + L"\\" + stem + L".cfg", L"QemuPath=" + qemu + L"\r\nLastSelected=0\r\n");
    WriteUtf16File(data + L"\\" + stem + L".vml",
                   L"[" + entry_name + L"]\r\nType=Qemu\r\nExeParams=" + params + L"\r\nVMName=\r\n"
                   L"FirstDriveName=Absent Stick, 14.9 GB\r\nSecondDriveName=\r\nInternalHDD=\r\n"
                   L"CDDVDName=\r\nCDDVDType=Device\r\nMemory=512\r\n"
                   L"Audio=Creative Sound Blaster 16\r\nRun=Minimized\r\nPriority=Normal\r\n" + record_end);
    ::SetEnvironmentVariableW(testkit::kStandinLogVariable, log.c_str());
    ::SetEnvironmentVariableW(testkit::kStandinExitVariable, exit_code);
    program = std::make_unique<ChildProcess>(exe);
    ::SetEnvironmentVariableW(testkit::kStandinLogVariable, nullptr);
    ::SetEnvironmentVariableW(testkit::kStandinExitVariable, nullptr);
    main = testkit::WaitForWindow(program->id(), L"TfrmMain", kTimeout);
    ASSERT_NE(main, nullptr);
    application = testkit::WaitForWindow(program->id(), L"TApplication", kTimeout);
  }

  void TearDown() override {
    if (main) ::PostMessageW(main, WM_CLOSE, 0, 0);
    if (program) {
      EXPECT_EQ(program->WaitExit(kTimeout), 0u);
    }
  }

  // Presses Start and answers the question about the absent drive with Yes, checking that the
  // interface is hidden meanwhile.
  void StartAndGoOnWithoutTheDrive() {
    ::DeleteFileW(log.c_str());
    ::PostMessageW(main, WM_COMMAND, kIdStart, 0);
    HWND box = WaitForBox(program->id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box).substr(0, 40), L"The drive (Absent Stick, 14.9 GB) doesn'");
    EXPECT_FALSE(Visible(main));
    EXPECT_FALSE(Visible(application)) << "another instance must see the interface hidden";
    Answer(box, IDYES);
  }

  std::wstring Line(const wchar_t* tail) const {
    return L"\"" + qemu + L"\"  -drive file=\\\\.\\PhysicalDrive-1,if=ide,index=0,media=disk," + tail;
  }

  // Firmware files in the stand-in's "share" folder; the code file's path.
  std::wstring AddFirmware() const {
    const std::wstring share = qemu_folder + L"share";
    EXPECT_TRUE(::CreateDirectoryW(share.c_str(), nullptr));
    WriteUtf16File(share + L"\\edk2-x86_64-code.fd", L"code");
    WriteUtf16File(share + L"\\edk2-i386-vars.fd", L"vars");
    return share + L"\\edk2-x86_64-code.fd";
  }

  std::wstring entry_name = L"QEMU stick";
  std::wstring params = L"-boot c";
  std::wstring qemu_folder;
  std::wstring data;  // the program's data folder
  std::wstring qemu;
  std::wstring log;
  std::unique_ptr<ChildProcess> program;
  HWND main = nullptr;
  HWND application = nullptr;
};

TEST_F(QemuStartTest, StartsTodaysAndOlderQemuWithTheirLinesAndReportsAMissingOne) {
  Launch(L"0");
  // QEMU 7.2: format=raw and today's sound option.
  StartAndGoOnWithoutTheDrive();
  ASSERT_TRUE(WaitUntil(Visible, main));
  testkit::StandinLog seen = testkit::ReadStandinLog(log);
  EXPECT_EQ(seen.command_line,
            Line(L"snapshot=off,format=raw -boot c -m 512 -audio dsound,model=sb16"));
  EXPECT_EQ(seen.folder + L"\\", qemu_folder);
  EXPECT_EQ(seen.show, L"show=6");
  EXPECT_TRUE(Visible(application));

  // The same path now holds QEMU 6.2: its version is read again at this Start.
  ASSERT_TRUE(::CopyFileW(testkit::BuildPath(QEMU_STANDIN_6_2).c_str(), qemu.c_str(), FALSE));
  StartAndGoOnWithoutTheDrive();
  ASSERT_TRUE(WaitUntil(Visible, main));
  seen = testkit::ReadStandinLog(log);
  EXPECT_EQ(seen.command_line, Line(L"snapshot=off,format=raw -boot c -m 512 -soundhw sb16"));

  // No QEMU at all: the system's reason is shown and nothing else happens.
  ASSERT_TRUE(::DeleteFileW(qemu.c_str()));
  StartAndGoOnWithoutTheDrive();
  HWND box = WaitForBox(program->id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), L"Error");
  const std::wstring unable =
      L"Unable to launch QEMU !\r\n\r\nSystem message: " + win32::Win32ErrorTexts().Text(ERROR_FILE_NOT_FOUND) +
      L"\r\n\r\nThe Start's log: " + data + L"\\Logs\\start-";
  EXPECT_EQ(BoxText(box).substr(0, unable.size()), unable);
  EXPECT_EQ(::GetWindow(box, GW_OWNER), nullptr);
  EXPECT_FALSE(Visible(main));
  Answer(box, IDOK);
  ASSERT_TRUE(WaitUntil(Visible, main));
}

TEST_F(QemuStartTest, ABuildWithoutVersionResourceGetsTheLineOfTheVersionItReports) {
  Launch(L"0", L"", QEMU_STANDIN_UNVERSIONED);  // answers --version with 8.2.0
  StartAndGoOnWithoutTheDrive();
  ASSERT_TRUE(WaitUntil(Visible, main));
  EXPECT_EQ(testkit::ReadStandinLog(log).command_line,
            Line(L"snapshot=off,format=raw -boot c -m 512 -audio dsound,model=sb16"));
}

// A failing QEMU leaves its line on the clipboard, its own words are in the message and in the
// Start's log, which the message names, and QEMU's input stays a console one can type into.
TEST_F(QemuStartTest, AFailingQemuLeavesItsLineOnTheClipboardAndTheMessageNamesTheLog) {
  const std::wstring words = L"qemu-system-x86_64: -drive file=\\\\.\\PhysicalDrive-1: Could not open";
  ::SetEnvironmentVariableW(testkit::kStandinStderrVariable, words.c_str());
  Launch(L"3");
  ::SetEnvironmentVariableW(testkit::kStandinStderrVariable, nullptr);
  StartAndGoOnWithoutTheDrive();
  HWND box = WaitForBox(program->id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), L"Warning");
  const std::wstring told = BoxText(box);
  EXPECT_EQ(told.substr(0, 21), L"QEMU returned error !");
  const std::wstring tail = L"\r\n\r\nThe Start's log: ";
  const std::size_t at = told.find(tail);
  ASSERT_NE(at, std::wstring::npos) << told;
  const std::string start_log = testkit::FileBytes(told.substr(at + tail.size()));
  EXPECT_NE(start_log.find("Process "), std::string::npos) << start_log;
  const std::string words_bytes(words.begin(), words.end());  // plain ASCII
  EXPECT_NE(start_log.find(words_bytes), std::string::npos) << start_log;
  EXPECT_NE(told.find(L"QEMU wrote:\r\n" + words), std::wstring::npos) << told;
  EXPECT_EQ(::GetWindow(box, GW_OWNER), nullptr);
  const std::wstring line = Line(L"snapshot=off,format=raw -boot c -m 512 -audio dsound,model=sb16");
  EXPECT_EQ(testkit::ReadStandinLog(log).command_line, line);
  EXPECT_EQ(testkit::ReadStandinLog(log).input, L"input=console");
  EXPECT_EQ(ClipboardText(CF_UNICODETEXT), line + L"\r\npause");
  EXPECT_EQ(ClipboardText(CF_TEXT), line + L"\r\npause");  // the path is plain ASCII
  Answer(box, IDOK);
  ASSERT_TRUE(WaitUntil(Visible, main));
}

TEST_F(QemuStartTest, AClipboardHeldByAnotherProgramIsToldInsteadOfACopiedLine) {
  Launch(L"1");
  ASSERT_TRUE(::OpenClipboard(nullptr));  // this test is the other program
  StartAndGoOnWithoutTheDrive();
  HWND box = WaitForBox(program->id());
  ::CloseClipboard();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), L"Warning");
  const std::wstring text = BoxText(box);
  EXPECT_EQ(text.substr(0, 21), L"QEMU returned error !");
  EXPECT_NE(text.find(L"The command line could not be copied into the clipboard: another program is using it."),
            std::wstring::npos) << text;
  EXPECT_EQ(text.find(L"was copied"), std::wstring::npos);
  Answer(box, IDOK);
  ASSERT_TRUE(WaitUntil(Visible, main));
}

// A UEFI entry: QEMU's firmware from its share folder and the entry's own variable store,
// copied at the first start; without the firmware the Start is refused before anything else.
TEST_F(QemuStartTest, AUefiEntryStartsWithItsFirmwareAndNotWithoutIt) {
  Launch(L"0", L"Firmware=UEFI\r\n");
  const std::wstring code = AddFirmware();
  StartAndGoOnWithoutTheDrive();
  ASSERT_TRUE(WaitUntil(Visible, main));
  const std::wstring vars = data + L"\\uefi\\QEMU stick.fd";
  EXPECT_EQ(testkit::ReadStandinLog(log).command_line,
            Line(L"snapshot=off,format=raw -boot c -m 512 -audio dsound,model=sb16") +
                L" -drive if=pflash,format=raw,unit=0,readonly=on,file=\"" + code +
                L"\" -drive if=pflash,format=raw,unit=1,file=\"" + vars + L"\"");
  EXPECT_NE(::GetFileAttributesW(vars.c_str()), INVALID_FILE_ATTRIBUTES) << "the entry's own copy";

  ASSERT_TRUE(::DeleteFileW(code.c_str()));
  ::DeleteFileW(log.c_str());
  ::PostMessageW(main, WM_COMMAND, kIdStart, 0);
  HWND box = WaitForBox(program->id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), L"Error");
  const std::wstring missing = L"The UEFI firmware file \"" + code +
                               L"\" was not found !\r\n\r\nQEMU was not started. Install QEMU with its "
                               L"firmware files (its \"share\" folder) or set this entry's firmware to BIOS."
                               L"\r\n\r\nThe Start's log: " + data + L"\\Logs\\start-";
  EXPECT_EQ(BoxText(box).substr(0, missing.size()), missing);
  Answer(box, IDOK);
  ASSERT_TRUE(WaitUntil(Visible, main));
  EXPECT_EQ(::GetFileAttributesW(log.c_str()), INVALID_FILE_ATTRIBUTES) << "QEMU was not started";
}

// What the failure message says to do: the copied line, saved as a batch file and run, starts
// QEMU with the arguments the Start gave it, also with "%" in the variable store's name (an
// entry named CON had "%0043ON.fd") and in the parameters, and cmd.exe's own "&" among them.
TEST_F(QemuStartTest, TheCopiedLineRunFromABatchFileGivesQemuTheSameArguments) {
  entry_name = L"CON";
  params = L"-name \"50% of %PATH%\" -boot c -x 100% -y a&b";
  Launch(L"1", L"Firmware=UEFI\r\n");
  AddFirmware();
  StartAndGoOnWithoutTheDrive();
  HWND box = WaitForBox(program->id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box).substr(0, 21), L"QEMU returned error !");
  const std::wstring started = testkit::ReadStandinLog(log).command_line;
  EXPECT_NE(started.find(L"\\uefi\\_0043ON.fd\""), std::wstring::npos) << started;
  const std::wstring copied = ClipboardText(CF_TEXT);
  Answer(box, IDOK);
  ASSERT_TRUE(WaitUntil(Visible, main));
  ASSERT_EQ(copied.substr(copied.size() - 7), L"\r\npause");

  // Saved as a batch file (the clipboard's text, an ASCII line here) and run as the message says.
  const std::wstring folder = testkit::FreshFolder(L"kelvane-batch");
  const std::wstring batch = folder + L"run.bat";
  const std::string bytes(copied.begin(), copied.end());
  HANDLE file = ::CreateFileW(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  const std::wstring rerun_log = folder + L"standin.log";
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inheritable, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;  // "pause" reads its key from NUL
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  std::wstring command = L"cmd.exe /c \"" + batch + L"\"";
  ::SetEnvironmentVariableW(testkit::kStandinLogVariable, rerun_log.c_str());
  PROCESS_INFORMATION info{};
  const BOOL created = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, folder.c_str(), &startup, &info);
  ::SetEnvironmentVariableW(testkit::kStandinLogVariable, nullptr);
  ::CloseHandle(nul);
  ASSERT_TRUE(created);
  EXPECT_EQ(::WaitForSingleObject(info.hProcess, kTimeout), WAIT_OBJECT_0) << "the batch file ended";
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);

  const std::wstring rerun = testkit::ReadStandinLog(rerun_log).command_line;
  EXPECT_EQ(Arguments(rerun), Arguments(started)) << rerun;
  EXPECT_GT(Arguments(started).size(), 10u);
}

}  // namespace
}  // namespace kelvane
