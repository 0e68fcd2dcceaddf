// Volume preparation against Wine's C:: the real enumeration, open, flush, lock and dismount
// calls. Wine's volumes lie on no disk, so no Start collects them; the test prepares C: by the
// record the enumeration gives for it. Wine locks the volume but cannot flush or dismount it, so
// the dismount question shows the system's text for the code the call gave back.
#include <gtest/gtest.h>

#include "drives/host_volumes.h"
#include "drives/volumes.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/locale_win32.h"

namespace kelvane {
namespace {

TEST(Win32Volumes, TheSystemVolumeIsPreparedWithTheSystemsOwnErrorCodes) {
  win32::Win32DiskService disks;
  std::uint32_t last_system_error = 0;
  HostDrives host{disks, SystemDisks::Of({}), last_system_error};
  fakes::ScriptedUser user;
  Language language;
  win32::Win32Locale locale;
  win32::Win32ErrorTexts error_texts;
  fakes::FakeClock clock;
  fakes::FakeProgressDialog progress;
  VolumeServices services{host, user, language, locale, error_texts, clock, progress};

  // Every volume Wine lists is looked at; none lies on a disk, so none is on drive 0.
  VolumeList volumes;
  EXPECT_TRUE(CollectVolumes(services, DriveNumber(0), NoDrive, "Wine Disk", "", volumes));
  EXPECT_TRUE(volumes.empty());
  EXPECT_TRUE(user.boxes().empty());

  const HostVolumeList listed = ListHostVolumes(disks);
  ASSERT_TRUE(listed.ok());
  ASSERT_FALSE(listed.volumes.empty());
  const HostVolume& c = listed.volumes[0];
  ASSERT_EQ(c.label, L"C");
  volumes.push_back({c.device_path, c.label, nullptr, "Wine Disk"});
  user.Answer(MessageResult::Yes);

  Settings settings;
  EXPECT_TRUE(PrepareVolumes(services, settings, volumes));
  EXPECT_TRUE(volumes[0].handle) << "kept open until the Start's clean-up";
  EXPECT_TRUE(progress.calls().empty()) << "the first lock attempt succeeded";
  ASSERT_FALSE(user.boxes().empty());
  EXPECT_NE(last_system_error, 0u);
  EXPECT_EQ(user.boxes()[0].text, L"Unable to dismount volume 'C' on \"Wine Disk\" !\r\n\r\nSystem message: " +
                                      error_texts.Text(last_system_error) +
                                      L"\r\n\r\nAre you sure you want to continue...?");
  ReleaseVolumes(volumes);
  EXPECT_FALSE(volumes[0].handle);
}

}  // namespace
}  // namespace kelvane
