// The small Linux services: errors and their texts, the split of a Windows command line,
// starting programs, the reported version, the compiled-in resources, files, and the host facts
// of the QEMU line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fakes/fake_session.h"
#include "linux/fake_linux_tree.h"
#include "platform/linux/command_line_split.h"
#include "platform/linux/error_text_linux.h"
#include "platform/linux/file_system_linux.h"
#include "platform/linux/file_version_linux.h"
#include "platform/linux/linux_error.h"
#include "platform/linux/processes_linux.h"
#include "platform/linux/qemu_host_linux.h"
#include "platform/linux/resources_linux.h"
#include "text/utf.h"
#include "qemu/qemu_command_line.h"
#include "store/atomic_save.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Optional;
namespace fs = std::filesystem;

// ENOENT, EEXIST and ENOSPC become fixed numbers. An errno with no counterpart, such as EBUSY, is
// carried as kErrnoCodeFlag combined with the errno, so ErrnoFromError can give it back. Zero
// stays zero.
TEST(LinuxErrorTest, ComparedCodesAreWindowsOnesAndEveryErrnoKeepsItsText) {
  EXPECT_EQ(ErrorFromErrno(0), 0u);
  EXPECT_EQ(ErrorFromErrno(ENOENT), 2u);
  EXPECT_EQ(ErrorFromErrno(EEXIST), 80u);
  EXPECT_EQ(ErrorFromErrno(ENOSPC), 112u);
  EXPECT_EQ(ErrorFromErrno(EBUSY), kErrnoCodeFlag | EBUSY);
  // Each errno listed here must come back unchanged from the round trip through its mapped or
  // flagged code.
  for (int error : {ENOENT, ENOTDIR, EACCES, EEXIST, EINVAL, ENOSPC, EBUSY, EIO, ENOMEDIUM}) {
    EXPECT_EQ(ErrnoFromError(ErrorFromErrno(error)), error == EPERM ? EACCES : error) << error;
  }
  // Text resolves both kinds of code. A flagged errno gets the system's text, a mapped number such
  // as 2 or 183 gets a fixed text, and a number it does not know, such as 1460, falls back to
  // "Error" and the number.
  const LinuxErrorTexts texts;
  EXPECT_EQ(texts.Text(ErrorFromErrno(EBUSY)), L"Device or resource busy");
  EXPECT_EQ(texts.Text(2), L"No such file or directory");
  EXPECT_EQ(texts.Text(183), L"File exists");
  EXPECT_EQ(texts.Text(1460), L"Error 1460");
}

TEST(CommandLineSplitTest, AsTheMicrosoftRuntimeSplitsIt) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> items;
  };
  // Third case traced: in a\\b both backslashes stay, because no quote follows them. In "c\\" the
  // two backslashes before the closing quote become one, giving c\. In d\"e the single backslash
  // makes the quote literal. Inside "f""g" the doubled quote gives one quote. A lone "" gives an
  // empty item. Tabs separate like blanks, and a line of blanks gives no items.
  const Case cases[] = {
      {L"\"/usr/bin/qemu-system-x86_64\"  -drive file=/dev/sdb,if=ide -m 512",
       {L"/usr/bin/qemu-system-x86_64", L"-drive", L"file=/dev/sdb,if=ide", L"-m", L"512"}},
      {L"\"C:\\Program Files\\Q\\qemu.exe\" -name \"Kelvane Test\" -boot c",
       {L"C:\\Program Files\\Q\\qemu.exe", L"-name", L"Kelvane Test", L"-boot", L"c"}},
      {L"q a\\\\b \"c\\\\\" d\\\"e \"f\"\"g\" \"\"", {L"q", L"a\\\\b", L"c\\", L"d\"e", L"f\"g", L""}},
      {L"q ab\"c d\"e\t\tf", {L"q", L"abc de", L"f"}},
      {L"   ", {}},
      {L"\"a b\"c d", {L"a bc", L"d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.items) << c.line;
}

TEST(LinuxProcessesTest, StartsWaitsAndReportsExitCodesAndFailures) {
  LinuxProcesses processes;
  ProcessRequest request;
  // The quoted argument reaches sh as one item. Wait with kWaitForever returns only after the
  // process has ended, so ExitCode then reports the shell's 3.
  request.command_line = L"/bin/sh -c \"exit 3\"";
  ProcessStartResult started = processes.Create(request);
  ASSERT_EQ(started.error, 0u);
  EXPECT_EQ(started.process->Wait(kWaitForever), WaitResult::Ended);
  EXPECT_EQ(started.process->ExitCode(), 3u);

  request.command_line = L"sh -c \"sleep 5\"";  // found on PATH
  started = processes.Create(request);
  ASSERT_EQ(started.error, 0u);
  EXPECT_EQ(started.process->ExitCode(), 259u) << "STILL_ACTIVE while it runs";
  // A 20 ms wait on a five-second sleep must time out rather than block.
  EXPECT_EQ(started.process->Wait(std::chrono::milliseconds(20)), WaitResult::TimedOut);

  // A program that cannot be found fails in Create itself with 2, the code ENOENT maps to, rather
  // than as a started process that then exits.
  request.command_line = L"\"/nonexistent/qemu\" -m 512";
  EXPECT_EQ(processes.Create(request).error, 2u);

  // RunForOutput takes argv items, not a command line, and returns standard output unchanged,
  // trailing newline included.
  const ProgramOutput output = RunForOutput({"/bin/sh", "-c", "echo QEMU emulator version 7.2.22"},
                                            std::chrono::seconds(5));
  EXPECT_TRUE(output.ok);
  EXPECT_EQ(output.output, "QEMU emulator version 7.2.22\n");
  // When the program outlives the timeout, ok is false.
  EXPECT_FALSE(RunForOutput({"/bin/sh", "-c", "sleep 5"}, std::chrono::milliseconds(50)).ok);
  // The priority class sets the nice value: BelowNormal gives 10 and Normal gives 0. The
  // kCreateNewConsole bit mixed into the flags does not change it.
  EXPECT_EQ(NiceValueFor(static_cast<std::uint32_t>(PriorityClass::BelowNormal) | kCreateNewConsole), 10);
  EXPECT_EQ(NiceValueFor(static_cast<std::uint32_t>(PriorityClass::Normal)), 0);
}

TEST(ReportedVersionTest, AProgramThatIsNotThereHasNoVersion) {
  // Read yields no version, not an error, when the program file is missing.
  EXPECT_EQ(LinuxFileVersions().Read(L"/nonexistent/qemu"), std::nullopt);
}

TEST(LinuxResourcesTest, TheGivenResourcesByTypeAndNameWithoutRegardToCase) {
  static constexpr std::uint8_t kDocument[] = {'<', 'x', '/', '>'};
  // The table holds one document under type Languages and name ENGLISH. Lookups of type and name
  // both ignore case, and Names returns the stored spelling. An unknown type lists nothing, and an
  // unknown name or type loads nothing.
  const LinuxResources resources({{L"Languages", L"ENGLISH", kDocument}});
  EXPECT_THAT(resources.Names(L"languages"), ElementsAre(L"ENGLISH"));
  EXPECT_THAT(resources.Names(L"Icons"), ElementsAre());
  EXPECT_THAT(resources.Load(L"LANGUAGES", L"English"), Optional(ElementsAreArray(kDocument)));
  EXPECT_EQ(resources.Load(L"Languages", L"Deutsch"), std::nullopt);
  EXPECT_EQ(resources.Load(L"Icons", L"ENGLISH"), std::nullopt);
}

TEST(LinuxFileSystemTest, UnixPathsBackslashJoinsAndTheAtomicSave) {
  testing::FakeLinuxTree tree;
  LinuxFileSystem files;
  // Each byte of the root becomes one wide character, which matches the path only while the root
  // is ASCII.
  const std::wstring folder(tree.root().begin(), tree.root().end());
  const std::wstring path = folder + L"/data/kelvane.vml";
  ASSERT_TRUE(files.MakeDirectory(folder + L"/data").ok());
  const std::vector<std::uint8_t> first{0xFF, 0xFE, 'a', 0};
  const std::vector<std::uint8_t> second{0xFF, 0xFE, 'b', 0};
  // The second save keeps what the first one wrote at the backup path and puts the new bytes at
  // the path, as the two reads below check.
  EXPECT_TRUE(SaveFileAtomically(files, path, first, {.backup_path = path + L".bak"}).ok());
  EXPECT_TRUE(SaveFileAtomically(files, path, second, {.backup_path = path + L".bak"}).ok());
  EXPECT_EQ(files.ReadFile(path, 100).bytes, second);
  // The core joins a folder and a name with a backslash.
  EXPECT_EQ(files.ReadFile(folder + L"/data\\kelvane.vml.bak", 100).bytes, first);
  // A backslash between the folder and the pattern acts as a separator, and the listing returns
  // bare names that match the wildcard.
  EXPECT_THAT(files.ListFiles(folder + L"/data\\*.vml"), ElementsAre(L"kelvane.vml"));
  // Creating a file that exists with fail_if_exists gives 80, the same code EEXIST maps to.
  EXPECT_EQ(files.CreateForWriting(path, {.fail_if_exists = true}).error, 80u);
  EXPECT_EQ(files.ReadFile(folder + L"/missing", 10).error, 2u);
  // An empty path reports false instead of failing.
  EXPECT_FALSE(files.FileExists(L""));
  // Drive Z: stands for "/" only in the Wine form.
  EXPECT_FALSE(files.FileExists(WindowsPathOf(tree.root() + "/data/kelvane.vml")));
  EXPECT_TRUE(LinuxFileSystem(PathForm::WineDriveZ).FileExists(WindowsPathOf(tree.root() + "/data/kelvane.vml")));
}

// Windows' read-only attribute is the owner's write permission; the other attributes are
// nominal (every file has the archive attribute).
TEST(LinuxFileSystemTest, ReadOnlyIsTheOwnersWritePermission) {
  testing::FakeLinuxTree tree;
  LinuxFileSystem files;
  const std::wstring folder(tree.root().begin(), tree.root().end());
  const std::wstring path = folder + L"/VM.vbox";
  ASSERT_TRUE(SaveFileAtomically(files, path, std::vector<std::uint8_t>{'x'}).ok());
  const std::string unix_path = tree.root() + "/VM.vbox";
  // With 0664 the group may write too, but only the owner's write bit decides read-only, so only
  // the archive bit 0x20 shows.
  ASSERT_EQ(::chmod(unix_path.c_str(), 0664), 0);
  EXPECT_EQ(files.GetAttributes(path).attributes, 0x20u);
  // Setting read-only clears write for everyone, so 0664 becomes 0444. Clearing it restores only
  // the owner's write, giving 0644, and the group's write bit is not brought back.
  ASSERT_TRUE(files.SetAttributes(path, 0x20 | kFileAttributeReadOnly).ok());
  struct stat st{};
  ASSERT_EQ(::stat(unix_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(files.GetAttributes(path).attributes, 0x20u | kFileAttributeReadOnly);
  ASSERT_TRUE(files.SetAttributes(path, kFileAttributeNormal).ok());
  ASSERT_EQ(::stat(unix_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // A folder reports only 0x10, and a missing path reports the ENOENT code 2.
  EXPECT_EQ(files.GetAttributes(folder).attributes, 0x10u);  // a folder
  EXPECT_EQ(files.GetAttributes(folder + L"/missing").error, 2u);
}

// A Unix socket that accepts connections while the object lives.
class ListeningSocket {
 public:
  // The address is zeroed first and at most sizeof sun_path minus one bytes are copied, so the
  // path stays terminated; a longer path would be cut short. A failing bind or listen is recorded
  // without stopping the test.
  explicit ListeningSocket(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
  }
  // Closing the descriptor leaves the socket file on disk, so a later connect finds no listener;
  // the sound check after this object's scope depends on that.
  ~ListeningSocket() { ::close(fd_); }

 private:
  int fd_ = -1;
};

TEST(LinuxQemuHostTest, SoundBackEndAndAcceleratorFromTheHost) {
  testing::FakeLinuxTree tree;
  const std::string dev = tree.paths().dev_root;
  fakes::FakeEnvironment environment;
  // The runtime folder points into the fake tree, so the PulseAudio socket is looked for at
  // run/pulse/native under the root.
  environment.values[L"XDG_RUNTIME_DIR"] = std::wstring(tree.root().begin(), tree.root().end()) + L"/run";
  // With no sound or KVM device files under dev, the back end is none and the accelerator falls
  // back to tcg.
  EXPECT_EQ(LinuxAudioBackend(environment, dev), L"none");
  EXPECT_EQ(LinuxAccelerator(dev), L"tcg");

  // Empty files are enough: the presence of dev/snd/controlC0 selects alsa, and the presence of
  // dev/kvm selects kvm.
  tree.WriteFile("dev/snd/controlC0", "");
  tree.WriteFile("dev/kvm", "");
  EXPECT_EQ(LinuxAudioBackend(environment, dev), L"alsa");
  EXPECT_EQ(LinuxAccelerator(dev), L"kvm");

  fs::create_directories(tree.root() + "/run/pulse");
  {
    const ListeningSocket server(tree.root() + "/run/pulse/native");
    // A socket that accepts connections ranks above ALSA.
    EXPECT_EQ(LinuxAudioBackend(environment, dev), L"pa");
  }
  EXPECT_EQ(LinuxAudioBackend(environment, dev), L"alsa") << "a socket nobody answers on";
  // A PULSE_SERVER value chooses pa without any local socket.
  environment.values[L"PULSE_SERVER"] = L"tcp:soundbox";
  EXPECT_EQ(LinuxAudioBackend(environment, dev), L"pa");
}

TEST(LinuxQemuHostTest, DrivePathsAreTheDeviceFiles) {
  testing::FakeLinuxTree tree;
  tree.AddUsualHost();
  const LinuxDisks disks(tree.paths());
  const LinuxFileVersions versions;
  const fakes::FakeEnvironment environment;
  const LinuxQemuHost host(disks, versions, environment);
  // DriveNumber(1) resolves to the device file sdb under the tree's dev folder, and NoDrive yields
  // an empty path.
  EXPECT_EQ(host.DrivePath(DriveNumber(1)), std::wstring(tree.root().begin(), tree.root().end()) + L"/dev/sdb");
  EXPECT_EQ(host.DrivePath(NoDrive), L"");
  // With no readable version the rules still choose raw format and the -audio form, and tcg
  // because no KVM device is found.
  const QemuLineRules rules = host.LineRules(L"/nonexistent/qemu");
  EXPECT_TRUE(rules.format_raw);
  EXPECT_EQ(rules.audio_form, QemuAudioForm::Audio);
  EXPECT_EQ(rules.accelerator, L"tcg");
}

TEST(QemuCommandLine, LinuxRulesFollowTheReportedVersionAndAddTheAccelerator) {
  QemuLineInput input;
  input.executable = L"/usr/bin/qemu-system-x86_64";
  input.first_drive = L"/dev/sdb";
  input.audio = AudioDevice::SoundBlaster16;
  // The expected line keeps two blanks after the executable and before -m; only the tail varies
  // between cases.
  const std::wstring head =
      L"\"/usr/bin/qemu-system-x86_64\"  -drive file=/dev/sdb,if=ide,index=0,media=disk,snapshot=off,"
      L"format=raw  -m 512";
  struct Case {
    std::optional<FileVersion> version;
    const wchar_t* accelerator;
    std::wstring tail;
  };
  // A version from 7.0.50 on takes -audio with the given back end, while 7.0.9 still gets
  // -soundhw. Having no version at all is treated like a new version, and an empty accelerator
  // adds no -accel.
  const Case cases[] = {
      {FileVersion{7, 2, 22, 0}, L"kvm", L" -audio alsa,model=sb16 -accel kvm"},
      {FileVersion{7, 1, 0, 0}, L"tcg", L" -audio alsa,model=sb16 -accel tcg"},
      {FileVersion{7, 0, 50, 0}, L"tcg", L" -audio alsa,model=sb16 -accel tcg"},  // on the way to 7.1
      {FileVersion{7, 0, 9, 0}, L"tcg", L" -soundhw sb16 -accel tcg"},
      {std::nullopt, L"", L" -audio alsa,model=sb16"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildQemuCommandLine(input, QemuRulesForLinux(c.version, L"alsa", c.accelerator)), head + c.tail);
  }
}

TEST(LinuxQemuHostTest, UefiFirmwareFromQemusShareFolderElseTheDistributions) {
  struct Case {
    std::vector<std::string> installed;  // below the tree
    std::string code;
    std::string vars;
  };
  // With no files at all, the 4M names in the firmware folder are returned anyway. With only
  // OVMF_CODE.fd, the plain pair is used, and with both, the 4M pair wins. An edk2 code file in
  // the share/qemu folder beside the executable's bin folder wins over the distribution's files
  // and is paired with edk2-i386-vars.fd.
  const Case cases[] = {
      {{}, "ovmf/OVMF_CODE_4M.fd", "ovmf/OVMF_VARS_4M.fd"},
      {{"ovmf/OVMF_CODE.fd"}, "ovmf/OVMF_CODE.fd", "ovmf/OVMF_VARS.fd"},
      {{"ovmf/OVMF_CODE.fd", "ovmf/OVMF_CODE_4M.fd"}, "ovmf/OVMF_CODE_4M.fd", "ovmf/OVMF_VARS_4M.fd"},
      {{"ovmf/OVMF_CODE_4M.fd", "prefix/share/qemu/edk2-x86_64-code.fd"},
       "prefix/share/qemu/edk2-x86_64-code.fd",
       "prefix/share/qemu/edk2-i386-vars.fd"},
  };
  for (const Case& c : cases) {
    testing::FakeLinuxTree tree;
    for (const std::string& file : c.installed) tree.WriteFile(file, "firmware");
    LinuxHostPaths paths = tree.paths();
    // The distribution folder is moved into the tree so that each case controls which files exist.
    paths.firmware_folder = tree.root() + "/ovmf";
    const LinuxDisks disks(paths);
    const LinuxFileVersions versions;
    const fakes::FakeEnvironment environment;
    const LinuxQemuHost host(disks, versions, environment);
    const UefiFirmwareFiles files = host.UefiFiles(FromUtf8(tree.root() + "/prefix/bin/qemu-system-x86_64"));
    EXPECT_EQ(files.code, FromUtf8(tree.root() + "/" + c.code)) << ::testing::PrintToString(c.installed);
    EXPECT_EQ(files.vars_template, FromUtf8(tree.root() + "/" + c.vars));
    // HostPath turns the core's backslashes into slashes and leaves the rest of the path as it is.
    EXPECT_EQ(host.HostPath(L"/home/ann/.config/kelvane\\uefi\\Stick.fd"), L"/home/ann/.config/kelvane/uefi/Stick.fd");
  }
}

}  // namespace
}  // namespace kelvane::linux_host
