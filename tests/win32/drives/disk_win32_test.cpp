// The Win32 disk service against what Wine offers: a fake PHYSICALDRIVE0 whose length query is
// not supported, no drives 1..15, and a C: volume on device 0 whose extents name no disk. Wine
// has no volume without a letter, none mounted in a folder and none on several disks: those are
// tested over the fake disk room.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "drives/critical_errors_off.h"
#include "drives/drive_display_name.h"
#include "drives/drive_lists.h"
#include "drives/drive_presence.h"
#include "drives/drive_queries.h"
#include "drives/find_drive.h"
#include "drives/host_volumes.h"
#include "drives/system_disks.h"
#include "drives/volume_disks.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/registry_win32.h"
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
  DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override {
    return Count(disks_.OpenVolumePath(path, access));
  }
  VolumeNamesResult FindVolumes() override { return disks_.FindVolumes(); }
  VolumeNamesResult VolumePathNames(const std::wstring& name) override { return disks_.VolumePathNames(name); }
  VolumeNameResult VolumePathOf(const std::wstring& path) override { return disks_.VolumePathOf(path); }
  VolumeNameResult VolumeNameOf(const std::wstring& point) override { return disks_.VolumeNameOf(point); }
  DriveType VolumeRootType(const std::wstring& root) override { return disks_.VolumeRootType(root); }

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
    VolumeNamesResult HostVolumes() override { return device_->HostVolumes(); }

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
  HostDrives host{disks, SystemDisks::Of({15}), last_system_error};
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

// What Wine shows of the volume calls: C: among the volumes, found again from a path on it, and
// its extents read (naming no disk under Wine).
TEST_F(Win32DiskTest, TheVolumesAreListedAndFoundFromAPath) {
  const VolumeNamesResult volumes = disks.FindVolumes();
  ASSERT_TRUE(volumes.ok()) << volumes.error;
  const VolumeNameResult c_volume = disks.VolumeNameOf(L"C:\\");
  ASSERT_TRUE(c_volume.ok()) << c_volume.error;
  EXPECT_TRUE(c_volume.name.starts_with(L"\\\\?\\Volume{"));
  EXPECT_NE(std::find(volumes.names.begin(), volumes.names.end(), c_volume.name), volumes.names.end());
  const VolumeNamesResult mount_points = disks.VolumePathNames(c_volume.name);
  ASSERT_TRUE(mount_points.ok()) << mount_points.error;
  EXPECT_EQ(mount_points.names.front(), L"C:\\");
  EXPECT_EQ(disks.VolumePathOf(L"C:\\windows\\system32\\kernel32.dll").name, L"C:\\");
  EXPECT_EQ(disks.VolumeRootType(L"C:\\"), DriveType::Fixed);
  EXPECT_FALSE(disks.OpenVolumePath(L"\\\\?\\Volume{00000000-0000-0000-0000-0000000000ff}\\", DiskAccess::None).ok());

  // By its volume name and by its letter, the same volume on the same disks.
  const VolumeDisks by_name = DisksOf(disks, c_volume.name);
  ASSERT_TRUE(by_name.ok()) << by_name.error;
  EXPECT_EQ(DisksOf(disks, L"\\\\.\\C:").disks, by_name.disks);
  EXPECT_EQ(DisksOf(disks, L"C:\\windows\\win.ini").disks, by_name.disks);
  EXPECT_LE(by_name.disks.size(), 1u);
  DiskOpenResult opened = disks.OpenVolumePath(c_volume.name, DiskAccess::Read);
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_TRUE(opened.device->HostVolumes().names.empty()) << "C: is on no virtual disk";
  opened.device.reset();

  const HostVolumeList listed = ListHostVolumes(disks);
  ASSERT_TRUE(listed.ok()) << listed.error;
  ASSERT_FALSE(listed.volumes.empty());
  EXPECT_EQ(listed.volumes[0].label, L"C");
  EXPECT_EQ(listed.volumes[0].device_path, L"\\\\.\\C:");
  EXPECT_EQ(listed.volumes[0].volume_name, c_volume.name);
}

// With the system partition that Windows records at every boot (the test prefix records one),
// the system's disks are known.
TEST_F(Win32DiskTest, TheSystemDisksAreDetermined) {
  wchar_t value[16] = {};
  ::GetEnvironmentVariableW(L"SystemDrive", value, 16);
  win32::Win32MachineRegistry registry;
  const RegistryStrings partition = registry.Strings(kSetupKey, kSystemPartitionValue);
  ASSERT_TRUE(partition.ok()) << "the test prefix records no system partition: " << partition.error;
  EXPECT_TRUE(partition.strings.at(0).starts_with(L"\\Device\\"));
  const SystemDisks set = DetermineSystemDisks(disks, registry, value);
  EXPECT_TRUE(set.known()) << set.error();
  EXPECT_FALSE(DetermineSystemDisks(disks, registry, L"c:").known());
}

// The registry's strings as the determination reads them: one, several, none, or a refusal.
TEST(Win32MachineRegistryTest, ReadsStringsAndListsAndRefusesOtherTypes) {
  const std::wstring key = L"SOFTWARE\\KelvaneTest" + std::to_wstring(::GetCurrentProcessId());
  const wchar_t list[] = L"\\??\\C:\\pagefile.sys\0\\??\\D:\\pagefile.sys\0";
  const std::wstring long_text(600, L'x');  // longer than the first buffer
  const DWORD number = 7;
  ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"List", REG_MULTI_SZ, list, sizeof list), ERROR_SUCCESS);
  ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Text", REG_SZ, long_text.c_str(),
                              static_cast<DWORD>((long_text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Number", REG_DWORD, &number, sizeof number),
            ERROR_SUCCESS);
  win32::Win32MachineRegistry registry;
  EXPECT_EQ(registry.Strings(key, L"List").strings,
            (std::vector<std::wstring>{L"\\??\\C:\\pagefile.sys", L"\\??\\D:\\pagefile.sys"}));
  EXPECT_EQ(registry.Strings(key, L"Text").strings, std::vector<std::wstring>{long_text});
  EXPECT_NE(registry.Strings(key, L"Number").error, 0u);
  EXPECT_EQ(registry.Strings(key, L"Missing").error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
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
