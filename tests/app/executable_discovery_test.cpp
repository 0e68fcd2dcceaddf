/*
 * Runs DiscoverExecutables over a table of fake environments and file systems and checks the exact
 * VirtualBox and QEMU paths it returns, which are empty when nothing is found.
 */
#include <gtest/gtest.h>

#include "app/executable_discovery.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_session.h"

namespace kelvane {
namespace {

// One scenario: the environment variables, the files and folders that exist, and the two expected
// paths.
struct DiscoveryCase {
  const char* what;
  std::map<std::wstring, std::wstring> environment;
  std::vector<std::wstring> files;
  std::vector<std::wstring> folders;
  std::wstring virtualbox;
  std::wstring qemu;
};

TEST(ExecutableDiscovery, FindsTheHypervisorsWhereTheirInstallersPutThem) {
  // Paths are compared exactly: the first case adds "qemu" but expects "QEMU". The second and
  // third cases show that an install variable must end in a backslash and wins over the Program
  // Files default. The fourth shows that this default is "c:\Program Files" when ProgramFiles is
  // unset. With both QEMU names present, i386w is expected.
  const DiscoveryCase cases[] = {
      {"standard installs",
       {{L"ProgramFiles", L"C:\\Program Files"}, {L"VBOX_MSI_INSTALL_PATH", L"C:\\VBox\\"}},
       {L"C:\\VBox\\VirtualBox.exe", L"C:\\Program Files\\qemu\\qemu-system-x86_64.exe"},
       {},
       L"C:\\VBox\\VirtualBox.exe",
       L"C:\\Program Files\\QEMU\\qemu-system-x86_64.exe"},
      {"install path without trailing backslash yields a file that does not exist",
       {{L"VBOX_MSI_INSTALL_PATH", L"C:\\VBox"}},
       {L"C:\\VBox\\VirtualBox.exe"},
       {},
       L"",
       L""},
      {"second variable when the first is empty; default program files",
       {{L"VBOX_MSI_INSTALL_PATH", L""}, {L"VBOX_INSTALL_PATH", L"D:\\Oracle\\"}},
       {L"D:\\Oracle\\VirtualBox.exe", L"c:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.exe"},
       {},
       L"D:\\Oracle\\VirtualBox.exe",
       L""},
      {"program files default folder",
       {},
       {L"c:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.exe"},
       {},
       L"c:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.exe",
       L""},
      {"a folder named VirtualBox.exe does not count",
       {{L"VBOX_INSTALL_PATH", L"D:\\V\\"}},
       {},
       {L"D:\\V\\VirtualBox.exe"},
       L"",
       L""},
      {"QEMU folder that does not exist is ignored for program files",
       {{L"ProgramFiles", L"C:\\PF"}, {L"QEMU_INSTALL_PATH", L"Z:\\gone\\"}},
       {L"C:\\PF (x86)\\qemu\\qemu.exe"},
       {},
       L"",
       L"C:\\PF (x86)\\qemu\\qemu.exe"},
      {"first of several QEMU names",
       {{L"QEMU_INSTALL_PATH", L"Q:\\emu\\"}},
       {L"Q:\\emu\\qemu-system-x86_64.exe", L"Q:\\emu\\qemu-system-i386w.exe"},
       {},
       L"",
       L"Q:\\emu\\qemu-system-i386w.exe"},
      {"QEMU folder without any known name",
       {{L"QEMU_INSTALL_PATH", L"Q:\\emu\\"}},
       {L"Q:\\emu\\readme.txt"},
       {},
       L"",
       L""},
  };
  for (const DiscoveryCase& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeEnvironment environment;
    environment.values = c.environment;
    fakes::FakeFileSystem files;
    // Files get empty contents because only their existence matters; folders are added apart from
    // files, so a folder named VirtualBox.exe is no file.
    for (const auto& f : c.files) files.AddFile(f, {});
    for (const auto& d : c.folders) files.AddDirectory(d);
    const ExecutablePaths paths = DiscoverExecutables(environment, files);
    EXPECT_EQ(paths.virtualbox, c.virtualbox);
    EXPECT_EQ(paths.qemu, c.qemu);
  }
}

}  // namespace
}  // namespace kelvane
