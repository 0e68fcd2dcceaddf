/*
 * Checks GUID generation and the VirtualBox settings-file edit against the real Windows file
 * system. The Win32SettingsEdit fixture copies a settings fixture into a temporary folder named
 * per process. Apply then attaches fake drive 1 to that VM with the direct update method. Remove
 * undoes it with the lists that Apply recorded before changing anything. Place must run before
 * Apply, and Remove needs the result of that Apply.
 */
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

// Reads the named fixture as raw bytes; a missing file yields an empty vector, which Place
// rejects.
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
  // 38 characters: 32 hex digits, 4 hyphens and the 2 braces of the registry form.
  EXPECT_EQ(FormatGuidRegistryForm(*a).size(), 38u);
}

// A VM folder under the temporary folder whose settings file holds a fixture; the settings file
// is edited through the real file system, with the real clock, GUIDs and error texts.
class Win32SettingsEdit : public ::testing::Test {
 protected:
  // Apply asks for DriveNumber(1), so the fake disk room must hold a drive with that number.
  Win32SettingsEdit() { disks.AddDrive(1, {}); }

  void Place(const std::wstring& name, const std::string& fixture, const wchar_t* vm_id) {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    // The process ID keeps concurrent test processes apart; the trailing backslash lets file names
    // be appended directly.
    folder = std::wstring(temp) + L"kelvane-vbox-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    path = folder + name;
    // MakeDirectory gets the folder without its trailing backslash.
    ASSERT_TRUE(files.MakeDirectory(folder.substr(0, folder.size() - 1)).ok());
    original = Fixture(fixture);
    ASSERT_FALSE(original.empty());
    FileOpenResult created = files.CreateForWriting(path);
    ASSERT_TRUE(created.ok());
    ASSERT_TRUE(created.file->Write(0, original).ok());
    entry.PathToVM = path;
    entry.VMID = vm_id;
  }
  void TearDown() override {
    // Place may have failed before it set the folder, which leaves nothing to clean up.
    if (folder.empty()) return;
    for (const std::wstring& name : files.ListFiles(folder + L"*")) {
      // Clears the read-only attribute first so that RemoveFile can delete the read-only -prev
      // backup.
      files.SetAttributes(folder + name, FILE_ATTRIBUTE_NORMAL);
      files.RemoveFile(folder + name);
    }
    ::RemoveDirectoryW(folder.c_str());
  }

  ApplyResult Apply() {
    return ApplyDrivesToVm(services, runner, {entry, VmNamedBy(entry), DriveNumber(1), NoDrive, VmUpdateMethod::Direct, false, false});
  }
  RemoveResult Remove(const ApplyResult& applied) {
    // Passes applied.lists_before so that the removal restores the state Apply saw before its
    // edit.
    return RemoveDrivesFromVm(services, runner, entry, VmNamedBy(entry), VmUpdateMethod::Direct, true, applied.lists_before);
  }
  // Reads at most 1 << 20 = 1,048,576 bytes, which is plenty for these fixtures.
  std::vector<std::uint8_t> Bytes(const std::wstring& file) { return files.ReadFile(file, 1 << 20).bytes; }
  bool ReadOnly(const std::wstring& file) {
    return (::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
  }

  Win32FileSystem files;
  fakes::FakeDiskRoom disks;
  Win32Clock clock;
  Win32GuidGenerator guids;
  IdGenerator ids{guids, clock};
  fakes::ScriptedUser user;
  Language language;
  Win32ErrorTexts error_texts;
  Win32Locale locale;
  const VBoxServices services{files, disks, clock, ids, user, language, error_texts, locale};
  // Reports success for every VBoxManage job without running anything.
  struct : VBoxManageJobs {
    bool RunHardwareVirtJob(const VBoxManageJob&, std::wstring&) override { return true; }
    bool RunJobList(std::span<const VBoxManageJob>, bool, std::wstring&) override { return true; }
  } runner;
  std::wstring folder;
  std::wstring path;
  std::vector<std::uint8_t> original;
  VMentry entry;
};

TEST_F(Win32SettingsEdit, ApplyAndRemoveOnRealFiles) {
  Place(L"Office XP.vbox", "sata-disk-1.14.vbox", L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92");
  // Two answers are queued because each of the two loop iterations asks once.
  user.Answer(MessageResult::Yes);  // the boot-order question, at each start
  user.Answer(MessageResult::Yes);
  for (int start = 0; start < 2; ++start) {  // the second start finds a read-only backup
    const ApplyResult applied = Apply();
    EXPECT_EQ(applied.outcome, ApplyOutcome::Launch);
    EXPECT_FALSE(applied.failed) << std::string(applied.reason.begin(), applied.reason.end());
    EXPECT_TRUE(files.FileExists(folder + L"KELVDrive000.vmdk"));
    // The backup holds the untouched fixture bytes, even on the second start, when a read-only
    // backup already exists.
    EXPECT_EQ(Bytes(path + L"-prev"), original);
    EXPECT_TRUE(ReadOnly(path + L"-prev"));
    EXPECT_TRUE(Remove(applied).ok);
    EXPECT_EQ(Bytes(path), original);
    EXPECT_FALSE(files.FileExists(folder + L"KELVDrive000.vmdk"));
  }
  // No temporary files are left behind by the writes.
  EXPECT_TRUE(files.ListFiles(folder + L"*.tmp").empty());
}

// Windows does not replace a read-only file (Wine does: the fake file system shows the refusal);
// a settings file made read-only by hand still gets its drives, and the backup keeps the attribute.
TEST_F(Win32SettingsEdit, AReadOnlySettingsFileGetsItsDrives) {
  Place(L"Rescue.vbox", "ide-dvd-1.12.vbox", L"5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01");
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(ReadOnly(path));

  const ApplyResult applied = Apply();
  EXPECT_FALSE(applied.failed) << std::string(applied.reason.begin(), applied.reason.end());
  EXPECT_TRUE(applied.changed);
  // No message box was shown, so the read-only attribute did not lead to any question.
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_NE(Bytes(path), original);
  // The rewritten settings file no longer carries the read-only attribute.
  EXPECT_FALSE(ReadOnly(path));
  EXPECT_EQ(Bytes(path + L"-prev"), original);
  EXPECT_TRUE(ReadOnly(path + L"-prev"));

  // Made read-only again while the VM ran: the removal goes through as well.
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(Remove(applied).ok);
  EXPECT_EQ(Bytes(path), original);
  EXPECT_TRUE(files.ListFiles(folder + L"*.tmp").empty());
}

}  // namespace
}  // namespace kelvane::win32
