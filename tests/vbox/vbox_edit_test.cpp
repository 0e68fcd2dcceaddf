// vbox-edit as a user runs it: on a real settings file in a real folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vbox_test_kit.h"

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

// Outcome of one run of the tool; exit_code stays -1 when the command could not be started or did
// not end with a normal exit.
struct ToolRun {
  int exit_code = -1;
  std::vector<std::string> lines;  // standard output
};

ToolRun VBoxEdit(const std::string& arguments) {
  ToolRun run;
  // The tool path is wrapped in single quotes so a folder with spaces stays one shell word, and
  // standard error goes to /dev/null, so lines holds only what the tool prints on standard output.
  const std::string command = std::string("'") + KELVANE_VBOX_EDIT + "' " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = ::pclose(pipe);
  // A run ended by a signal has no exit status, so it is reported as -1, the same as a run that
  // never started.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(output);
  // getline drops each newline, and a final newline yields no empty last element.
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

// Reads the whole file as raw bytes; a missing file gives an empty vector rather than a failure.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VBoxEditTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test processes apart, and remove_all first clears anything
    // left by an earlier run that had the same id.
    root_ = fs::temp_directory_path() / ("kelvane-vbox-edit-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The VM folder name contains a space, so every path handed to the tool must survive shell
    // quoting.
    fs::create_directories(root_ / "My VM");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The fixture as "<root>/My VM/My VM.vbox"; its quoted path.
  std::string Place(const std::string& fixture) {
    // vbox_ must be assigned before Place is called, because the fixture is written there;
    // original_ keeps the exact bytes so later checks can show that the file and its backup are
    // unchanged.
    original_ = ReadTestFile("fixtures/" + fixture);
    std::ofstream(vbox_, std::ios::binary)
        .write(reinterpret_cast<const char*>(original_.data()), static_cast<std::streamsize>(original_.size()));
    // Single quotes keep the space in the folder name inside one shell argument.
    return "'" + vbox_.string() + "'";
  }

  fs::path root_;
  fs::path vbox_;
  std::vector<std::uint8_t> original_;
};

TEST_F(VBoxEditTool, AppliesAndRemovesOnARealFile) {
  vbox_ = root_ / "My VM" / "My VM.vbox";
  const std::string file = Place("sata-disk-1.14.vbox");
  // The tool names files by Windows paths: the POSIX VM folder is put under drive Z:, and the loop
  // below turns every slash into a backslash, so /tmp/x/My VM reads Z:\tmp\x\My VM.
  const std::string windows_folder = "Z:" + (root_ / "My VM").string();

  const ToolRun applied = VBoxEdit("apply " + file + " --drive 8004304896 --yes");
  EXPECT_EQ(applied.exit_code, 0);
  std::string expected_job = "storageattach 0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92 --storagectl \"SATA\" --port 2 "
                             "--device 0 --type hdd --medium \"" + windows_folder + "/KELVDrive000.vmdk\"";
  for (char& c : expected_job) c = c == '/' ? '\\' : c;
  EXPECT_EQ(applied.lines, (std::vector<std::string>{expected_job, "launch"}));
  EXPECT_EQ(SchemaErrors(ReadFile(vbox_), "vbox-edit.vbox"), "");
  // Apply leaves a .vbox-prev copy beside the settings file that matches the fixture byte for
  // byte.
  EXPECT_EQ(ReadFile(root_ / "My VM" / "My VM.vbox-prev"), original_);
  struct stat prev{};
  ASSERT_EQ(::stat((root_ / "My VM" / "My VM.vbox-prev").c_str(), &prev), 0);
  EXPECT_EQ(prev.st_mode & S_IWUSR, 0u);  // the backup is read-only
  const std::string descriptor = AsText(ReadFile(root_ / "My VM" / "KELVDrive000.vmdk"));
  EXPECT_EQ(std::count(descriptor.begin(), descriptor.end(), '\n'), 21);
  // 15633408 is the drive size 8004304896 divided by 512, so the extent line counts the drive in
  // 512-byte sectors.
  EXPECT_NE(descriptor.find("\nRW 15633408 FLAT \"\\\\.\\PhysicalDrive1\" 0\n"), std::string::npos);
  EXPECT_NE(descriptor.find("\nddb.geometry.cylinders=\"15509\"\n"), std::string::npos);

  const ToolRun removed = VBoxEdit("remove " + file);
  EXPECT_EQ(removed.exit_code, 0);
  // Asserting first keeps back() from running on an empty vector.
  ASSERT_FALSE(removed.lines.empty());
  EXPECT_EQ(removed.lines.back(), "removed");
  // Remove restores the settings file to exactly the fixture's bytes and deletes the descriptor
  // that apply created.
  EXPECT_EQ(ReadFile(vbox_), original_);
  EXPECT_FALSE(fs::exists(root_ / "My VM" / "KELVDrive000.vmdk"));
}

TEST_F(VBoxEditTool, ReportsTheReasonAndItsCommandLine) {
  vbox_ = root_ / "My VM" / "My VM.vbox";
  const std::string file = Place("empty-controller-1.15.vbox");
  // Two drives on the fixture with an empty controller make apply fail with exit code 1. The last
  // printed line is the end of the reason, and the settings file is left as it was.
  const ToolRun failed = VBoxEdit("apply " + file + " --drive 1000000000 --drive 2000000000 --method jobs");
  EXPECT_EQ(failed.exit_code, 1);
  ASSERT_FALSE(failed.lines.empty());
  EXPECT_EQ(failed.lines.back(), "and increasing the Port Count of the storage controller.");
  EXPECT_EQ(ReadFile(vbox_), original_);

  const ToolRun help = VBoxEdit("--help");
  EXPECT_EQ(help.exit_code, 0);
  ASSERT_FALSE(help.lines.empty());
  // rfind at position 0 only matches at the start, so this checks that the first help line begins
  // with the usage text.
  EXPECT_EQ(help.lines.front().rfind("usage: vbox-edit apply FILE.vbox --drive BYTES", 0), 0u);
  // A missing --drive and an unknown --method value are both usage errors, and each ends with exit
  // code 2.
  EXPECT_EQ(VBoxEdit("apply " + file).exit_code, 2);  // no drive
  EXPECT_EQ(VBoxEdit("apply " + file + " --drive 1 --method later").exit_code, 2);
}

}  // namespace
}  // namespace kelvane::testing
