// The Win32 process service against Wine, with the QEMU stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "gui_test_kit.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/file_version_win32.h"
#include "platform/win32/processes_win32.h"
#include "standin_paths.h"

namespace kelvane {
namespace {

using testkit::BuildPath;

// Each test starts programs whose log goes into its own fresh folder; the log variable is set in
// this process's environment before each start so the started program can read it.
class Win32ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder ends with a separator: the log path appends to it directly, and logged folders
    // are compared with a backslash added.
    folder = testkit::FreshFolder(L"kelvane-processes");
    log = folder + L"standin.log";
    ::SetEnvironmentVariableW(testkit::kStandinLogVariable, log.c_str());
  }
  // Only the log and exit variables are cleared here; the tests that set the stderr, run and end
  // variables clear them right after their start.
  void TearDown() override {
    ::SetEnvironmentVariableW(testkit::kStandinLogVariable, nullptr);
    ::SetEnvironmentVariableW(testkit::kStandinExitVariable, nullptr);
  }

  std::wstring folder;
  std::wstring log;
  win32::Win32Processes processes;
};

TEST_F(Win32ProcessesTest, StartsTheLineWholeInTheFolderAndGivesTheExitCode) {
  ::SetEnvironmentVariableW(testkit::kStandinExitVariable, L"3");
  ProcessRequest request;
  // Longer than the 512 characters an older program copied, with two blanks after the program.
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_7_2) + L"\"  -name \"" +
                         std::wstring(700, L'x') + L"\" -m 512";
  request.working_folder = folder;
  request.show = ShowCommand::Minimize;
  // One 32-bit field carries both the priority class value and the new-console flag.
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::AboveNormal) | kCreateNewConsole;
  request.inherit_handles = true;
  ProcessStartResult started = processes.Create(request);
  ASSERT_EQ(started.error, 0u);
  ASSERT_TRUE(started.process);
  EXPECT_EQ(started.process->Wait(std::chrono::milliseconds(20000)), WaitResult::Ended);
  // 3 is the value the exit variable was set to before the start.
  EXPECT_EQ(started.process->ExitCode(), 3u);
  const testkit::StandinLog seen = testkit::ReadStandinLog(log);
  EXPECT_EQ(seen.command_line, request.command_line);
  // The folder the program reports lacks the trailing backslash that FreshFolder gives.
  EXPECT_EQ(seen.folder + L"\\", folder);
  // Minimize reaches the program as 6, the value of SW_MINIMIZE.
  EXPECT_EQ(seen.show, L"show=6");
}

TEST_F(Win32ProcessesTest, TheDefaultExitCodeIsZeroAndAnInfiniteWaitEnds) {
  ProcessRequest request;
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_6_2) + L"\"";
  request.show = ShowCommand::Hide;
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::Normal) | kCreateNewConsole;
  ProcessStartResult started = processes.Create(request);
  ASSERT_EQ(started.error, 0u);
  // kWaitForever sets no limit; the wait ends because, with no run variable set, the program ends
  // by itself.
  EXPECT_EQ(started.process->Wait(kWaitForever), WaitResult::Ended);
  EXPECT_EQ(started.process->ExitCode(), 0u);
  // Hide reaches the program as 0, the value of SW_HIDE.
  EXPECT_EQ(testkit::ReadStandinLog(log).show, L"show=0");
}

TEST_F(Win32ProcessesTest, AMissingProgramGivesItsErrorCode) {
  ProcessRequest request;
  // Nothing was ever created under that name in the fresh folder, so the start fails with the
  // system's not-found code and no process object.
  request.command_line = L"\"" + folder + L"missing.exe\"  -m 512";
  const ProcessStartResult started = processes.Create(request);
  EXPECT_EQ(started.error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(started.process);
}

TEST_F(Win32ProcessesTest, ALineWindowsCannotTakeIsRefusedUnstarted) {
  ProcessRequest request;
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_7_2) + L"\" ";
  // Pads with 'x' to one character more than kMaxCommandLineLength.
  request.command_line.resize(kMaxCommandLineLength + 1, L'x');
  const ProcessStartResult started = processes.Create(request);
  EXPECT_EQ(started.error, static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  // An empty logged command line shows the program never ran; the line is refused before any
  // start.
  EXPECT_FALSE(testkit::ReadStandinLog(log).command_line.size());
}

// QEMU's standard error is appended to the file named, while the console it gets stays its own
// to type into; a process is known by its id and start time while it runs, and not after.
TEST_F(Win32ProcessesTest, StandardErrorGoesToTheFileAndTheConsoleStays) {
  const std::wstring errors = folder + L"start.log";
  const std::string before = "the log so far\r\n";
  // Existing text is written first so the check can show that standard error is appended after it,
  // not written over it.
  HANDLE file = ::CreateFileW(errors.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, before.data(), static_cast<DWORD>(before.size()), &written, nullptr);
  ::CloseHandle(file);
  ::SetEnvironmentVariableW(testkit::kStandinStderrVariable, L"qemu: could not open disk image");
  ProcessRequest request;
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_7_2) + L"\"";
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::Normal) | kCreateNewConsole;
  request.inherit_handles = true;
  request.error_output = errors;
  ProcessStartResult started = processes.Create(request);
  ::SetEnvironmentVariableW(testkit::kStandinStderrVariable, nullptr);
  ASSERT_EQ(started.error, 0u);
  const std::uint32_t id = started.process->Id();
  EXPECT_EQ(started.process->Wait(std::chrono::milliseconds(20000)), WaitResult::Ended);
  // RunningSince looks a process up by its id; after the process has ended it gives no start time.
  EXPECT_EQ(processes.RunningSince(id), std::nullopt) << "an ended process runs no more";
  started.process.reset();

  // The buffer is 4096 bytes and is trimmed below to the count actually read.
  std::string bytes(4096, '\0');
  // Wine's console host may hold the program's handles a moment longer, as a writer.
  file = ::CreateFileW(errors.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
  DWORD read = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(file);
  bytes.resize(read);
  EXPECT_EQ(bytes, before + "qemu: could not open disk image\r\n");
  // The program saw its standard input as a console, so redirecting standard error did not take
  // the input away.
  EXPECT_EQ(testkit::ReadStandinLog(log).input, L"input=console");

  const ProcessStamp self = processes.Self();
  EXPECT_EQ(self.id, ::GetCurrentProcessId());
  // For the running test process, RunningSince gives the same start time as Self.
  EXPECT_EQ(processes.RunningSince(self.id), self.start_time);
  EXPECT_NE(self.start_time, 0u);
}

// A hidden top-level window of this thread that counts the settings changes it is sent.
class SettingsListener {
 public:
  SettingsListener() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &Procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"KelvaneSettingsListener";
    ::RegisterClassW(&window_class);  // fails harmlessly when a test registered it already
    // A zero-size popup that is never shown, owned by the constructing thread. Messages sent to it
    // from other threads are handled only while this thread waits in a way that answers them.
    window_ = ::CreateWindowExW(0, L"KelvaneSettingsListener", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&changes_));
  }
  ~SettingsListener() { ::DestroyWindow(window_); }
  // Copying is deleted because the window's user data holds the address of this object's counter;
  // a copy would share the window and destroy it twice.
  SettingsListener(const SettingsListener&) = delete;
  SettingsListener& operator=(const SettingsListener&) = delete;

  HWND window() const { return window_; }
  int changes() const { return changes_; }

 private:
  static LRESULT CALLBACK Procedure(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETTINGCHANGE) {
      // Messages arriving before the counter's address is stored find zero in the user data and
      // are not counted.
      if (auto* changes = reinterpret_cast<int*>(::GetWindowLongPtrW(w, GWLP_USERDATA))) ++*changes;
      return 0;
    }
    return ::DefWindowProcW(w, msg, wp, lp);
  }

  HWND window_ = nullptr;
  int changes_ = 0;
};

// The GUI thread's waits (a VBoxManage job's limited wait, the watches' sleeps) answer what other
// threads and programs send to its windows while they wait, and leave keys and clicks queued.
TEST_F(Win32ProcessesTest, WaitsAndSleepsAnswerSentMessagesAndLeaveInputQueued) {
  // The run variable keeps the program alive well past both 1000 ms waits; the end path is later
  // handed to EndStandinRuns to stop it.
  const std::wstring end = folder + L"end";
  ::SetEnvironmentVariableW(testkit::kStandinRunVariable, L"20000");
  ::SetEnvironmentVariableW(testkit::kStandinEndVariable, end.c_str());
  ProcessRequest request;
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_7_2) + L"\"";
  request.show = ShowCommand::Hide;
  ProcessStartResult started = processes.Create(request);
  ::SetEnvironmentVariableW(testkit::kStandinRunVariable, nullptr);
  ::SetEnvironmentVariableW(testkit::kStandinEndVariable, nullptr);
  ASSERT_EQ(started.error, 0u);
  win32::Win32Clock clock;
  RunningProcess& job = *started.process;

  struct Case {
    const char* wait;
    std::function<void()> run;  // waits 1000 ms
  };
  const Case cases[] = {
      {"a job's limited wait", [&] { EXPECT_EQ(job.Wait(std::chrono::milliseconds(1000)), WaitResult::TimedOut); }},
      {"a sleep", [&] { clock.Sleep(std::chrono::milliseconds(1000)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    // A new listener per case, so its count starts at zero and each case checks only its own
    // posted input.
    SettingsListener listener;
    ::PostMessageW(listener.window(), WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageW(listener.window(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    testkit::SentMessage sent;
    // The 100 ms sleep lets the send arrive after this thread has entered its 1000 ms wait;
    // SendWithLimit gives up after 2000 ms.
    std::thread other([&] {
      ::Sleep(100);
      sent = testkit::SendWithLimit(listener.window(), WM_SETTINGCHANGE, 0,
                                    reinterpret_cast<LPARAM>(L"Environment"), 2000);
    });
    const ULONGLONG before = ::GetTickCount64();
    c.run();
    const ULONGLONG waited = ::GetTickCount64() - before;
    other.join();
    EXPECT_TRUE(sent.answered);
    // Answered within the wait, the send takes a few ms. Answered only after it, it would take
    // about 900 ms: 1000 ms of wait less the 100 ms sleep.
    EXPECT_LT(sent.ms, 500u) << "answered while the thread waited";
    EXPECT_EQ(listener.changes(), 1);
    // 950 rather than 1000 leaves room for tick granularity.
    EXPECT_GE(waited, 950u) << "a message does not cut the wait short";
    MSG msg;
    // The key and click posted before the wait are still queued: the wait answered sent messages
    // without taking input.
    EXPECT_TRUE(::PeekMessageW(&msg, listener.window(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(::PeekMessageW(&msg, listener.window(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  }
  // Lets the long-running job end so the final wait sees it finish.
  testkit::EndStandinRuns(end);
  EXPECT_EQ(job.Wait(std::chrono::milliseconds(20000)), WaitResult::Ended);
}

TEST(QemuStandin, CarriesTheVersionChosenAtBuildTime) {
  win32::Win32FileVersions versions;
  EXPECT_EQ(versions.Read(BuildPath(QEMU_STANDIN_7_2)), (FileVersion{7, 2, 0, 0}));
  EXPECT_EQ(versions.Read(BuildPath(QEMU_STANDIN_6_2)), (FileVersion{6, 2, 0, 0}));
  // Built without a version resource, so Read gives nothing.
  EXPECT_EQ(versions.Read(BuildPath(QEMU_STANDIN_UNVERSIONED)), std::nullopt);
}

}  // namespace
}  // namespace kelvane
