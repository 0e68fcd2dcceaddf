// A short-lived program's output against Wine, with the QEMU stand-in: what the Windows QEMU
// host asks a build without a version resource.
#include <gtest/gtest.h>

#include "platform/qemu_version.h"
#include "platform/win32/program_output_win32.h"
#include "platform/win32/qemu_host_win32.h"
#include "platform/win32/file_version_win32.h"
#include "standin_paths.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;
using testkit::BuildPath;

// Each test points the log variable at a fresh folder; TearDown clears the log, exit and run
// variables so none reaches later starts.
class Win32ProgramOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = testkit::FreshFolder(L"kelvane-output") + L"standin.log";
    ::SetEnvironmentVariableW(testkit::kStandinLogVariable, log.c_str());
  }
  void TearDown() override {
    for (const wchar_t* name :
         {testkit::kStandinLogVariable, testkit::kStandinExitVariable, testkit::kStandinRunVariable}) {
      ::SetEnvironmentVariableW(name, nullptr);
    }
  }

  // The version query for the build without a version resource: the quoted path, then --version.
  std::wstring Asked() const { return L"\"" + BuildPath(QEMU_STANDIN_UNVERSIONED) + L"\" --version"; }

  std::wstring log;
  win32::Win32ProgramOutputs outputs;
};

TEST_F(Win32ProgramOutputsTest, ReadsWhatTheProgramPrintsHidden) {
  const ProgramOutput answer = outputs.Run(Asked(), kQemuVersionQueryLimit);
  EXPECT_TRUE(answer.ok);
  // 42 characters are the 38-character version line, its \r\n and the first two of the next line.
  // This shows the output is kept whole, with its line ends.
  EXPECT_EQ(answer.output.substr(0, 42), "QEMU emulator version 8.2.0 (stand-in)\r\nCo");
  // The reported 8.2.0 becomes FileVersion 8.2.0.0.
  EXPECT_EQ(ParseReportedVersion(answer.output), (FileVersion{8, 2, 0, 0}));
  const testkit::StandinLog seen = testkit::ReadStandinLog(log);
  EXPECT_EQ(seen.command_line, Asked());
  EXPECT_EQ(seen.show, L"show=0");
}

TEST_F(Win32ProgramOutputsTest, AFailureAMissingProgramAndOneOutOfTimeGiveNothing) {
  ::SetEnvironmentVariableW(testkit::kStandinExitVariable, L"1");
  // An exit code of 1 makes the run fail, whatever was printed.
  EXPECT_FALSE(outputs.Run(Asked(), kQemuVersionQueryLimit).ok);
  ::SetEnvironmentVariableW(testkit::kStandinExitVariable, nullptr);

  EXPECT_FALSE(outputs.Run(L"\"" + testkit::FreshFolder(L"kelvane-output") + L"missing.exe\" --version",
                           kQemuVersionQueryLimit).ok);

  ::SetEnvironmentVariableW(testkit::kStandinRunVariable, L"20000");
  const ULONGLONG before = ::GetTickCount64();
  // The program is told to run 20000 ms; with a 300 ms limit Run must give up. The 5000 ms bound
  // shows it did not wait for the program.
  EXPECT_FALSE(outputs.Run(Asked(), 300ms).ok);
  EXPECT_LT(::GetTickCount64() - before, 5000u) << "given up at its limit";
}

TEST(Win32QemuHostVersion, ABuildWithoutResourceGetsTheLineOfTheVersionItReports) {
  win32::Win32FileVersions versions;
  win32::Win32ProgramOutputs outputs;
  const win32::Win32QemuHost host(versions, outputs);
  // With no version resource, the host's rules follow the 8.2 the program reports: raw format and
  // the -audio form.
  const QemuLineRules rules = host.LineRules(BuildPath(QEMU_STANDIN_UNVERSIONED));
  EXPECT_TRUE(rules.format_raw);
  EXPECT_EQ(rules.audio_form, QemuAudioForm::Audio);
}

}  // namespace
}  // namespace kelvane
