/*
 * Checks the path helpers. One table gives, for each path and separator set, the file name,
 * folder, extension and stem, and every helper must split at the same index. Further cases check
 * the drive part, which is a drive letter with its colon or a double-backslash server and share.
 * They also check JoinPath, which puts one backslash before each later part.
 */
#include "text/paths.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(Paths, SplitAtTheLastOfTheNamedSeparators) {
  struct Case {
    std::wstring path;
    std::wstring_view separators;
    std::wstring file_name;
    std::wstring folder;
    std::wstring folder_with_separator;
    std::wstring extension;
    std::wstring stem;
  };
  // The folder drops the last separator and folder_with_separator keeps it. The extension starts
  // at the last dot of the file name alone, so a dot in a folder does not count, and a name that
  // begins with its only dot has an empty stem.
  const Case cases[] = {
      {L"C:\\Program Files\\qemu\\qemu-system-x86_64.exe", kBackslash, L"qemu-system-x86_64.exe",
       L"C:\\Program Files\\qemu", L"C:\\Program Files\\qemu\\", L".exe", L"qemu-system-x86_64"},
      {L"qemu.exe", kBackslash, L"qemu.exe", L"", L"", L".exe", L"qemu"},
      {L"", kBackslash, L"", L"", L"", L"", L""},
      {L"C:\\", kBackslash, L"", L"C:", L"C:\\", L"", L""},
      {L"\\\\server\\share\\kelvane.vml", kBackslash, L"kelvane.vml", L"\\\\server\\share",
       L"\\\\server\\share\\", L".vml", L"kelvane"},
      // A dot in a folder is no extension; a name may be all extension or have two dots.
      {L"C:\\VMs.old\\disk", kBackslash, L"disk", L"C:\\VMs.old", L"C:\\VMs.old\\", L"", L"disk"},
      {L"C:\\VMs\\.vbox", kBackslash, L".vbox", L"C:\\VMs", L"C:\\VMs\\", L".vbox", L""},
      {L"backup.tar.gz", kBackslash, L"backup.tar.gz", L"", L"", L".gz", L"backup.tar"},
      // The colon after a drive letter ends the folder only where the caller says so.
      {L"C:Win 10.vbox", kBackslashOrColon, L"Win 10.vbox", L"C", L"C:", L".vbox", L"Win 10"},
      {L"C:Win 10.vbox", kBackslash, L"C:Win 10.vbox", L"", L"", L".vbox", L"C:Win 10"},
      // Forward slashes separate only where the caller says so.
      {L"D:/VMs/Win 10/Win 10.vbox", kSlashes, L"Win 10.vbox", L"D:/VMs/Win 10", L"D:/VMs/Win 10/", L".vbox",
       L"Win 10"},
      {L"D:/VMs/Win 10/Win 10.vbox", kBackslashOrColon, L"/VMs/Win 10/Win 10.vbox", L"D", L"D:", L".vbox",
       L"/VMs/Win 10/Win 10"},
      {L"D:/VMs\\Win 10/Win 10.vbox", kSlashesOrColon, L"Win 10.vbox", L"D:/VMs\\Win 10", L"D:/VMs\\Win 10/",
       L".vbox", L"Win 10"},
      {L"C:\\Users\\me\\kelvane.exe", kSlashesOrColon, L"kelvane.exe", L"C:\\Users\\me", L"C:\\Users\\me\\",
       L".exe", L"kelvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.path) + " split at " + ::testing::PrintToString(std::wstring(c.separators)));
    EXPECT_EQ(FileNameOf(c.path, c.separators), c.file_name);
    EXPECT_EQ(FolderOf(c.path, c.separators), c.folder);
    EXPECT_EQ(FolderWithSeparatorOf(c.path, c.separators), c.folder_with_separator);
    EXPECT_EQ(FileNameStart(c.path, c.separators), c.folder_with_separator.size());
    EXPECT_EQ(ExtensionOf(c.path, c.separators), c.extension);
    EXPECT_EQ(StemOf(c.path, c.separators), c.stem);
    // Cutting the extension touches only the file name, so the path without it is the folder with
    // its separator followed by the stem.
    EXPECT_EQ(WithoutExtension(c.path, c.separators), c.folder_with_separator + c.stem);
  }
}

TEST(Paths, DrivePartIsTheLetterOrTheServerAndShare) {
  struct Case {
    std::wstring path;
    std::wstring drive;
  };
  // Two leading backslashes start a server-and-share drive part, which runs to the end of the
  // share or of the path. A single leading backslash or a relative path gives an empty drive part.
  const Case cases[] = {
      {L"C:\\VMs\\Win 10.vbox", L"C:"},
      {L"d:", L"d:"},
      {L"\\\\server\\share\\VMs\\x.vbox", L"\\\\server\\share"},
      {L"\\\\server\\share", L"\\\\server\\share"},
      {L"\\\\server", L"\\\\server"},
      {L"VMs\\x.vbox", L""},
      {L"\\VMs", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(DrivePartOf(c.path), c.drive) << ::testing::PrintToString(c.path);
}

TEST(Paths, JoinPutsOneBackslashBetweenTheParts) {
  EXPECT_EQ(JoinPath(L"C:\\Users\\me\\AppData\\Roaming\\kelvane", L"kelvane.vml"),
            L"C:\\Users\\me\\AppData\\Roaming\\kelvane\\kelvane.vml");
  EXPECT_EQ(JoinPath(L"C:\\data", L"uefi", L"Win 10.fd"), L"C:\\data\\uefi\\Win 10.fd");
  // The parts are taken as they are: the callers' folders never end in a separator.
  EXPECT_EQ(JoinPath(L"", L"x.lng"), L"\\x.lng");
}

}  // namespace
}  // namespace kelvane
