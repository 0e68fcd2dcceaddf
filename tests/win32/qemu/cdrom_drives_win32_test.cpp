// WMI's Win32_CDROMDrive through the seam. Wine lists only the CD/DVD drives declared in its
// prefix (none here), and Wine 8 has no Caption column, so this checks that the queries run and
// end cleanly; the matching of the two properties is tested on the fake.
#include <gtest/gtest.h>

#include "drives/cdrom_letter.h"
#include "platform/win32/cdrom_drives_win32.h"

namespace kelvane {
namespace {

TEST(Win32CdromDrives, QueriesRunAndEndCleanly) {
  win32::Win32CdromDrives wmi;
  for (const std::string& drive : wmi.Values("Drive")) {
    ASSERT_EQ(drive.size(), 2u);
    EXPECT_EQ(drive[1], ':');
  }
  EXPECT_EQ(FindCdromLetter(wmi, "No such device at all"), '0');
  // An unknown property ends the query without values; COM is balanced each time, so a
  // second query works as the first.
  EXPECT_TRUE(wmi.Values("NoSuchProperty").empty());
  EXPECT_EQ(wmi.Values("Drive").size(), wmi.Values("Drive").size());
}

}  // namespace
}  // namespace kelvane
