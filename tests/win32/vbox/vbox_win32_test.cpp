#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/fake_disk_room.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/guid_win32.h"
#include "platform/win32/locale_win32.h"
#include "vbox/id_generator.h"
#include "vbox/vm_settings_edit.h"

namespace kelvane::win32 {
namespace {

std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/tests/vbox/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Win32Guids, NewAndDifferent) {
  Win32GuidGenerator guids;
  const std::optional<Guid> a = guids.NewGuid();
  const std::optional<Guid> b = guids.NewGuid();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->data3 >> 12, 4);  // a random GUID
  EXPECT_EQ(FormatGuidRegistryForm(*a).size(), 38u);
}

// A VM folder under the temporary folder: its settings file is edited through the real file
// system, with the previous version kept read-only beside it.
TEST(Win32SettingsEdit, ApplyAndRemoveOnRealFiles) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"kelvane-vbox-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  const std::wstring path = folder + L"Office XP.vbox";
  Win32FileSystem files;
  ASSERT_TRUE(files.MakeDirectory(folder.substr(0, folder.size() - 1)).ok());
  const std::vector<std::uint8_t> original = Fixture("sata-disk-1.14.vbox");
  ASSERT_FALSE(original.empty());
  {
    FileOpenResult created = files.CreateForWriting(path);
    ASSERT_TRUE(created.ok());
    ASSERT_TRUE(created.file->Write(0, original).ok());
  }

  fakes::FakeDiskRoom disks;
  disks.AddDrive(1, {});
  Win32Clock clock;
  Win32GuidGenerator guids;
  IdGenerator ids(guids, clock);
  fakes::ScriptedUser user;
  user.Answer(MessageResult::Yes);  // the boot-order question, at each start
  user.Answer(MessageResult::Yes);
  Language language;
  Win32ErrorTexts error_texts;
  Win32Locale locale;
  const VBoxServices services{files, disks, clock, ids, user, language, error_texts, locale};
  struct : VBoxManageJobs {
    bool RunHardwareVirtJob(const VBoxManageJob&, std::wstring&) override { return true; }
    bool RunJobList(std::span<const VBoxManageJob>, bool, std::wstring&) override { return true; }
  } runner;

  VMentry entry;
  entry.PathToVM = path;
  entry.VMID = L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92";
  for (int start = 0; start < 2; ++start) {  // the second start finds a read-only backup
    const ApplyResult applied =
        ApplyDrivesToVm(services, runner, {entry, VmNamedBy(entry), DriveNumber(1), NoDrive, VmUpdateMethod::Direct, false, false});
    EXPECT_EQ(applied.outcome, ApplyOutcome::Launch);
    EXPECT_FALSE(applied.failed) << std::string(applied.reason.begin(), applied.reason.end());
    EXPECT_TRUE(files.FileExists(folder + L"KELVDrive000.vmdk"));
    const FileReadResult prev = files.ReadFile(path + L"-prev", 1 << 20);
    ASSERT_TRUE(prev.ok());
    EXPECT_EQ(prev.bytes, original);
    EXPECT_NE(files.GetAttributes(path + L"-prev").attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(RemoveDrivesFromVm(services, runner, entry, VmNamedBy(entry), VmUpdateMethod::Direct, true).ok);
    EXPECT_EQ(files.ReadFile(path, 1 << 20).bytes, original);
    EXPECT_FALSE(files.FileExists(folder + L"KELVDrive000.vmdk"));
  }
  EXPECT_TRUE(files.ListFiles(folder + L"*.tmp").empty());

  files.SetAttributes(path + L"-prev", FILE_ATTRIBUTE_NORMAL);
  for (const std::wstring& name : files.ListFiles(folder + L"*")) files.RemoveFile(folder + name);
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace kelvane::win32
