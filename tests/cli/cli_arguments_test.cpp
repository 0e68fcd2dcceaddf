// The command's arguments: where options may stand and how their values are taken.
#include <gtest/gtest.h>

#include "cli/cli_arguments.h"

namespace kelvane::cli {
namespace {

TEST(CliArguments, OptionsAnywhereAfterTheCommandInBothForms) {
  const ParsedArguments parsed =
      ParseArguments({"add-qemu", "--memory=64", "Stick", "--params", "-display none -no-reboot",
                      "--drive", "Acme Flash, 14.9 GB", "--sysfs-root", "/tmp/sys", "--audio=hda"});
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  const CliArguments& a = *parsed.arguments;
  EXPECT_EQ(a.command, Command::AddQemu);
  EXPECT_EQ(a.operands, std::vector<std::string>{"Stick"});
  EXPECT_EQ(a.memory, "64");
  EXPECT_EQ(a.params, "-display none -no-reboot") << "a value may begin with \"-\"";
  EXPECT_EQ(a.drive, "Acme Flash, 14.9 GB");
  EXPECT_EQ(a.audio, "hda");
  EXPECT_EQ(a.paths.sysfs_root, "/tmp/sys");
  EXPECT_EQ(a.paths.dev_root, "/dev");
  EXPECT_EQ(a.paths.mountinfo, "/proc/self/mountinfo");
  EXPECT_FALSE(a.help);
}

TEST(CliArguments, HelpWinsOverMissingOperands) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"help"}, {"help", "start"}, {"start", "--help"}, {"--help", "add-qemu"}}) {
    const ParsedArguments parsed = ParseArguments(args);
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_TRUE(parsed.arguments->help);
  }
  EXPECT_EQ(ParseArguments({"help", "start"}).arguments->command, Command::Start);
  EXPECT_EQ(ParseArguments({"--help"}).arguments->command, Command::None);
}

}  // namespace
}  // namespace kelvane::cli
