/*
 * Exercises Win32FileSystem against a real folder under the temporary folder: writes and reads,
 * the sharing rules between readers and writers, renames, removals, listings and the raw Win32
 * error codes returned on failure. It then round-trips the entries file through the real file
 * system, using golden files from the source tree. The fixture makes the folder before each test
 * and removes it with everything in it afterwards. The Write helper goes through CreateForWriting,
 * SetSize and Write, so it also checks those calls.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/fake_error_texts.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/locale_win32.h"
#include "store/entries_file.h"

namespace kelvane::win32 {
namespace {

// Held as std::uint32_t so that comparisons with the error fields do not mix integer types.
constexpr std::uint32_t kSharingViolation = ERROR_SHARING_VIOLATION;

// The bytes of a C string without its terminating zero, so Bytes("hi") is {'h', 'i'}; used both to
// write files and to compare what is read back.
std::vector<std::uint8_t> Bytes(const char* text) {
  return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

// A fresh folder under the temporary folder, removed with its files afterwards.
class Win32FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    // The name carries only the process id, so every test in one run reuses it; TearDown's removal
    // is what keeps one test's files out of the next.
    root_ = std::wstring(temp) + L"kelvane-store-" + std::to_wstring(::GetCurrentProcessId());
    // The folder must not exist yet: MakeDirectory reports ERROR_ALREADY_EXISTS for an existing
    // folder, as the last test checks.
    ASSERT_TRUE(fs_.MakeDirectory(root_).ok());
  }
  void TearDown() override { RemoveTree(root_); }

  // Depth first, because RemoveDirectoryW removes only empty folders; failures are ignored, so
  // clean-up never fails a test.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        // FindFirstFileW also lists "." and ".."; recursing into them would revisit this folder or
        // climb above it.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(path);
        } else {
          ::DeleteFileW(path.c_str());
        }
      } while (::FindNextFileW(find, &data));
      ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
  }

  // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
  // failed write.
  void Write(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    FileOpenResult created = fs_.CreateForWriting(path);
    ASSERT_TRUE(created.ok()) << created.error;
    // Sizing first makes the file exactly bytes.size() long, which is what cuts an older, longer
    // file down.
    ASSERT_TRUE(created.file->SetSize(bytes.size()).ok());
    const FileWriteResult written = created.file->Write(0, bytes);
    ASSERT_TRUE(written.ok());
    ASSERT_EQ(written.written, bytes.size());
  }

  Win32FileSystem fs_;
  std::wstring root_;
};

TEST_F(Win32FileSystemTest, WritesReadsAndTellsFilesFromFolders) {
  const std::wstring file = root_ + L"\\a.vml";
  Write(file, Bytes("hello world"));
  EXPECT_TRUE(fs_.FileExists(file));
  EXPECT_FALSE(fs_.DirectoryExists(file));
  EXPECT_TRUE(fs_.DirectoryExists(root_));
  EXPECT_FALSE(fs_.FileExists(root_));

  FileOpenResult opened = fs_.OpenForReading(file);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened.file->Size().size, 11u);
  // Asking for 100 bytes from offset 6 of the 11-byte file yields only the 5 that remain, "world".
  EXPECT_EQ(opened.file->Read(6, 100).bytes, Bytes("world"));
  // Closing the reader here matters: an open reader denies writers, so the later Write would fail
  // with a sharing violation.
  opened.file.reset();

  // The second argument caps the count: 5 of the 11 bytes gives "hello".
  EXPECT_EQ(fs_.ReadFile(file, 5).bytes, Bytes("hello"));
  // A shorter text truncates: SetSize cuts what the old file had beyond it.
  Write(file, Bytes("hi"));
  EXPECT_EQ(fs_.ReadFile(file, 100).bytes, Bytes("hi"));
}

TEST_F(Win32FileSystemTest, ReadersDenyWritersAndWritersShareNothing) {
  const std::wstring file = root_ + L"\\shared.cfg";
  Write(file, Bytes("x"));
  {
    // Each block's handles close at its closing brace, so the writer block starts with no reader
    // open.
    FileOpenResult reader = fs_.OpenForReading(file);
    ASSERT_TRUE(reader.ok());
    EXPECT_TRUE(fs_.OpenForReading(file).ok());  // other readers are welcome
    EXPECT_EQ(fs_.CreateForWriting(file).error, kSharingViolation);
  }
  {
    FileOpenResult writer = fs_.CreateForWriting(file);
    ASSERT_TRUE(writer.ok());
    // A writer shares nothing, so even the one-shot ReadFile fails.
    EXPECT_EQ(fs_.OpenForReading(file).error, kSharingViolation);
    EXPECT_EQ(fs_.ReadFile(file, 10).error, kSharingViolation);
  }
}

TEST_F(Win32FileSystemTest, RenamesRemovesListsAndReportsErrorCodes) {
  const std::wstring file = root_ + L"\\x.vml";
  const std::wstring backup = file + L".bak";
  Write(file, Bytes("1"));
  Write(backup, Bytes("2"));
  // RenameFile does not overwrite an existing target, so the backup must be removed before the
  // rename can succeed.
  EXPECT_EQ(fs_.RenameFile(file, backup).error, static_cast<std::uint32_t>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(fs_.RemoveFile(backup).ok());
  EXPECT_TRUE(fs_.RenameFile(file, backup).ok());
  EXPECT_FALSE(fs_.FileExists(file));
  EXPECT_EQ(fs_.ReadFile(backup, 10).bytes, Bytes("1"));

  // An empty vector still succeeds: SetSize(0) and a Write of zero bytes, with written equal to 0.
  Write(root_ + L"\\a.lng", {});
  Write(root_ + L"\\b.lng", {});
  // A folder that matches the pattern is left out: ListFiles returns only the plain names of
  // files.
  ASSERT_TRUE(fs_.MakeDirectory(root_ + L"\\c.lng").ok());
  std::vector<std::wstring> names = fs_.ListFiles(root_ + L"\\*.lng");
  // Sorted because FindFirstFileW guarantees no order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a.lng", L"b.lng"}));

  EXPECT_EQ(fs_.OpenForReading(root_ + L"\\missing").error,
            static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  // A missing parent gives ERROR_PATH_NOT_FOUND: CreateForWriting makes no folders, unlike
  // SaveEntries below.
  EXPECT_EQ(fs_.CreateForWriting(root_ + L"\\no\\such.cfg").error,
            static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(fs_.MakeDirectory(root_).error, static_cast<std::uint32_t>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(fs_.RemoveFile(root_ + L"\\missing").error,
            static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

// The entries file through the real file system: the folder and its parents are created, the
// bytes are the golden ones and the backup holds the previous version.
TEST_F(Win32FileSystemTest, EntriesFileRoundTripsOnDisk) {
  std::ifstream golden(std::string(KELVANE_SOURCE_DIR) + "/tests/store/golden/entries_all_options.vml",
                       std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(golden),
                                        std::istreambuf_iterator<char>()};
  // A missing golden file reads as no bytes, which stops the test here.
  ASSERT_FALSE(bytes.empty());
  const std::wstring source = root_ + L"\\source.vml";
  Write(source, bytes);

  fakes::ScriptedUser user;
  Win32ErrorTexts error_texts;
  Win32Locale locale;
  Language language;
  const StoreServices services{fs_, user, error_texts, locale, language};
  EntryList entries;
  EntriesFile(services).LoadEntries(source, entries, kNoWindow);
  // LoadEntries returns nothing that is checked, so the count is what shows that the load worked.
  ASSERT_EQ(entries.size(), 3u);

  Settings settings;
  // Both options are switched on, as the byte-for-byte comparison with the golden file below
  // expects.
  settings.ShowSecondDriveOption = settings.ShowCPUVirtualizationOption = true;
  // Neither folder exists yet; SaveEntries has to make them.
  const std::wstring target = root_ + L"\\deep\\er\\kelvane.vml";
  EntriesFile file(services);
  EXPECT_EQ(file.SaveEntries(target, entries, settings, true, kNoWindow), SaveOutcome::Written);
  // The 1 << 20 cap (1 MiB) only has to exceed the file's size.
  EXPECT_EQ(fs_.ReadFile(target, 1 << 20).bytes, bytes);

  // Dropping an entry changes the content, so the second save must leave the first version in the
  // .bak file.
  entries.pop_back();
  EXPECT_EQ(file.SaveEntries(target, entries, settings, true, kNoWindow), SaveOutcome::Written);
  EXPECT_EQ(fs_.ReadFile(target + L".bak", 1 << 20).bytes, bytes);
  // No message box came up during the loads or the saves.
  EXPECT_TRUE(user.boxes().empty());
}

// Entries the Linux command added (tests/cli checks that it writes exactly this file) are read
// by this program's loader on Windows and written back byte for byte.
TEST_F(Win32FileSystemTest, EntriesAddedOnLinuxReadAndSaveTheSame) {
  std::ifstream golden(std::string(KELVANE_SOURCE_DIR) + "/tests/cli/golden/added-on-linux.vml",
                       std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(golden),
                                        std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  const std::wstring source = root_ + L"\\linux.vml";
  Write(source, bytes);

  fakes::ScriptedUser user;
  Win32ErrorTexts error_texts;
  Win32Locale locale;
  Language language;
  const StoreServices services{fs_, user, error_texts, locale, language};
  EntryList entries;
  EntriesFile(services).LoadEntries(source, entries, kNoWindow);
  ASSERT_EQ(entries.size(), 2u);
  // The non-ASCII letter shows that the name was decoded to the same wide text.
  EXPECT_EQ(entries[0].Name, L"B\u00FCro");
  EXPECT_EQ(entries[0].Type, VMType::Qemu);
  EXPECT_EQ(entries[0].FirstDriveName, "Acme Flash, 14.9 GB");
  EXPECT_EQ(entries[0].Memory, 256);
  EXPECT_EQ(entries[1].Audio, AudioDevice::SoundBlaster16);
  EXPECT_EQ(entries[1].Firmware, FirmwareType::Uefi);

  const std::wstring target = root_ + L"\\kelvane.vml";
  // Saved with default settings, the file still comes out identical to the one written on Linux.
  EXPECT_EQ(EntriesFile(services).SaveEntries(target, entries, Settings{}, true, kNoWindow),
            SaveOutcome::Written);
  EXPECT_EQ(fs_.ReadFile(target, 1 << 20).bytes, bytes);
  EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
}  // namespace kelvane::win32
