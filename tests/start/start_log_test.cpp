// The Start log: one file per Start, the newest 20 kept, holding every step of a QEMU and of a
// VirtualBox Start as read back from the file, with QEMU's own standard error in it and in the
// failure message.
#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "start/start_log.h"
#include "text/utf.h"
#include "vbox_start_room.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

// The Start logs sit in a Logs folder inside the state folder, while the journals go straight into
// the state folder itself.
const std::wstring kLogs = std::wstring(kStateFolder) + L"\\Logs";

// Each of `fragments` is found in `log`, each after the one before.
void ExpectInOrder(const std::string& log, const std::vector<std::wstring>& fragments) {
  // Each search begins one byte after where the previous fragment was found, so fragments must
  // appear in the given order but may overlap; fragments are turned into UTF-8 because the log is
  // compared as raw bytes.
  std::size_t at = 0;
  for (const std::wstring& fragment : fragments) {
    const std::size_t found = log.find(ToUtf8(fragment), at);
    // ASSERT_NE returns only from this helper, not from the calling test, and prints the whole log
    // so a maintainer can see where the sequence broke.
    ASSERT_NE(found, std::string::npos) << "missing after byte " << at << ": " << ToUtf8(fragment) << "\n" << log;
    at = found + 1;
  }
}

// A log that does not exist reads as an empty string, so ExpectInOrder reports every fragment
// missing instead of the test dereferencing an empty optional.
std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// QEMU as it writes its complaint to the standard error it was handed (the Start's log).
fakes::FakeRun QemuComplaining(StartRoom& room, const std::string& words) {
  // The fake exits with code 1; while running, it appends `words` to the file named as standard
  // error in the latest process request and keeps what the Start already wrote there. `room` is
  // captured by reference, so it must outlive the run.
  fakes::FakeRun run = fakes::FakeRun::Exiting(1);
  run.while_running = [&room, words] {
    const std::wstring& file = room.processes.requests().back().error_output;
    std::vector<std::uint8_t> bytes = room.files.Contents(file).value_or(std::vector<std::uint8_t>());
    bytes.insert(bytes.end(), words.begin(), words.end());
    room.files.AddFile(file, bytes);
  };
  return run;
}

TEST(StartLogs, NamesFollowTheTimeAndTheNewestTwentyAreKept) {
  fakes::FakeFileSystem files;
  files.AddDirectory(kLogs);
  std::vector<std::wstring> names;
  // Twenty-three stems one minute apart; the minute is zero-padded to two digits so the names sort
  // as text in time order.
  for (int minute = 0; minute < 23; ++minute) {
    names.push_back(L"start-2026-01-15-10" + std::wstring(minute < 10 ? L"0" : L"") + std::to_wstring(minute) + L"00");
  }
  // The "-2" and "-10" Starts of the same second are expected right after it and in that order,
  // although "-10" sorts before "-2" as plain text. This gives 25 logs in all.
  names.insert(names.begin() + 3, {names[2] + L"-2", names[2] + L"-10"});  // later Starts of that second
  for (const std::wstring& stem : names) files.AddFile(kLogs + L"\\" + stem + L".log", {});
  // A file not named like a log must be neither listed nor deleted.
  files.AddFile(kLogs + L"\\notes.txt", {});

  std::vector<std::wstring> sorted;
  for (const std::wstring& stem : names) sorted.push_back(stem + L".log");
  EXPECT_EQ(StartLogs(files, kLogs), sorted);

  // Of the 25 logs the oldest five go, leaving the last 20 of the expected order.
  KeepNewestLogs(files, kLogs);
  EXPECT_EQ(StartLogs(files, kLogs), std::vector<std::wstring>(sorted.end() - 20, sorted.end()));
  EXPECT_TRUE(files.FileExists(kLogs + L"\\notes.txt"));

  const CalendarTime second{2026, 1, 15, 10, 22, 0, 0};
  // The bare stem for that second is already a log, so "-2" is the first free one; once a journal
  // holds "-2", FreeStem moves on to "-3", so journals count as taken too.
  EXPECT_EQ(FreeStem(files, kLogs, kStateFolder, second), L"start-2026-01-15-102200-2");
  files.AddFile(std::wstring(kStateFolder) + L"\\start-2026-01-15-102200-2.journal", {});
  EXPECT_EQ(FreeStem(files, kLogs, kStateFolder, second), L"start-2026-01-15-102200-3");
}

TEST(StartLogs, TheLastLinesLeaveBlankOnesOut) {
  // Blank and whitespace-only lines are dropped before the last three are taken, and lines ending
  // in "\r\n" and in "\n" are both split.
  EXPECT_EQ(LastLines(L"a\r\nb\n\n  \r\nc\nd\r\n", 3), (std::vector<std::wstring>{L"b", L"c", L"d"}));
  EXPECT_EQ(LastLines(L"only", 3), std::vector<std::wstring>{L"only"});
  EXPECT_TRUE(LastLines(L"\r\n \n", 3).empty());
}

class StartLogTest : public StartRoomTest {};

TEST_F(StartLogTest, AQemuStartLogsEveryStepAndWhatQemuSaid) {
  entry().InternalHDD = L"D:\\gone.img";
  user.Answer(MessageResult::Yes);
  // The volume is in use at first: the lock succeeds on its second attempt.
  disks.FailControl(ioctl::kLockVolume, 5);
  clock.on_sleep = [&](std::chrono::milliseconds) { disks.ClearFailures(); };
  std::string words;
  // Ten complaints make the eight-line limit visible: the message should show complaints 3 to 10
  // but not 1 or 2.
  for (int n = 1; n <= 10; ++n) words += "qemu-system-x86_64: complaint " + std::to_string(n) + "\n";
  processes.Script(QemuComplaining(*this, words));
  Start();

  const std::string log = Text(files.Contents(LastLog()));
  ExpectInOrder(log, {
      L"Start of \"Stick\" (QEMU) on 2026-01-15 00:16:40, process 7",
      L"Journal: " + std::wstring(kStateFolder) + L"\\start-2026-01-15-001640.journal",
      L"Drive \"Acme Flash, 14.9 GB\": drive 2, 16008609792 bytes",
      L"Volume E: opened",
      L"Volume E: flushed",
      L"Volume E: the lock was refused (error 5), trying again",
      L"Volume E: locked after 50 ms (2 attempts)",
      L"Volume E: dismounted",
      L"Message \"Warning\":\r\n              Unable to find \"D:\\gone.img\" !",
      L"Answer: Yes",
      L"QEMU C:\\Q\\qemu.exe, version unknown",
      L"Starting: " + StartedLine(),
      L"Process 1001 started",
      L"What it wrote to its standard error:",
      L"qemu-system-x86_64: complaint 1\n",
      L"qemu-system-x86_64: complaint 10\n",
      L"Process 1001 ended with exit code 1 after 0.0 s",
      L"Message \"Warning\":\r\n              QEMU returned error !",
      L"Clean-up",
      L"Volume E: released",
      L"Drive 2: asked to read its partitions again",
      L"Journal removed; the Start has ended",
  });
  EXPECT_TRUE(Journals().empty());

  // The message shows QEMU's last lines and names the log.
  ASSERT_EQ(user.boxes().size(), 2u);
  const std::wstring& shown = user.boxes()[1].text;
  EXPECT_NE(shown.find(L"QEMU wrote:\r\nqemu-system-x86_64: complaint 3\r\n"), std::wstring::npos) << shown;
  EXPECT_EQ(shown.find(L"complaint 2\r\n"), std::wstring::npos) << "eight lines at most";
  EXPECT_TRUE(shown.ends_with(L"complaint 10\r\n\r\nThe Start's log: " + LastLog())) << shown;
}

class VBoxLogTest : public ::testing::Test, public VBoxStartRoom {
 protected:
  // Each VirtualBox test ends by checking that the Start left nothing behind.
  void TearDown() override { ExpectCleanedUp(); }
};

TEST_F(VBoxLogTest, AVirtualBoxStartLogsEveryStepWithTheJobsAndTheirExitCodes) {
  // With VBoxManage chosen, a storageattach job runs before VirtualBox starts, and each job's exit
  // code is logged.
  settings.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
  Start();
  const std::string log = Text(files.Contents(LastLog()));
  ExpectInOrder(log, {
      L"Start of \"Lab\" (VirtualBox)",
      L"VirtualBox " + kVirtualBox + L", version 4.3.40.0",
      L"Drive \"Acme Flash, 14.9 GB\": drive 2, 16008609792 bytes",
      L"Volume E: dismounted",
      L"Settings file read: " + kVmPath,
      L"Descriptor: " + kDescriptor,
      L"Starting: \"" + kVBoxManage + L"\" storageattach " + kVmId,
      L"ended with exit code 0 after",
      L"Starting: \"" + kVirtualBox + L"\" --startvm",
      L"ended with exit code 0 after",
      L"Clean-up",
      L"Volume E: released",
      L"Journal removed; the Start has ended",
  });
}

}  // namespace
}  // namespace kelvane
