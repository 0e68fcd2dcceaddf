// The Win32 disk service against what Wine offers: a fake PHYSICALDRIVE0 whose length query is
// not supported, no drives 1..15, and a C: volume on device 0.
#include <gtest/gtest.h>
#include <windows.h>

#include "drives/critical_errors_off.h"
#include "drives/drive_display_name.h"
#include "drives/drive_lists.h"
#include "drives/drive_presence.h"
#include "drives/drive_queries.h"
#include "drives/find_drive.h"
#include "drives/system_drive.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/unique_handle.h"

namespace kelvane {
namespace {

// The Win32 service with a count of the devices it handed out and that are still open. (Wine's
// GetProcessHandleCount always says 0, so the count is kept here.)
class CountingDisks : public DiskService {
 public:
  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override {
    return Count(disks_.OpenPhysicalDrive(number, access));
  }
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override {
    return Count(disks_.OpenVolume(letter, access));
  }
  DriveType RootDriveType(char letter) override { return disks_.RootDriveType(letter); }
  std::uint32_t SetErrorMode(std::uint32_t mode) override { return disks_.SetErrorMode(mode); }

  int open() const { return open_; }
  int opened() const { return opened_; }

 private:
  class Counted : public DiskDevice {
   public:
    Counted(std::unique_ptr<DiskDevice> device, int& open)
        : device_(std::move(device)), open_(open) {
      ++open_;
    }
    ~Counted() override { --open_; }
    DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size, void* out,
                              std::size_t out_size) override {
      return device_->Control(code, in, in_size, out, out_size);
    }
    DiskResult Flush() override { return device_->Flush(); }

   private:
    std::unique_ptr<DiskDevice> device_;
    int& open_;
  };

  DiskOpenResult Count(DiskOpenResult opened) {
    if (!opened.device) return opened;
    ++opened_;
    opened.device = std::make_unique<Counted>(std::move(opened.device), open_);
    return opened;
  }

  win32::Win32DiskService disks_;
  int open_ = 0;
  int opened_ = 0;
};

class Win32DiskTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(disks.open(), 0) << "a device was left open"; }

  CountingDisks disks;
  std::uint32_t last_system_error = 0;
  // Drive 0 is Wine's only drive: let the scans look at it.
  HostDrives host{disks, DriveNumber(15), last_system_error};
};

TEST_F(Win32DiskTest, OpensAndQueriesDriveZero) {
  DiskOpenResult opened = disks.OpenPhysicalDrive(DriveNumber(0), DiskAccess::Read);
  ASSERT_TRUE(opened.ok()) << "error " << opened.error;
  std::unique_ptr<DiskDevice> drive = std::move(opened.device);
  const std::string model = GetDriveModel(*drive);
  EXPECT_FALSE(model.empty());  // at least the blank between vendor and product
  EXPECT_FALSE(IsUsbDrive(*drive));
  const std::int64_t length = GetDiskLength(*drive, last_system_error);
  if (length < 0) {
    EXPECT_NE(last_system_error, 0u);
    EXPECT_FALSE(win32::Win32ErrorTexts().Text(last_system_error).empty());
  }
  EXPECT_EQ(GetDriveDisplayName(std::move(drive), host).DisplayName().has_value(), length > 0);
}

TEST_F(Win32DiskTest, MissingDrivesAndNoDriveFailCleanly) {
  const DiskOpenResult missing = disks.OpenPhysicalDrive(DriveNumber(15), DiskAccess::Read);
  EXPECT_EQ(missing.device, nullptr);
  EXPECT_NE(missing.error, 0u);
  const DiskOpenResult none = disks.OpenPhysicalDrive(NoDrive, DiskAccess::None);
  EXPECT_EQ(none.device, nullptr);
  EXPECT_EQ(none.error, static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  const DiskOpenResult digit = disks.OpenVolume('1', DiskAccess::None);
  EXPECT_EQ(digit.device, nullptr);
  EXPECT_EQ(digit.error, static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(disks.RootDriveType('?'), DriveType::NoRootDir);
}

TEST_F(Win32DiskTest, SystemVolumeIsOnDeviceZero) {
  EXPECT_EQ(disks.RootDriveType('C'), DriveType::Fixed);
  DiskOpenResult opened = disks.OpenVolume('C', DiskAccess::None);
  ASSERT_TRUE(opened.ok()) << "error " << opened.error;
  std::unique_ptr<DiskDevice> volume = std::move(opened.device);
  EXPECT_EQ(GetDeviceNumber(*volume), 0u);
  volume.reset();

  wchar_t value[16] = {};
  ::GetEnvironmentVariableW(L"SystemDrive", value, 16);
  EXPECT_EQ(DetermineSystemDriveNumber(disks, value), DriveNumber(0));
  EXPECT_EQ(DetermineSystemDriveNumber(disks, L"c:"), DriveNumber(0));
}

TEST_F(Win32DiskTest, ErrorModeIsSwitchedAndRestored) {
  const UINT before = ::GetErrorMode();
  {
    const CriticalErrorsOff off(disks);
    EXPECT_EQ(::GetErrorMode() & SEM_FAILCRITICALERRORS, static_cast<UINT>(SEM_FAILCRITICALERRORS));
  }
  EXPECT_EQ(::GetErrorMode(), before);
}

TEST_F(Win32DiskTest, ScansFindNothingUnreadable) {
  EXPECT_EQ(FindDriveByName(host, " , 1.00 GB", false), NoDrive);

  EntryList entries(1);
  entries[0].FirstDriveName = " , 1.00 GB";
  entries[0].FirstDrivePresent = true;
  DriveNameIndex index;
  index.Build(entries, false);
  Settings settings;
  settings.ListOnlyUSBDrives = false;
  MarkPresentDrives(host, entries, index, settings);
  EXPECT_FALSE(entries[0].FirstDrivePresent);

  Language language;
  win32::Win32MessageBoxes boxes;  // nothing may be shown: no drop is pending
  win32::Win32ErrorTexts error_texts;
  DriveListContext context{host, settings, language, boxes, error_texts, kNoWindow, {}};
  EditorDriveLists lists;
  int dropped = -1;
  FillDriveLists(lists, DriveListChoice::Both, nullptr, dropped, context);
  EXPECT_GT(disks.opened(), 0);
  ASSERT_FALSE(lists.drive_letters.empty());
  EXPECT_EQ(lists.first.none_text, L"None");
  EXPECT_EQ(lists.first.selected, 0);
}

// A close that sets its own error code (as a failing CloseHandle does).
void CloseOverwritingTheError(HANDLE) { ::SetLastError(ERROR_INVALID_HANDLE); }

TEST(UniqueHandleTest, ClosingKeepsTheThreadsLastError) {
  win32::UniqueHandle<HANDLE, CloseOverwritingTheError, -1> handle(reinterpret_cast<HANDLE>(1));
  ::SetLastError(ERROR_NOT_SUPPORTED);
  handle.reset();
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace kelvane
