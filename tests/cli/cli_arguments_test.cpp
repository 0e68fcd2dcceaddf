// The command's arguments: where options may stand and how their values are taken.
#include <gtest/gtest.h>

#include "cli/cli_arguments.h"
#include "cli/kelvane_command.h"

namespace kelvane::cli {
namespace {

// Options stand both before and after the command word, as --name=value and as --name value. The
// value after --params is taken whole even though it begins with a dash, and --audio=HDA maps to
// the HD Audio card.
TEST(CliArguments, OptionsAnywhereInBothForms) {
  const ParsedArguments parsed =
      ParseArguments({"--memory=64", "add-qemu", "Stick", "--params", "-display none -no-reboot", "--drive",
                      "Acme Flash, 14.9 GB", "--sysfs-root", "/tmp/sys", "--audio=HDA"},
                     Commands());
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  const CliArguments& a = *parsed.arguments;
  EXPECT_EQ(a.command->word, "add-qemu");
  EXPECT_EQ(a.operands, std::vector<std::string>{"Stick"});
  EXPECT_EQ(a.memory, 64);
  EXPECT_EQ(a.params, "-display none -no-reboot") << "a value may begin with \"-\"";
  EXPECT_EQ(a.drive, "Acme Flash, 14.9 GB");
  EXPECT_EQ(a.audio, AudioDevice::IntelHdAudio);
  EXPECT_EQ(a.paths.sysfs_root, "/tmp/sys");
  // Paths that are not given keep their defaults, here /dev and the process's own mountinfo.
  EXPECT_EQ(a.paths.dev_root, "/dev");
  EXPECT_EQ(a.paths.mountinfo, "/proc/self/mountinfo");
  EXPECT_FALSE(a.help);
}

TEST(CliArguments, DoubleDashEndsTheOptions) {
  // --yes before "--" still counts, while "--help" after it is only an operand.
  const ParsedArguments parsed = ParseArguments({"remove", "--yes", "--", "--help"}, Commands());
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  EXPECT_EQ(parsed.arguments->operands, std::vector<std::string>{"--help"});
  EXPECT_FALSE(parsed.arguments->help);
  EXPECT_TRUE(parsed.arguments->yes);
}

TEST(CliArguments, HelpWinsOverMissingOperands) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"help"}, {"help", "start"}, {"start", "--help"}, {"--help", "add-qemu"}}) {
    const ParsedArguments parsed = ParseArguments(args, Commands());
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_TRUE(parsed.arguments->help);
  }
  // help followed by a word gives that command's help. Alone it names no command, so command is
  // nullptr.
  EXPECT_EQ(ParseArguments({"help", "start"}, Commands()).arguments->command->word, "start");
  EXPECT_EQ(ParseArguments({"--help"}, Commands()).arguments->command, nullptr);
}

// Every line of every help fits a terminal of 80 columns.
TEST(CliArguments, HelpLinesFitEightyColumns) {
  // nullptr asks for the program's own help; each command's help follows it.
  std::vector<const CommandInfo*> helps = {nullptr};
  for (const CommandInfo& command : Commands()) helps.push_back(&command);
  for (const CommandInfo* command : helps) {
    const std::string text = HelpText(command, Commands());
    std::size_t start = 0;
    // Only text up to the last newline is checked, one line per turn.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      // At most 79 characters may stand before the newline.
      EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
      // On an empty line end equals start, so the index stays on the newline itself and the check
      // passes. Otherwise it reads the line's last character.
      EXPECT_NE(text[end - (end > start ? 1 : 0)], ' ') << "no blank at a line's end: " << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

}  // namespace
}  // namespace kelvane::cli
