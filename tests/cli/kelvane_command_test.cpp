// The kelvane command as a user runs it: the command lines people type and their exit codes,
// entries written in the Windows program's format, the lists, and Starts with a stand-in QEMU
// (a shell script), all on a fake host tree and a configuration folder of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "cli/command_room.h"
#include "fakes/fake_locale.h"
#include "kelvane_version.h"
#include "store/entries_file.h"

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

using KelvaneCommandTest = CommandRoom;

// What people type, right and wrong: the exit code and how the answer begins (on stdout for a
// listing, else on stderr). Usage errors end with the help to read.
TEST_F(KelvaneCommandTest, CommandLinesAndTheirExitCodes) {
  // Entry 1 is "Stick"; the table below runs against it and entry 2.
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  // After "--" the word "-x" is the NAME, so entry 2 is named "-x".
  ASSERT_EQ(Kelvane({"add-qemu", "--drive", kStick, "--", "-x"}).exit_code, 0) << "\"--\" ends the options";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string begins;  // stdout when it is not empty, else stderr
    // nullptr skips the check for the pointer to the help.
    const char* help = nullptr;  // the help a usage error points to
  };
  // The cases run in order on the same entries. "remove 3" fails because only two exist. The two
  // removals near the end delete "Stick" (matched despite case and the trailing blank) and "-x",
  // so the last "list" prints its header alone.
  const Case cases[] = {
      {{"--version"}, 0, std::string("kelvane ") + KELVANE_VERSION_TEXT + "\n"},
      {{"list", "--names"}, 0, "Stick\n-x\n"},
      {{"--names", "list"}, 0, "Stick\n-x\n"},
      {{}, 2, "kelvane: no command given\n", "kelvane --help"},
      {{"frobnicate"}, 2, "kelvane: there is no command \"frobnicate\"\n", "kelvane --help"},
      {{"list", "--bogus"}, 2, "kelvane: there is no option \"--bogus\"\n", "kelvane list --help"},
      {{"list", "extra"}, 2, "kelvane: list takes no NAME, but was given \"extra\"\n", "kelvane list --help"},
      {{"start"}, 2, "kelvane: start needs the NAME or number of an entry", "kelvane start --help"},
      {{"remove", "a", "b"}, 2, "kelvane: remove takes one NAME or number, but was given \"a\", \"b\" (put a name",
       "kelvane remove --help"},
      {{"add-qemu", "New"}, 2, "kelvane: add-qemu needs --drive \"MODEL, SIZE\"", "kelvane add-qemu --help"},
      {{"add-qemu", "New", "--drive"}, 2, "kelvane: option \"--drive\" needs a value: --drive NAME",
       "kelvane add-qemu --help"},
      {{"list", "--memory", "5"}, 2, "kelvane: list takes no option \"--memory\" (add-qemu does)",
       "kelvane list --help"},
      {{"remove", "Stick", "--yes=1"}, 2, "kelvane: option \"--yes\" takes no value", "kelvane remove --help"},
      {{"start", "Stick", "--force"}, 2, "kelvane: --force only goes with --yes", "kelvane start --help"},
      {{"add-qemu", "New", "--drive", kStick, "--memory", "2G"}, 2,
       "kelvane: --memory takes a number of MB from 1 to 65535, not \"2G\"", "kelvane add-qemu --help"},
      {{"add-qemu", "New", "--drive", kStick, "--memory", "0"}, 2, "kelvane: --memory takes"},
      {{"add-qemu", "New", "--drive", kStick, "--memory=65536"}, 2, "kelvane: --memory takes"},
      {{"add-qemu", "New", "--drive", kStick, "--audio", "kazoo"}, 2,
       "kelvane: --audio takes none, sb16, pcspk, hda, gus, es1370, cs4231a, adlib or ac97, not \"kazoo\""},
      {{"add-qemu", "Two\nLines", "--drive", kStick}, 2, "kelvane: NAME may not hold line breaks"},
      {{"add-qemu", "New", "--drive", kStick, "--params", "-boot c\r\n[Evil]"}, 2, "kelvane: --params may not hold"},
      {{"add-qemu", "2", "--drive", kStick}, 2, "kelvane: a NAME of digits only would hide entry number 2"},
      {{"add-qemu", "New", "--drive", "/dev/sdb"}, 2,
       "kelvane: --drive takes a drive's name \"MODEL, SIZE\" as \"kelvane drives\" shows it, not \"/dev/sdb\" "
       "(/dev/sdb is \"Acme Flash, 14.9 GB\")\n"},
      {{"add-qemu", "New", "--drive", "Acme Flash, 14.9GB"}, 2,
       "kelvane: --drive takes a drive's name \"MODEL, SIZE\" as \"kelvane drives\" shows it, not \"Acme Flash, "
       "14.9GB\" (the closest attached drive is \"Acme Flash, 14.9 GB\")\n"},
      {{"list", "--language", "/nonexistent/Deutsch.lng"}, 2, "kelvane: no language document"},
      {{"start", "Nobody"}, 2, "kelvane: there is no entry \"Nobody\" (see \"kelvane list\")\n"},
      {{"--yes", "start", "Stik"}, 2, "kelvane: there is no entry \"Stik\"; the closest is \"Stick\"\n"},
      {{"remove", "3"}, 2, "kelvane: there is no entry \"3\""},
      {{"remove", "stick ", "--yes"}, 0, "Warning: Are you sure you want to delete this entry...? (\"Stick\") [y/N] y"},
      {{"remove", "--yes", "--", "-x"}, 0, "Warning: Are you sure you want to delete this entry...? (\"-x\")"},
      {{"list"}, 0, "  #  Name  VM name  Drive\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Kelvane(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    // A listing answers on stdout, while errors and questions go to stderr, so whichever stream is
    // not empty is checked.
    EXPECT_THAT(run.out.empty() ? run.err : run.out, StartsWith(c.begins));
    if (c.help) {
      // Each usage error ends with a pointer either to the help of the command it was given or to
      // the general help.
      EXPECT_THAT(run.err, HasSubstr(std::string("\nSee \"") + c.help + "\" for what it takes.\n"));
    }
  }
  // With no entries left, list prints its header on stdout, and this hint goes to stderr.
  EXPECT_EQ(Kelvane({"list"}).err,
            "kelvane: no entries yet; add one with: kelvane add-qemu NAME --drive \"MODEL, SIZE\" (\"kelvane "
            "drives\" shows the drives' names)\n");
}

// Entries written by another program (or by hand) may differ only in case and blanks; a NAME
// then names none of them alone.
TEST_F(KelvaneCommandTest, ANameThatFitsSeveralEntriesNamesThem) {
  // Two entries whose names differ only in case, written straight into the file in its UTF-16
  // form.
  WriteWholeFile(config + "/kelvane/kelvane.vml",
                 Utf16File("[Stick]\r\nType=Qemu\r\nFirstDriveName=Acme Flash, 14.9 GB\r\n"
                           "[STICK]\r\nType=Qemu\r\nFirstDriveName=Acme Flash, 14.9 GB\r\n"));
  // Matching without case finds both, so the command stops with exit code 2 and names each one.
  ProgramRun run = Kelvane({"remove", "stick"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "kelvane: \"stick\" may name \"Stick\", \"STICK\": give the name exactly as \"kelvane list\" "
                     "shows it\n");
  // Without --language the answers are English. "ja" is not Yes, so the removal stops at the
  // question with 3.
  run = Kelvane({"remove", "STICK"}, "ja\n", {}, {}, KELVANE_BINARY);
  EXPECT_EQ(run.exit_code, 3) << "an exact name wins; the German Yes is not English";
  run = Kelvane({"remove", "STICK", "--language", "Deutsch.lng"}, "Ja\n");
  EXPECT_EQ(run.exit_code, 2) << "a bare name is looked for beside the command, where the build has none";
  // The leading blank in " ja" is still read as Yes.
  run = Kelvane({"remove", "STICK", "--language", KELVANE_SOURCE_DIR "/Languages/Deutsch.lng"}, " ja\n");
  EXPECT_EQ(run.exit_code, 0) << "the language's word for Yes answers Yes";
  // Only "Stick" is left, so the exact "STICK" removed the upper-case entry.
  EXPECT_EQ(Kelvane({"list", "--names"}).out, "Stick\n");
}

TEST_F(KelvaneCommandTest, HelpForTheProgramAndEachCommand) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"help"}, {"list", "--help"}, {"drives", "-h"},
                                             {"--help", "add-qemu"}, {"remove", "--help"}, {"start", "--help"}}) {
    // Help runs the binary without the room's paths or configuration. Every form, before or after
    // the command word, prints a usage on stdout and exits 0.
    const ProgramRun run = RunProgram(KELVANE_BINARY, args);
    EXPECT_EQ(run.exit_code, 0) << args[0];
    EXPECT_THAT(run.out, StartsWith("Usage: kelvane ")) << args[0];
  }
  const std::string help = RunProgram(KELVANE_BINARY, {"--help"}).out;
  // The general help lists the shared options and exit codes, each at the start of a line.
  for (const char* common : {"\n  --yes ", "\n  --force ", "\n  --language FILE ", "\n  --version ", "\n  -- ",
                             "\n  3       stopped at a question", "\n  128+N   stopped by signal N"}) {
    EXPECT_THAT(help, HasSubstr(common));
  }
  const std::string add = RunProgram(KELVANE_BINARY, {"add-qemu", "--help"}).out;
  EXPECT_THAT(add, HasSubstr("Parameters are split as on Windows"));
  EXPECT_THAT(add, HasSubstr("--params '-name \"My VM\" -boot c'   gives QEMU -name, My VM, -boot and c\n"));
  // Each command's help also lists the tree options, such as --sysfs-root.
  EXPECT_THAT(RunProgram(KELVANE_BINARY, {"remove", "--help"}).out, HasSubstr("--sysfs-root DIR"));
}

// An entry added here is read by the Windows program's loader and written back byte for byte;
// the golden file is the one the Wine test loads with the Windows program's own file system.
TEST_F(KelvaneCommandTest, AddedEntriesAreTheWindowsProgramsFormat) {
  // A name that is not ASCII, and a -name with blanks in --params. The VM name read back later is
  // taken from that -name.
  ProgramRun run = Kelvane({"add-qemu", "Büro", "--drive", kStick, "--memory", "256", "--audio", "HDA",
                            "--params", "-name \"Büro stick\" -boot c"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "added \"Büro\" as number 1: drive \"Acme Flash, 14.9 GB\", 256 MB, sound hda, BIOS, "
                     "parameters -name \"Büro stick\" -boot c\n");
  // A drive that is not attached is still added, with exit 0 and a note naming the closest
  // attached drive.
  run = Kelvane({"add-qemu", "Absent", "--drive", "Gone Stick, 1.9 GB", "--uefi"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "kelvane: note: no attached drive is called \"Gone Stick, 1.9 GB\" now; the closest attached "
                     "drive is \"Acme Flash, 14.9 GB\" (see \"kelvane drives\")\n");

  const std::string bytes = EntriesBytes();
  // The file must match the golden bytes exactly.
  EXPECT_EQ(bytes, ReadWholeFile(KELVANE_SOURCE_DIR "/tests/cli/golden/added-on-linux.vml"));
  std::wstring text;
  // Each little-endian byte pair becomes one wchar_t. The i + 1 bound drops an odd last byte, and
  // the mark stays as the first character.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  // The shared loader reads the text back, with a fake locale.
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
  // Without --memory or --audio, the second entry got 512 MB and Sound Blaster 16.
  EXPECT_EQ(entries[1].Memory, 512);
  EXPECT_EQ(entries[1].Audio, AudioDevice::SoundBlaster16);
  EXPECT_EQ(entries[0].Firmware, FirmwareType::Bios);
  EXPECT_EQ(entries[1].Firmware, FirmwareType::Uefi);
  // Saving the parsed entries gives back exactly the text that was read.
  EXPECT_EQ(EntriesText(entries, false, false, locale), text) << "the Windows saver writes the same";
}

// The entries file means the same on both systems, so the parameters are split as on Windows;
// a single quote, which a shell user expects to group words, gets a note showing the split.
TEST_F(KelvaneCommandTest, SingleQuotesInTheParametersGetANote) {
  // The command still succeeds; it only adds a note showing how QEMU receives the words.
  const ProgramRun run = Kelvane({"add-qemu", "Quoted", "--drive", kStick, "--params", "-name 'My VM' -boot c"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "kelvane: note: the parameters are split as on Windows: only double quotes group words, and "
                     "a single quote is an ordinary character, so QEMU gets [-name] ['My] [VM'] [-boot] [c] "
                     "(write -name \"My VM\", not -name 'My VM')\n");
}

TEST_F(KelvaneCommandTest, TheEditorsChecksWithItsMessages) {
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  const std::string before = EntriesBytes();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case breaks one check: a name of blanks, a name equal to "Stick" but for case, parameters
  // of one blank, and an empty drive.
  const Case cases[] = {
      {{"add-qemu", "  ", "--drive", kStick}, "Warning: Please set a name !\n"},
      {{"add-qemu", "STICK", "--drive", kStick}, "Warning: An entry with this name already exists !\n"},
      {{"add-qemu", "Other", "--drive", kStick, "--params", " "}, "Warning: Please set the exe parameters !\n"},
      {{"add-qemu", "Other", "--drive", ""}, "Warning: Please choose the drive !\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Kelvane(c.args);
    // The editor's warnings exit 1 and print nothing but the warning.
    EXPECT_EQ(run.exit_code, 1) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  // None of the failed adds changes the entries file.
  EXPECT_EQ(EntriesBytes(), before);
}

TEST_F(KelvaneCommandTest, ListAndDrivesShowWhatTheWindowShows) {
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  // This drive is not attached, and its parameters have no -name, so its VM name column stays
  // empty.
  ASSERT_EQ(Kelvane({"add-qemu", "Gone", "--drive", "Gone Stick, 1.9 GB", "--params", "-boot c"}).exit_code, 0);
  // Two columns a character on a terminal: the columns after it stay in line.
  ASSERT_EQ(Kelvane({"add-qemu", "東京", "--drive", kStick, "--params", "-name \"日本\" -boot c"}).exit_code, 0);
  ProgramRun run = Kelvane({"list"});
  EXPECT_EQ(run.exit_code, 0);
  // "+" marks an attached drive and "-" a missing one. The Name column is 7 columns wide: "Stick"
  // takes 5 and two blanks, "東京" takes 4 and three blanks. The first column is 4 for QEMU plus two
  // blanks, hence the header's six blanks.
  EXPECT_EQ(run.out,
            "      #  Name   VM name       Drive\n"
            "QEMU  1  Stick  Kelvane Test  + Acme Flash, 14.9 GB\n"
            "QEMU  2  Gone                 - Gone Stick, 1.9 GB\n"
            "QEMU  3  東京   日本          + Acme Flash, 14.9 GB\n");
  // A language document changes the header's words but not its columns.
  run = Kelvane({"list", "--language", KELVANE_SOURCE_DIR "/Languages/Deutsch.lng"});
  EXPECT_THAT(run.out, StartsWith("      #  Name   VM-Name       Laufwerk\n"));

  // The stick's first partition, 8:17, is now mounted, so drives shows its mount point in
  // brackets.
  tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2") +
                    MountLine(30, "8:17", "/media/ann/STICK", "vfat", "/dev/sdb1"));
  run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Acme Flash, 14.9 GB  " + tree.DevPath("sdb") + "  [/media/ann/STICK]\n");
  // --names prints only the names, one to a line.
  EXPECT_EQ(Kelvane({"drives", "--names"}).out, "Acme Flash, 14.9 GB\n");
  // With every drive offered the NVMe disk shows too; the disk holding "/" never does.
  Configure("ListOnlyUSBDrives=0");
  run = Kelvane({"drives"});
  // The columns widen to the longest name. "Samsung SSD 970, 466 GB" is 23 characters plus two
  // blanks, so the 19-character stick name gets six. A drive with no mount has nothing after its
  // path.
  EXPECT_EQ(run.out, "Acme Flash, 14.9 GB      " + tree.DevPath("sdb") + "      [/media/ann/STICK]\n" +
                         "Samsung SSD 970, 466 GB  " + tree.DevPath("nvme0n1") + "\n");
}

// What a user sees when no drive can be listed, and when the host's tables cannot be read
// (sysfs or /proc not mounted, say): a reason on stderr instead of nothing or, without the
// mount table, a list that might hold the disk of "/".
TEST_F(KelvaneCommandTest, DrivesSaysWhyNothingIsListed) {
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  // Without the stick the USB-only list is empty. The exit code stays 0, and stderr gives the
  // reason.
  fs::remove(tree.root() + "/sys/block/sdb");
  ProgramRun run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kelvane: no drive to list: only USB drives are listed (ListOnlyUSBDrives), and never the disk "
            "that holds \"/\"\n");
  Configure("ListOnlyUSBDrives=0");
  // With every drive offered and the NVMe disk gone, only the disk of "/" is left, and it is never
  // listed.
  fs::remove(tree.root() + "/sys/block/nvme0n1");
  run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "kelvane: no drive to list: the disk that holds \"/\" is never listed\n");

  // drives, list and start all read the host's tables, so each one fails the same way.
  const std::vector<std::vector<std::string>> commands = {{"drives"}, {"list"}, {"start", "Stick", "--yes"}};
  // A missing swaps file makes each command exit 1, naming the file and what is lost without it.
  fs::remove(tree.paths().swaps);
  for (const auto& args : commands) {
    run = Kelvane(args);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    EXPECT_EQ(run.err, "kelvane: cannot read the swap areas \"" + tree.paths().swaps +
                           "\": No such file or directory (without them the disks that hold swap are not known)\n")
        << args[0];
  }
  // Both files are missing now, yet the message names the mount table, so it is read before the
  // swap areas.
  fs::remove(tree.paths().mountinfo);
  for (const auto& args : commands) {
    run = Kelvane(args);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    // Nothing reaches stdout, not even list's header.
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err, "kelvane: cannot read the mount table \"" + tree.paths().mountinfo +
                           "\": No such file or directory (without it the disk that holds \"/\" is not known)\n")
        << args[0];
  }
  // With sysfs, mountinfo and swaps all gone, drives reports only sysfs, so the drives are read
  // first.
  fs::remove_all(tree.root() + "/sys");
  run = Kelvane({"drives"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kelvane: cannot read the drives in \"" + tree.paths().sysfs_root +
                         "/block\": No such file or directory\n");
}

TEST_F(KelvaneCommandTest, RemoveAsksFirstNamingTheEntry) {
  ASSERT_EQ(Kelvane({"add-qemu", "One", "--drive", kStick}).exit_code, 0);
  ASSERT_EQ(Kelvane({"add-qemu", "Two", "--drive", kStick}).exit_code, 0);
  const std::string before = EntriesBytes();
  // The answer "n" comes from a pipe: the exit code is 3, and the entries file stays as it was.
  ProgramRun run = Kelvane({"remove", "One"}, "n\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "Warning: Are you sure you want to delete this entry...? (\"One\") [y/N] n\n")
      << "an answer from a pipe is echoed";
  EXPECT_EQ(EntriesBytes(), before);
  // Empty input gives no answer and also stops with 3.
  EXPECT_EQ(Kelvane({"remove", "One"}).exit_code, 3) << "no answer is No";

  // "y" removes "One", so "Two" becomes number 1, and the next remove by number deletes it.
  run = Kelvane({"remove", "One"}, "y\n");
  EXPECT_EQ(run.exit_code, 0);
  run = Kelvane({"remove", "1", "--yes"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "Warning: Are you sure you want to delete this entry...? (\"Two\") [y/N] y\n");
  // With both entries gone, list prints only its header.
  EXPECT_EQ(Kelvane({"list"}).out, "  #  Name  VM name  Drive\n");
  EXPECT_TRUE(fs::exists(config + "/kelvane/kelvane.vml.bak")) << "BackupOldEntries is on by default";
}

TEST_F(KelvaneCommandTest, StartRunsTheQemuRoadAndItsExitCodeDecides) {
  // StandInQemu writes the configuration, which is kept here to show that Start never rewrites it.
  const std::string qemu = StandInQemu();
  const std::string configuration = ReadWholeFile(config + "/kelvane/kelvane.cfg");
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--audio", "none", "--params", "-boot c -name 50%"})
                .exit_code,
            0);
  const std::string log = tree.root() + "/qemu.log";
  // The expected command line holds the quoted QEMU path, the stick's device as raw IDE disk 0,
  // the entry's parameters, 512 MB by default and TCG. --audio none adds no sound option, and
  // "50%" stays as given.
  const std::string line = "\"" + qemu + "\"  -drive file=" + tree.DevPath("sdb") +
                           ",if=ide,index=0,media=disk,snapshot=off,format=raw -boot c -name 50% -m 512 -accel tcg";

  ProgramRun run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "kelvane: starting " + line + "\n");
  EXPECT_EQ(ReadWholeFile(log), "-drive\nfile=" + tree.DevPath("sdb") +
                                    ",if=ide,index=0,media=disk,snapshot=off,format=raw\n-boot\nc\n-name\n50%\n-m\n512\n-accel\ntcg\n");

  // QEMU's exit code 3 makes the command exit 1 and print the command line to run by hand.
  run = Kelvane({"start", "1"}, "", {{"FAKE_QEMU_LOG", log}, {"FAKE_QEMU_EXIT", "3"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("The command line, to run it by hand:\n" + line + "\nWarning: QEMU returned"))
      << "no batch file's \"pause\" nor doubled \"%\" for a shell";
  EXPECT_THAT(run.err, HasSubstr("Warning: QEMU returned error !\n\nTip: you should check"));
  EXPECT_EQ(ReadWholeFile(config + "/kelvane/kelvane.cfg"), configuration) << "the configuration is never written";
}

// A UEFI entry's Start hands QEMU the distribution's firmware and the entry's own variable
// store, made from the template at the first Start and removed with the entry. Without
// firmware QEMU is not started.
TEST_F(KelvaneCommandTest, AUefiEntryBootsWithTheDistributionsFirmwareAndItsOwnStore) {
  StandInQemu();
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--audio", "none", "--params", "-boot c", "--uefi"})
                .exit_code,
            0);
  const std::string log = tree.root() + "/qemu.log";
  // The entry's own variable store is named after the entry, under the uefi folder of the
  // configuration.
  const std::string store = config + "/kelvane/uefi/Stick.fd";

  // Without OVMF_CODE_4M.fd in the firmware folder, Start fails with 1 before QEMU runs, so no log
  // is written.
  ProgramRun run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("The UEFI firmware file \"" + Firmware() + "/OVMF_CODE_4M.fd\" was not found !"));
  EXPECT_FALSE(fs::exists(log)) << "QEMU was not started";

  tree.WriteFile("ovmf/OVMF_CODE_4M.fd", "code");
  tree.WriteFile("ovmf/OVMF_VARS_4M.fd", "template");
  run = Kelvane({"start", "Stick"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // After -m, the read-only code file is pflash unit 0 and the entry's store is unit 1.
  EXPECT_THAT(ReadWholeFile(log),
              HasSubstr("-m\n512\n-drive\nif=pflash,format=raw,unit=0,readonly=on,file=" + Firmware() +
                        "/OVMF_CODE_4M.fd\n-drive\nif=pflash,format=raw,unit=1,file=" + store + "\n-accel\ntcg\n"));
  // The first Start copies the template into the store byte for byte.
  EXPECT_EQ(ReadWholeFile(store), "template");

  // --yes answers the removal's question.
  ASSERT_EQ(Kelvane({"remove", "Stick", "--yes"}).exit_code, 0);
  EXPECT_FALSE(fs::exists(store)) << "the store goes with its entry";
}

// Each Start keeps a log under $XDG_STATE_HOME/kelvane, which "kelvane log" prints: QEMU's own
// words are in it (and on the terminal), and its last lines come with the failure message.
TEST_F(KelvaneCommandTest, TheLastStartsLogIsPrintedWithQemusOwnWords) {
  StandInQemu();
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--audio", "none"}).exit_code, 0);
  ProgramRun run = Kelvane({"log"});
  // Before any Start, log exits 1 and names the folder it looked in.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kelvane: no start has been logged yet (" + State() + "/kelvane/Logs)\n");

  const std::string log = tree.root() + "/qemu.log";
  run = Kelvane({"start", "Stick"}, "",
                {{"FAKE_QEMU_LOG", log}, {"FAKE_QEMU_EXIT", "1"}, {"FAKE_QEMU_SAYS", "qemu: could not open disk"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("qemu: could not open disk\n"));
  const std::vector<fs::path> logs{fs::directory_iterator(State() + "/kelvane/Logs"), fs::directory_iterator()};
  // This Start made exactly one log file.
  ASSERT_EQ(logs.size(), 1u);
  // Linux's own advice: no clipboard, no batch file run as administrator, no stderr.txt.
  EXPECT_THAT(run.err, HasSubstr("Warning: QEMU returned error !\n\nTip: you should check the command line "
                                 "parameters\nto see if any are missing or spelled wrong.\nIf you are using the "
                                 "default parameters\nyou should adapt them to your QEMU version.\n\nThe command "
                                 "line is printed above: paste it into a terminal to run QEMU by hand and read all "
                                 "it says.\n\nQEMU wrote:\nqemu: could not open disk\n\nThe Start's log: " +
                                 logs[0].string() + "\n"))
      << run.err;
  // None of the Windows program's advice appears.
  for (const char* windows : {"clipboard", "administrator", "stderr.txt", "bat/cmd"}) {
    EXPECT_THAT(run.err, Not(HasSubstr(windows))) << windows;
  }

  run = Kelvane({"log"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // log prints the last Start's log file unchanged.
  EXPECT_EQ(run.out, ReadWholeFile(logs[0].string()));
  EXPECT_THAT(run.out, HasSubstr("Stick"));
  EXPECT_THAT(run.out, HasSubstr("qemu: could not open disk"));
}

// The command killed while QEMU runs leaves its journal; while that QEMU runs, the next command
// says so and keeps it; once QEMU has ended, the next command finishes that Start.
TEST_F(KelvaneCommandTest, AStartKilledWhileQemuRunsIsFinishedByTheNextCommand) {
  StandInQemu();
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick, "--audio", "none"}).exit_code, 0);
  const std::string log = tree.root() + "/qemu.log";
  const std::string done = tree.root() + "/qemu.done";
  const ProgramRun killed = Kelvane({"start", "Stick"}, "",
                                    {{"FAKE_QEMU_LOG", log},
                                     {"FAKE_QEMU_SLEEP", "1"},
                                     {"FAKE_QEMU_DONE", done},
                                     {"FAKE_QEMU_JOURNALS", State() + "/kelvane"}},
                                    {SignalWhen{log, SIGKILL}});
  // 128 + N is the exit code for a command ended by signal N.
  EXPECT_EQ(killed.exit_code, 128 + SIGKILL);
  // Lists the .journal files in the state folder.
  const auto journals = [this] {
    std::vector<fs::path> found;
    for (const auto& file : fs::directory_iterator(State() + "/kelvane")) {
      if (file.path().extension() == ".journal") found.push_back(file.path());
    }
    return found;
  };
  // The killed command left its journal behind.
  ASSERT_EQ(journals().size(), 1u);

  ProgramRun run = Kelvane({"list"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, HasSubstr("was interrupted, but its VM still runs"));
  EXPECT_EQ(journals().size(), 1u);

  for (int waited = 0; waited < 100 && !fs::exists(done); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(done));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the stand-in's exit after its last line
  run = Kelvane({"list"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, Not(HasSubstr("still runs")));
  // Once QEMU has ended, the next command finishes the Start and removes its journal.
  EXPECT_TRUE(journals().empty());
}

TEST_F(KelvaneCommandTest, QuestionsAreAskedOnTheTerminalInTheChosenLanguage) {
  StandInQemu();
  // This drive is not attached, so Start asks before it goes on.
  ASSERT_EQ(Kelvane({"add-qemu", "Gone", "--drive", "Gone Stick, 1.9 GB", "--params", "-boot c"}).exit_code, 0);
  const std::string log = tree.root() + "/qemu.log";
  const std::string question =
      "Warning: The drive (Gone Stick, 1.9 GB) doesn't seem to exist on this system, it isn't "
      "accessible or is not a USB drive !\n\nAre you sure you want to continue...? [y/N] ";

  // No input counts as No: exit 3, the question ends with a newline, and QEMU never runs.
  ProgramRun run = Kelvane({"start", "Gone"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 3) << "stopped at a question";
  EXPECT_EQ(run.err, question + "\n");
  EXPECT_FALSE(fs::exists(log)) << "QEMU was not started";

  // The German document asks the same question in German.
  run = Kelvane({"start", "Gone", "--language", KELVANE_SOURCE_DIR "/Languages/Deutsch.lng"}, "n\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_THAT(run.err, StartsWith("Warnung: Das Laufwerk (Gone Stick, 1.9 GB) scheint"));
  // "yes" is accepted as well as "y", and it is echoed.
  run = Kelvane({"start", "Gone"}, "yes\n", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, StartsWith(question + "yes\nkelvane: starting ")) << "the piped answer is echoed";

  // An absent drive cannot be written by both: --yes goes on without it, and QEMU gets a drive
  // it refuses (the stand-in does not care).
  run = Kelvane({"start", "Gone", "--yes"}, "", {{"FAKE_QEMU_LOG", log}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, StartsWith(question + "y\nkelvane: starting "));
  // Going on without the drive leaves its file= path empty.
  EXPECT_THAT(ReadWholeFile(log), HasSubstr("file=,if=ide,index=0"));
}

TEST_F(KelvaneCommandTest, AQemuThatCannotStartAndAVirtualBoxEntryFail) {
  // QemuPath names a file that does not exist.
  Configure("QemuPath=/nonexistent/qemu");
  ASSERT_EQ(Kelvane({"add-qemu", "Stick", "--drive", kStick}).exit_code, 0);
  // The command line then names qemu-system-x86_64. With PATH on an empty folder, launching fails
  // with the system's message.
  ProgramRun run = Kelvane({"start", "Stick"}, "", {{"PATH", tree.root() + "/empty"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("kelvane: starting \"qemu-system-x86_64\"  -drive"));
  EXPECT_THAT(run.err, HasSubstr("Error: Unable to launch QEMU !\n\nSystem message: No such file or directory\n"));

  // Replaces the entries with a single VirtualBox entry.
  WriteWholeFile(config + "/kelvane/kelvane.vml",
                 Utf16File("[Box]\r\nType=VirtualBox\r\nFirstDriveName=Acme Flash, 14.9 GB\r\n"));
  run = Kelvane({"start", "Box"});
  EXPECT_EQ(run.exit_code, 1);
  // Only QEMU entries start on Linux, so starting a VirtualBox entry fails with 1.
  EXPECT_THAT(run.err, HasSubstr("\"Box\" is a VirtualBox entry; on Linux only QEMU entries start"));
}

}  // namespace
}  // namespace kelvane::testing
