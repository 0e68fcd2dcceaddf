// Starts of a drive whose partition is mounted, run as a process with the fake mount service
// (kelvane_with_fake_mounts): requests to stop by signal, the answers --yes may give, and the
// check that the drive can be opened before anything is unmounted.
#include <fcntl.h>
#include <grp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cli/command_room.h"

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

class StartSignalsTest : public CommandRoom {
 protected:
  void SetUp() override {
    point = tree.root() + "/media/STICK";
    tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2") +
                      MountLine(30, "8:17", point, "vfat", "/dev/sdb1"));
    mounts_log = tree.root() + "/mounts.log";
    qemu_log = tree.root() + "/qemu.log";
  }

  void AddStick(const std::string& configuration = "WaitTimeToFlush=0") {
    StandInQemu(configuration);
    ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--params", "-boot c"}).exit_code, 0);
  }

  ProgramRun Start(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> environment = {},
                   const std::vector<SignalWhen>& signals = {}) {
    environment.emplace("KELVANE_FAKE_MOUNTS_LOG", mounts_log);
    environment.emplace("FAKE_QEMU_LOG", qemu_log);
    args.insert(args.begin(), "start");
    return Kelvane(args, "", environment, signals, KELVANE_FAKE_MOUNTS_BINARY);
  }

  // What the Start did to the mount: "sync", "unmount", "mount" in order.
  std::string MountCalls() const {
    std::string calls = ReadWholeFile(mounts_log);
    for (std::size_t at = calls.find(" " + point); at != std::string::npos; at = calls.find(" " + point)) {
      calls.erase(at, point.size() + 1);
    }
    return calls;
  }

  // The stand-in QEMU's process has ended and was waited for: no process has its id.
  bool QemuGone() const {
    const std::string pid = ReadWholeFile(qemu_log + ".pid");
    return !pid.empty() && ::kill(std::stoi(pid), 0) != 0 && errno == ESRCH;
  }

  std::string point;
  std::string mounts_log;
  std::string qemu_log;
};

// Each stop signal sent to the command alone (as kill or a service manager does) reaches QEMU,
// which ends; the partition goes back and the exit code says which signal it was.
TEST_F(StartSignalsTest, ASignalWhileQemuRunsEndsQemuAndTheCleanUpRuns) {
  AddStick();
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(mounts_log);
    fs::remove(qemu_log + ".pid");
    fs::remove(qemu_log + ".signals");
    const ProgramRun run = Start({"Stick"}, {{"FAKE_QEMU_SLEEP", "30"}}, {{qemu_log + ".pid", signal}});
    EXPECT_EQ(run.exit_code, 128 + signal) << run.err;
    EXPECT_EQ(run.killed_by, 0) << "it ended by itself";
    EXPECT_TRUE(QemuGone());
    EXPECT_EQ(ReadWholeFile(qemu_log + ".signals"), std::string(sigabbrev_np(signal)) + "\n") << "passed on once";
    EXPECT_EQ(MountCalls(), "sync\nunmount\nmount\n");
    EXPECT_THAT(run.err, HasSubstr("kelvane: stopped by SIG" + std::string(sigabbrev_np(signal)) + "\n"));
  }
}

// Ctrl-C during WaitTimeToFlush, before anything was unmounted: nothing more is done and QEMU
// is never started.
TEST_F(StartSignalsTest, ASignalBeforeQemuStartsStopsTheStartAtItsNextStep) {
  AddStick("WaitTimeToFlush=20000");
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = Start({"Stick"}, {}, {{mounts_log, SIGINT}});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "the wait was cut short";
  EXPECT_EQ(run.exit_code, 130) << run.err;
  EXPECT_EQ(MountCalls(), "sync\n") << "nothing was unmounted";
  EXPECT_FALSE(fs::exists(qemu_log)) << "QEMU was not started";
  EXPECT_THAT(run.err, HasSubstr("[y/N] n (stopping: SIGINT)\nkelvane: stopped by SIGINT\n"));
}

// A second Ctrl-C while the partition is mounted back does not cut that short.
TEST_F(StartSignalsTest, ASecondSignalDuringTheCleanUpDoesNotCutItShort) {
  AddStick();
  const std::string hold = tree.root() + "/hold";
  const ProgramRun run = Start({"Stick"}, {{"FAKE_QEMU_SLEEP", "30"}, {"KELVANE_FAKE_MOUNTS_HOLD", hold}},
                               {{qemu_log + ".pid", SIGINT}, {hold + ".ready", SIGINT, hold}});
  EXPECT_EQ(run.exit_code, 130) << run.err;
  EXPECT_EQ(run.killed_by, 0) << "the second signal did not end it";
  EXPECT_EQ(MountCalls(), "sync\nunmount\nmount\n") << "mounted back after the second signal";
  EXPECT_EQ(ReadWholeFile(qemu_log + ".signals"), "INT\n");
  EXPECT_TRUE(QemuGone());
}

// A volume that stays mounted would be written by the host and the guest: --yes answers No
// there, so nothing starts; --force answers Yes.
TEST_F(StartSignalsTest, YesAnswersNoForAVolumeThatStaysMountedUnlessForced) {
  AddStick("WaitTimeToFlush=0\r\nLockTheVolumes=0");
  ProgramRun run = Start({"Stick", "--yes"}, {{"KELVANE_FAKE_MOUNTS_BUSY", point}});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_THAT(run.err, HasSubstr("Warning: Unable to dismount volume '" + point +
                                 "' on \"Acme Flash, 14.9 GB\" !\n\nSystem message: Device or resource busy"));
  EXPECT_THAT(run.err, HasSubstr("[y/N] n (--yes does not answer Yes here: the host and the guest could write the "
                                 "same disk; --force does)\n"));
  EXPECT_FALSE(fs::exists(qemu_log)) << "nothing started";

  run = Start({"Stick", "--yes", "--force"}, {{"KELVANE_FAKE_MOUNTS_BUSY", point}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("[y/N] y\nkelvane: starting "));
  EXPECT_TRUE(fs::exists(qemu_log));
}

// Sets the immutable attribute for as long as it lives; false where the file system has none.
class ImmutableFile {
 public:
  explicit ImmutableFile(std::string path) : path_(std::move(path)) { set_ = Set(FS_IMMUTABLE_FL); }
  ~ImmutableFile() {
    if (set_) Set(0);
  }
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;
  bool set() const { return set_; }

 private:
  bool Set(int flags) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  std::string path_;
  bool set_ = false;
};

// A drive this user cannot open for writing is said before the Start unmounts anything: a
// device file QEMU would be refused (the fake open), and a file root cannot write either.
TEST_F(StartSignalsTest, ADriveThatCannotBeOpenedForWritingIsSaidBeforeAnythingIsUnmounted) {
  AddStick();
  const std::string device = tree.DevPath("sdb");
  struct stat st{};
  ASSERT_EQ(::stat(device.c_str(), &st), 0);
  const std::string group = ::getgrgid(st.st_gid)->gr_name;
  ProgramRun run = Start({"Stick"}, {{"KELVANE_FAKE_REFUSE_OPEN", device}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kelvane: cannot open the drive \"Acme Flash, 14.9 GB\" (" + device +
                         ") for reading and writing: Permission denied. Raw access to a drive needs root (sudo "
                         "kelvane start ...) or membership in the group that owns " + device + " (\"" + group +
                         "\"): sudo adduser $USER " + group +
                         ", then log in again. Nothing was unmounted and QEMU was not started.\n");
  EXPECT_FALSE(fs::exists(mounts_log)) << "not even synced";
  EXPECT_FALSE(fs::exists(qemu_log));

  const ImmutableFile immutable(device);
  if (!immutable.set()) GTEST_SKIP() << "no immutable attribute here (needs root and a file system that has it)";
  run = Start({"Stick"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kelvane: cannot open the drive \"Acme Flash, 14.9 GB\" (" + device +
                         ") for reading and writing: Operation not permitted. The file is immutable (lsattr shows "
                         "\"i\"), which root cannot write either; \"chattr -i " + device +
                         "\" (as root) makes it writable again. Nothing was unmounted and QEMU was not started.\n");
  EXPECT_FALSE(fs::exists(mounts_log));
  EXPECT_FALSE(fs::exists(qemu_log));
}

}  // namespace
}  // namespace kelvane::testing
