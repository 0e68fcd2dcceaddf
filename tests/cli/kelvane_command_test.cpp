// The kelvane command as a user runs it: usage errors and exit codes, entries written in the
// Windows program's format, the lists, and Starts with a stand-in QEMU (a shell script), all
// on a fake host tree and a configuration folder of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "cli/run_program.h"
#include "fakes/fake_locale.h"
#include "linux/fake_linux_tree.h"
#include "store/entries_file.h"

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

constexpr char kStick[] = "Acme Flash, 14.9 GB";

// UTF-16LE with its mark, as the data files are written.
std::string Utf16File(const std::string& ascii_text) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii_text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

class KelvaneCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.AddUsualHost();
    // The stick's partitions are not mounted: a Start would really unmount them.
    tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2"));
    config = tree.root() + "/config";
  }

  ProgramRun Kelvane(std::vector<std::string> args, const std::string& input = "",
                     std::map<std::string, std::optional<std::string>> environment = {},
                     const std::optional<SignalWhen>& signal = std::nullopt) {
    if (!args.empty() && UsesDrives(args[0])) {
      const auto paths = tree.paths();
      args.insert(args.begin() + 1, {"--sysfs-root", paths.sysfs_root, "--dev-root", paths.dev_root,
                                     "--mountinfo", paths.mountinfo, "--swaps", paths.swaps});
    }
    if (!args.empty() && args[0] == "start") args.insert(args.begin() + 1, {"--firmware-dir", Firmware()});
    environment.emplace("XDG_CONFIG_HOME", config);
    environment.emplace("XDG_RUNTIME_DIR", tree.root() + "/run");
    environment.emplace("PULSE_SERVER", std::nullopt);
    return RunProgram(KELVANE_BINARY, args, environment, input, std::chrono::seconds(60), signal);
  }

  static bool UsesDrives(const std::string& command) {
    return command == "list" || command == "drives" || command == "add-qemu" || command == "start";
  }

  // The distribution's UEFI firmware folder of the tree (empty unless a test fills it).
  std::string Firmware() const { return tree.root() + "/ovmf"; }

  std::string EntriesBytes() const { return ReadWholeFile(config + "/kelvane/kelvane.vml"); }

  // A stand-in QEMU: writes its arguments, one a line, waits FAKE_QEMU_SLEEP seconds and exits
  // with FAKE_QEMU_EXIT.
  std::string StandInQemu() {
    const std::string path = tree.root() + "/bin/qemu-stand-in";
    WriteWholeFile(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$FAKE_QEMU_LOG\"\n"
                         "sleep ${FAKE_QEMU_SLEEP:-0}\nexit ${FAKE_QEMU_EXIT:-0}\n");
    fs::permissions(path, fs::perms::owner_all);
    WriteWholeFile(config + "/kelvane/kelvane.cfg", Utf16File("QemuPath=" + path + "\r\nWaitTimeToFlush=0"));
    return path;
  }

  FakeLinuxTree tree;
  std::string config;
};

TEST_F(KelvaneCommandTest, BadUsageEndsWithTwoAndSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"list", "extra"}, "list takes no operand"},
      {{"start"}, "start takes one operand"},
      {{"remove", "a", "b"}, "remove takes one operand"},
      {{"add-qemu", "Stick"}, "add-qemu needs --drive"},
      {{"add-qemu", "Stick", "--drive"}, "option \"--drive\" needs a value"},
      {{"add-qemu", "Stick", "--drive", kStick, "--audio", "kazoo"}, "unknown sound card \"kazoo\""},
      {{"add-qemu", "Two\nLines", "--drive", kStick}, "NAME may not hold line breaks"},
      {{"add-qemu", "Stick", "--drive", kStick, "--params", "-boot c\r\n[Evil]"}, "--params may not hold"},
      {{"list", "--yes"}, "list takes no option \"--yes\""},
      {{"start", "Stick", "--memory=5"}, "start takes no option \"--memory\""},
      {{"remove", "Stick", "--yes=1"}, "option \"--yes\" takes no value"},
      {{"list", "--language", "/nonexistent/Deutsch.lng"}, "no language document"},
      {{"start", "Nobody"}, "there is no entry \"Nobody\""},
      {{"remove", "3"}, "there is no entry \"3\""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Kelvane(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.says;
    EXPECT_THAT(run.err, HasSubstr(c.says));
    EXPECT_EQ(run.out, "") << c.says;
  }
  EXPECT_FALSE(fs::exists(config + "/kelvane/kelvane.vml")) << "nothing was written";
}

TEST_F(KelvaneCommandTest, HelpForTheProgramAndEachCommand) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"help"}, {"list", "--help"}, {"drives", "-h"},
                                             {"add-qemu", "--help"}, {"remove", "--help"}, {"start", "--help"}}) {
    const ProgramRun run = RunProgram(KELVANE_BINARY, args);
    EXPECT_EQ(run.exit_code, 0) << args[0];
    EXPECT_THAT(run.out, StartsWith("Usage: kelvane ")) << args[0];
  }
  EXPECT_THAT(RunProgram(KELVANE_BINARY, {"start", "--help"}).out, HasSubstr("--yes"));
  EXPECT_THAT(RunProgram(KELVANE_BINARY, {"list", "--help"}).out, HasSubstr("--sysfs-root DIR"));
}

// An entry added here is read by the Windows program's loader and written back byte for byte;
// the golden file is the one the Wine test loads with the Windows program's own file system.
TEST_F(KelvaneCommandTest, AddedEntriesAreTheWindowsProgramsFormat) {
  ProgramRun run = Kelvane({"add-qemu", "Büro", "--drive", kStick, "--memory", "256", "--audio", "hda",
                            "--params", "-name \"Büro stick\" -boot c"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  run = Kelvane({"add-qemu", "Absent", "--drive", "Gone Stick, 1.9 GB", "--uefi"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("note: no attached drive is called \"Gone Stick, 1.9 GB\" now"));

  const std::string bytes = EntriesBytes();
  EXPECT_EQ(bytes, ReadWholeFile(KELVANE_SOURCE_DIR "/tests/cli/golden/added-on-linux.vml"));
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  fakes::FakeLocale locale;
  EntryList entries;
  ParseEntries(text, entries, locale);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, L"Büro");
  EXPECT_EQ(entries[0].Type, VMType::Qemu);
  EXPECT_EQ(entries[0].VMName, L"Büro stick");
  EXPECT_EQ(entries[0].FirstDriveName, kStick);
  EXPECT_EQ(entries[0].Memory, 256);
  EXPECT_EQ(entries[0].Audio, AudioDevice::IntelHdAudio);
  // The second one took the default parameters' memory, card and rest.
  EXPECT_EQ(entries[1].ExeParams, L"-name \"Kelvane Test\" -boot c");
  EXPECT_EQ(entries[1].Memory, 512);
  EXPECT_EQ(entries[1].Audio, AudioDevice::SoundBlaster16);
  EXPECT_EQ(entries[0].Firmware, FirmwareType::Bios);
  EXPECT_EQ(entries[1].Firmware, FirmwareType::Uefi);
  EXPECT_EQ(EntriesText(entries, false, false, locale), text) << "the Windows saver writes the same";
}

TEST_F(KelvaneCommandTest, TheEditorsChecksWithItsMessages) {
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  const std::string before = EntriesBytes();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"add-qemu", "  ", "--drive", kStick}, "Warning: Please set a name !\n"},
      {{"add-qemu", "STICK", "--drive", kStick}, "Warning: An entry with this name already exists !\n"},
      {{"add-qemu", "Other", "--drive", kStick, "--params", " "}, "Warning: Please set the exe parameters !\n"},
      {{"add-qemu", "Other", "--drive", ""}, "Warning: Please choose the drive !\n"},
      {{"add-qemu", "Other", "--drive", kStick, "--memory", "0"},
       "Warning: Please set a memory value in the 1..65535 interval !\n"},
      {{"add-qemu", "Other", "--drive", kStick, "--memory", "65536"},
       "Warning: Please set a memory value in the 1..65535 interval !\n"},
      {{"add-qemu", "Other", "--drive", kStick, "--memory", "12x"},
       "Warning: Please set a memory value in the 1..65535 interval !\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Kelvane(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  EXPECT_EQ(EntriesBytes(), before);
}

TEST_F(KelvaneCommandTest, ListAndDrivesShowWhatTheWindowShows) {
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  ASSERT_EQ(Kelvane({"add-qemu", "Gone", "--drive", "Gone Stick, 1.9 GB", "--params", "-boot c"}).exit_code, 0);
  ProgramRun run = Kelvane({"list"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "      #  Name   VM name       Drive\n"
            "QEMU  1  Stick  Kelvane Test  + Acme Flash, 14.9 GB\n"
            "QEMU  2  Gone                 - Gone Stick, 1.9 GB\n");
  run = Kelvane({"list", "--language", KELVANE_SOURCE_DIR "/Languages/Deutsch.lng"});
  EXPECT_THAT(run.out, StartsWith("      #  Name   VM-Name       Laufwerk\n"));

  tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2") +
                    MountLine(30, "8:17", "/media/ann/STICK", "vfat", "/dev/sdb1"));
  run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Acme Flash, 14.9 GB  " + tree.DevPath("sdb") + "  [/media/ann/STICK]\n");
  // With every drive offered the NVMe disk shows too; the disk holding "/" never does.
  WriteWholeFile(config + "/kelvane/kelvane.cfg", Utf16File("ListOnlyUSBDrives=0"));
  run = Kelvane({"drives"});
  EXPECT_EQ(run.out, "Acme Flash, 14.9 GB      " + tree.DevPath("sdb") + "      [/media/ann/STICK]\n" +
                         "Samsung SSD 970, 466 GB  " + tree.DevPath("nvme0n1") + "\n");
}

// What a user sees when no drive can be listed, and when the host's tables cannot be read
// (sysfs or /proc not mounted, say): a reason on stderr instead of nothing or, without the
// mount table, a list that might hold the disk of "/".
TEST_F(KelvaneCommandTest, DrivesSaysWhyNothingIsListed) {
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  fs::remove(tree.root() + "/sys/block/sdb");
  ProgramRun run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kelvane: no drive to list: only USB drives are listed (ListOnlyUSBDrives), and never the disk "
            "that holds \"/\"\n");
  WriteWholeFile(config + "/kelvane/kelvane.cfg", Utf16File("ListOnlyUSBDrives=0"));
  fs::remove(tree.root() + "/sys/block/nvme0n1");
  run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "kelvane: no drive to list: the disk that holds \"/\" is never listed\n");

  const std::vector<std::vector<std::string>> commands = {{"drives"}, {"list"}, {"start", "Stick", "--yes"}};
  fs::remove(tree.paths().swaps);
  for (const auto& args : commands) {
    run = Kelvane(args);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    EXPECT_EQ(run.err, "kelvane: cannot read the swap areas \"" + tree.paths().swaps +
                           "\": No such file or directory (without them the disks that hold swap are not known)\n")
        << args[0];
  }
  fs::remove(tree.paths().mountinfo);
  for (const auto& args : commands) {
    run = Kelvane(args);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err, "kelvane: cannot read the mount table \"" + tree.paths().mountinfo +
                           "\": No such file or directory (without it the disk that holds \"/\" is not known)\n")
        << args[0];
  }
  fs::remove_all(tree.root() + "/sys");
  run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kelvane: cannot read the drives in \"" + tree.paths().sysfs_root +
                         "/block\": No such file or directory\n");
}

TEST_F(KelvaneCommandTest, RemoveAsksFirst) {
  ASSERT_EQ(Kelvane({"add-qemu", "One", "--drive", kStick}).exit_code, 0);
  ASSERT_EQ(Kelvane({"add-qemu", "Two", "--drive", kStick}).exit_code, 0);
  const std::string before = EntriesBytes();
  ProgramRun run = Kelvane({"remove", "One"}, "n\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "Warning: Are you sure you want to delete this entry...? [y/N] n\n")
      << "an answer from a pipe is echoed";
  EXPECT_EQ(EntriesBytes(), before);
  EXPECT_EQ(Kelvane({"remove", "One"}).exit_code, 1) << "no answer is No";

  run = Kelvane({"remove", "One"}, "y\n");
  EXPECT_EQ(run.exit_code, 0);
  run = Kelvane({"remove", "1", "--yes"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "Warning: Are you sure you want to delete this entry...? [y/N] y\n");
  EXPECT_EQ(Kelvane({"list"}).out, "  #  Name  VM name  Drive\n");
  EXPECT_TRUE(fs::exists(config + "/kelvane/kelvane.vml.bak")) << "BackupOldEntries is on by default";
}

TEST_F(KelvaneCommandTest, StartRunsTheQemuRoadAndItsExitCodeDecides) {
  const std::string qemu = StandInQemu();
  const std::string configuration = ReadWholeFile(config + "/kelvane/kelvane.cfg");
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--audio", "none", "--params", "-boot c -name 50%"})
                .exit_code,
            0);
  const std::string log = tree.root() + "/qemu.log";
  const std::string line = "\"" + qemu + "\"  -drive file=" + tree.DevPath("sdb") +
                           ",if=ide,index=0,media=disk,snapshot=off,format=raw -boot c -name 50% -m 512 -accel tcg";

  ProgramRun run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "kelvane: starting " + line + "\n");
  EXPECT_EQ(ReadWholeFile(log), "-drive\nfile=" + tree.DevPath("sdb") +
                                    ",if=ide,index=0,media=disk,snapshot=off,format=raw\n-boot\nc\n-name\n50%\n-m\n512\n-accel\ntcg\n");

  run = Kelvane({"start", "1"}, "", {{"FAKE_QEMU_LOG", log}, {"FAKE_QEMU_EXIT", "3"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("The command line, to run it by hand:\n" + line + "\nWarning: QEMU returned"))
      << "no batch file's \"pause\" nor doubled \"%\" for a shell";
  EXPECT_THAT(run.err, HasSubstr("Warning: QEMU returned error !\n\nTip: you should check"));
  EXPECT_EQ(ReadWholeFile(config + "/kelvane/kelvane.cfg"), configuration) << "the configuration is never written";
}

// A signal while QEMU runs does not end the command before its clean-up: it waits for QEMU.
// A UEFI entry's Start hands QEMU the distribution's firmware and the entry's own variable
// store, made from the template at the first Start and removed with the entry. Without
// firmware QEMU is not started.
TEST_F(KelvaneCommandTest, AUefiEntryBootsWithTheDistributionsFirmwareAndItsOwnStore) {
  StandInQemu();
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--audio", "none", "--params", "-boot c", "--uefi"})
                .exit_code,
            0);
  const std::string log = tree.root() + "/qemu.log";
  const std::string store = config + "/kelvane/uefi/Stick.fd";

  ProgramRun run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("The UEFI firmware file \"" + Firmware() + "/OVMF_CODE_4M.fd\" was not found !"));
  EXPECT_FALSE(fs::exists(log)) << "QEMU was not started";

  tree.WriteFile("ovmf/OVMF_CODE_4M.fd", "code");
  tree.WriteFile("ovmf/OVMF_VARS_4M.fd", "template");
  run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(ReadWholeFile(log),
              HasSubstr("-m\n512\n-drive\nif=pflash,format=raw,unit=0,readonly=on,file=" + Firmware() +
                        "/OVMF_CODE_4M.fd\n-drive\nif=pflash,format=raw,unit=1,file=" + store + "\n-accel\ntcg\n"));
  EXPECT_EQ(ReadWholeFile(store), "template");

  ASSERT_EQ(Kelvane({"remove", "Stick", "--yes"}).exit_code, 0);
  EXPECT_FALSE(fs::exists(store)) << "the store goes with its entry";
}

TEST_F(KelvaneCommandTest, ASignalWhileQemuRunsLeavesTheCleanUpToRun) {
  StandInQemu();
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  const std::string log = tree.root() + "/qemu.log";
  const ProgramRun run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}, {"FAKE_QEMU_SLEEP", "1"}},
                                 SignalWhen{log, SIGTERM});
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_F(KelvaneCommandTest, QuestionsAreAskedOnTheTerminalInTheChosenLanguage) {
  StandInQemu();
  ASSERT_EQ(Kelvane({"add-qemu", "Gone", "--drive", "Gone Stick, 1.9 GB", "--params", "-boot c"}).exit_code, 0);
  const std::string log = tree.root() + "/qemu.log";
  const std::string question =
      "Warning: The drive (Gone Stick, 1.9 GB) doesn't seem to exist on this system, it isn't "
      "accessible or is not a USB drive !\n\nAre you sure you want to continue...? [y/N] ";

  ProgramRun run = Kelvane({"start", "Gone"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, question + "\n");
  EXPECT_FALSE(fs::exists(log)) << "QEMU was not started";

  run = Kelvane({"start", "Gone", "--language", KELVANE_SOURCE_DIR "/Languages/Deutsch.lng"}, "n\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, StartsWith("Warnung: Das Laufwerk (Gone Stick, 1.9 GB) scheint"));
  run = Kelvane({"start", "Gone"}, "yes\n", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, StartsWith(question + "yes\nkelvane: starting ")) << "the piped answer is echoed";

  // Yes goes on without the drive; QEMU gets a drive it refuses (the stand-in does not care).
  run = Kelvane({"start", "Gone", "--yes"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, StartsWith(question + "y\nkelvane: starting "));
  EXPECT_THAT(ReadWholeFile(log), HasSubstr("file=,if=ide,index=0"));
}

TEST_F(KelvaneCommandTest, AQemuThatCannotStartAndAVirtualBoxEntryFail) {
  WriteWholeFile(config + "/kelvane/kelvane.cfg", Utf16File("QemuPath=/nonexistent/qemu"));
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  ProgramRun run = Kelvane({"start", "Stick"}, "", {{"PATH", tree.root() + "/empty"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("kelvane: starting \"qemu-system-x86_64\"  -drive"));
  EXPECT_THAT(run.err, HasSubstr("Error: Unable to launch QEMU !\n\nSystem message: No such file or directory\n"));

  WriteWholeFile(config + "/kelvane/kelvane.vml",
                 Utf16File("[Box]\r\nType=VirtualBox\r\nFirstDriveName=Acme Flash, 14.9 GB\r\n"));
  run = Kelvane({"start", "Box"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("\"Box\" is a VirtualBox entry; on Linux only QEMU entries start"));
}

}  // namespace
}  // namespace kelvane::testing
