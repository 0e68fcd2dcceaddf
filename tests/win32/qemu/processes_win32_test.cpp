// The Win32 process service against Wine, with the QEMU stand-in.
#include <gtest/gtest.h>

#include "platform/win32/file_version_win32.h"
#include "platform/win32/processes_win32.h"
#include "standin_paths.h"

namespace kelvane {
namespace {

using testkit::BuildPath;

class Win32ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::FreshFolder(L"kelvane-processes");
    log = folder + L"standin.log";
    ::SetEnvironmentVariableW(testkit::kStandinLogVariable, log.c_str());
  }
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
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::AboveNormal) | kCreateNewConsole;
  request.inherit_handles = true;
  ProcessStartResult started = processes.Create(request);
  ASSERT_EQ(started.error, 0u);
  ASSERT_TRUE(started.process);
  EXPECT_EQ(started.process->Wait(std::chrono::milliseconds(20000)), WaitResult::Ended);
  EXPECT_EQ(started.process->ExitCode(), 3u);
  const testkit::StandinLog seen = testkit::ReadStandinLog(log);
  EXPECT_EQ(seen.command_line, request.command_line);
  EXPECT_EQ(seen.folder + L"\\", folder);
  EXPECT_EQ(seen.show, L"show=6");
}

TEST_F(Win32ProcessesTest, TheDefaultExitCodeIsZeroAndAnInfiniteWaitEnds) {
  ProcessRequest request;
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_6_2) + L"\"";
  request.show = ShowCommand::Hide;
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::Normal) | kCreateNewConsole;
  ProcessStartResult started = processes.Create(request);
  ASSERT_EQ(started.error, 0u);
  EXPECT_EQ(started.process->Wait(kWaitForever), WaitResult::Ended);
  EXPECT_EQ(started.process->ExitCode(), 0u);
  EXPECT_EQ(testkit::ReadStandinLog(log).show, L"show=0");
}

TEST_F(Win32ProcessesTest, AMissingProgramGivesItsErrorCode) {
  ProcessRequest request;
  request.command_line = L"\"" + folder + L"missing.exe\"  -m 512";
  const ProcessStartResult started = processes.Create(request);
  EXPECT_EQ(started.error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(started.process);
}

TEST_F(Win32ProcessesTest, ALineWindowsCannotTakeIsRefusedUnstarted) {
  ProcessRequest request;
  request.command_line = L"\"" + BuildPath(QEMU_STANDIN_7_2) + L"\" ";
  request.command_line.resize(kMaxCommandLineLength + 1, L'x');
  const ProcessStartResult started = processes.Create(request);
  EXPECT_EQ(started.error, static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(testkit::ReadStandinLog(log).command_line.size());
}

TEST(QemuStandin, CarriesTheVersionChosenAtBuildTime) {
  win32::Win32FileVersions versions;
  EXPECT_EQ(versions.Read(BuildPath(QEMU_STANDIN_7_2)), (FileVersion{7, 2, 0, 0}));
  EXPECT_EQ(versions.Read(BuildPath(QEMU_STANDIN_6_2)), (FileVersion{6, 2, 0, 0}));
  EXPECT_EQ(versions.Read(BuildPath(QEMU_STANDIN_UNVERSIONED)), std::nullopt);
}

}  // namespace
}  // namespace kelvane
