// The program's main job for real: a drive (an image presented as a USB stick by the fake
// sysfs tree) booted in the real QEMU through "kelvane add-qemu" and "kelvane start". The boot
// sector writes a line to the serial port and powers the machine off, so the run takes about a
// second with TCG; or it halts, and the Start is stopped by a signal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <vector>

#include "cli/run_program.h"
#include "fakes/fake_session.h"
#include "linux/fake_linux_tree.h"
#include "platform/linux/file_version_linux.h"
#include "platform/linux/qemu_host_linux.h"
#include "qemu/qemu_command_line.h"
#include "text/utf.h"

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr char kSerialLine[] = "KELVANE BOOT OK\r\n";

// 16-bit code at 0x7C00: write kSerialLine to COM1, then either power off through the ACPI
// port of QEMU's PC machine (and should that fail, fault three times: -no-reboot then ends QEMU
// too), or halt for good, so that QEMU runs until it is told to end.
//   cli; xor ax,ax; mov ds,ax; mov si,msg; mov dx,0x3F8
//   1: lodsb; test al,al; jz 2f; out dx,al; jmp 1b
//   2: power off: mov dx,0x604; mov ax,0x2000; out dx,ax; lidt [idt0]; int3; 3: hlt; jmp 3b
//      or halt:   hlt; jmp 2b
//   idt0: dw 0, dd 0;  msg: "KELVANE BOOT OK\r\n", 0
std::string BootImage(bool power_off) {
  const std::vector<unsigned char> head = {0xFA, 0x31, 0xC0, 0x8E, 0xD8, 0xBE, 0x00, 0x7C, 0xBA, 0xF8, 0x03,
                                           0xAC, 0x84, 0xC0, 0x74, 0x03, 0xEE, 0xEB, 0xF8};
  const std::vector<unsigned char> off = {0xBA, 0x04, 0x06, 0xB8, 0x00, 0x20, 0xEF, 0x0F, 0x01, 0x1E, 0x23,
                                          0x7C, 0xCC, 0xF4, 0xEB, 0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const std::vector<unsigned char> halt = {0xF4, 0xEB, 0xFD};
  std::string image(head.begin(), head.end());
  const std::vector<unsigned char>& tail = power_off ? off : halt;
  image.append(tail.begin(), tail.end());
  image[6] = static_cast<char>(image.size());  // msg's offset in the sector
  image += kSerialLine;
  image += '\0';
  image.resize(510, '\0');
  image += "\x55\xAA";
  image.resize(1024 * 1024, '\0');  // "1.00 MB"
  return image;
}

// The first qemu-system-x86_64 on PATH, as the command looks for it.
std::string QemuOnPath() {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const fs::path candidate = fs::absolute(fs::path(path.substr(start, end - start)) / "qemu-system-x86_64");
    if (fs::is_regular_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate.lexically_normal().string();
    }
    start = end + 1;
  }
  return {};
}

// A process whose command line mentions `text` (a path of the test's own tree).
bool SomeProcessMentions(const std::string& text) {
  std::error_code error;
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
    if (ReadWholeFile(process.path().string() + "/cmdline").find(text) != std::string::npos) return true;
  }
  return false;
}

// A fake host whose USB stick "Kelvane Boot Stick, 1.00 MB" is an image file; the command runs
// with its paths and a configuration folder inside it.
class QemuBootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qemu = QemuOnPath();
    ASSERT_FALSE(qemu.empty()) << "qemu-system-x86_64 is not installed: run scripts/setup.sh";
    tree.AddDisk(FakeLinuxTree::SataDisk());
    FakeBlockDisk stick = FakeLinuxTree::UsbStick();
    stick.vendor = "Kelvane ";
    stick.model = "Boot Stick      ";
    stick.sectors = 2048;
    stick.partitions.clear();
    tree.AddDisk(stick);
    tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2"));
    serial = tree.root() + "/serial.log";
    const auto paths = tree.paths();
    host = {"--sysfs-root", paths.sysfs_root, "--dev-root", paths.dev_root, "--mountinfo", paths.mountinfo,
            "--swaps", paths.swaps};
    environment = {{"XDG_CONFIG_HOME", tree.root() + "/config"},
                   {"XDG_STATE_HOME", tree.root() + "/state"},
                   {"XDG_RUNTIME_DIR", tree.root() + "/run"},
                   {"PULSE_SERVER", std::nullopt}};
  }

  // Adds the entry "Boot" for the stick with `parameters`.
  void Add(const std::string& parameters) {
    std::vector<std::string> add = {"add-qemu", "Boot", "--drive", "Kelvane Boot Stick, 1.00 MB", "--memory", "32",
                                    "--audio", "none", "--params", parameters};
    add.insert(add.end(), host.begin(), host.end());
    const ProgramRun added = RunProgram(KELVANE_BINARY, add, environment);
    ASSERT_EQ(added.exit_code, 0) << added.err;
    ASSERT_EQ(added.err, "") << "the stick is found by its name";
  }

  ProgramRun Start(const std::string& binary, const std::vector<SignalWhen>& signals = {}) {
    std::vector<std::string> start = {"start", "Boot"};
    start.insert(start.end(), host.begin(), host.end());
    return RunProgram(binary, start, environment, "", std::chrono::seconds(60), signals);
  }

  FakeLinuxTree tree;
  std::string qemu;
  std::string serial;
  std::vector<std::string> host;
  std::map<std::string, std::optional<std::string>> environment;
};

TEST_F(QemuBootTest, AnImagePresentedAsAUsbStickBootsInTheRealQemu) {
  WriteWholeFile(tree.DevPath("sdb"), BootImage(true));
  const std::string parameters = "-display none -serial file:" + serial + " -no-reboot";
  Add(parameters);

  const auto started_at = std::chrono::steady_clock::now();
  const ProgramRun run = Start(KELVANE_BINARY);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_at);
  ASSERT_EQ(run.exit_code, 0) << "QEMU did not end with 0:\n" << run.err;
  EXPECT_EQ(ReadWholeFile(serial), kSerialLine);
  EXPECT_LT(seconds.count(), 30);

  // The whole line, as the builder gives it for this QEMU on this host.
  QemuLineInput input;
  input.executable = FromUtf8(qemu);
  input.first_drive = FromUtf8(tree.DevPath("sdb"));
  input.parameters = FromUtf8(parameters);
  input.memory = 32;
  fakes::FakeEnvironment child;
  child.values[L"XDG_RUNTIME_DIR"] = FromUtf8(tree.root() + "/run");
  const QemuLineRules rules = linux_host::QemuRulesForLinux(linux_host::LinuxFileVersions().Read(input.executable),
                                                            linux_host::LinuxAudioBackend(child, tree.paths().dev_root),
                                                            L"tcg");
  // QEMU's own warnings, should this machine's QEMU print any, follow the command's line.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
            "kelvane: starting " + ToUtf8(BuildQemuCommandLine(input, rules)) + "\n")
      << run.err;
  EXPECT_THAT(run.err, HasSubstr(",format=raw -display none"));
}

// A service manager stopping the command (SIGTERM to its process alone) while the guest runs:
// QEMU gets it and ends cleanly, the stick's mount goes back, and the command says so by its
// exit code.
TEST_F(QemuBootTest, SigtermWhileTheGuestRunsEndsQemuAndTheStickIsMountedBack) {
  WriteWholeFile(tree.DevPath("sdb"), BootImage(false));
  const std::string point = tree.root() + "/media/BOOT";
  tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2") + MountLine(30, "8:16", point, "vfat", "/dev/sdb"));
  const std::string pid_file = tree.root() + "/qemu.pid";
  Add("-display none -serial file:" + serial + " -pidfile " + pid_file);
  const std::string mounts = tree.root() + "/mounts.log";
  environment.emplace("KELVANE_FAKE_MOUNTS_LOG", mounts);

  // Once the guest wrote its line, QEMU surely handles the signal.
  const ProgramRun run = Start(KELVANE_FAKE_MOUNTS_BINARY, {{serial, SIGTERM, {}, kSerialLine}});
  EXPECT_EQ(run.exit_code, 143) << run.err;
  EXPECT_EQ(run.killed_by, 0);
  EXPECT_THAT(run.err, HasSubstr("terminating on signal 15")) << "QEMU's own words";
  EXPECT_THAT(run.err, HasSubstr("kelvane: stopped by SIGTERM\n"));
  EXPECT_FALSE(SomeProcessMentions(pid_file)) << "QEMU is gone";
  EXPECT_EQ(ReadWholeFile(mounts), "sync " + point + "\nunmount " + point + "\nmount " + point + "\n");
}

}  // namespace
}  // namespace kelvane::testing
