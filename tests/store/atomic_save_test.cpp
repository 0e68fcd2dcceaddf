/*
 * Checks SaveFileAtomically against a FakeFileSystem. Each test seeds the fake with a target and
 * sometimes a backup, may inject a failing call or a write limit, and runs one save. It then
 * checks the contents of both files, that the folder holds no leftover temporary file, that no
 * handle stays open and, in one test, the order of the recorded calls. The parameterised suite
 * maps each failing FsCall to the SaveStep and error the result must report.
 */
#include "store/atomic_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/fake_file_system.h"

namespace kelvane {
namespace {

using fakes::FakeFileSystem;
using fakes::FsCall;
namespace errors = fakes::file_errors;

const std::wstring kFolder = L"C:\\Data";
const std::wstring kPath = L"C:\\Data\\list.vml";
const std::wstring kBackup = L"C:\\Data\\list.vml.bak";
const std::vector<std::uint8_t> kOld{'o', 'l', 'd'};
const std::vector<std::uint8_t> kOlder{'o', 'l', 'd', 'e', 'r'};
const std::vector<std::uint8_t> kNew{'n', 'e', 'w', '!'};

// Tests that call the three-argument overload pass no backup path, so only runs using these
// options may touch kBackup.
AtomicSaveOptions WithBackup() { return AtomicSaveOptions{.backup_path = kBackup}; }

// Only the file, its backup and nothing else: no temporary file is ever left behind.
std::vector<std::wstring> FolderListing(const FakeFileSystem& fs) {
  // The wildcard lists every entry in kFolder, so a count of 2 means the target plus its backup
  // and 1 means the target alone.
  return fs.ListFiles(kFolder + L"\\*");
}

TEST(AtomicSaveTest, NewFileTakesTheNameAndTheBackupTakesThePreviousVersion) {
  FakeFileSystem fs;
  fs.AddFile(kPath, kOld);
  fs.AddFile(kBackup, kOlder);
  const AtomicSaveResult r = SaveFileAtomically(fs, kPath, kNew, WithBackup());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(fs.Contents(kPath), kNew);
  EXPECT_EQ(fs.Contents(kBackup), kOld);
  EXPECT_EQ(FolderListing(fs).size(), 2u);
  EXPECT_EQ(fs.open_handles(), 0);
  // Flushed before it replaces anything.
  const auto& calls = fs.calls();
  // Finds the first recorded Flush and the first MoveReplacing; comparing the iterators proves the
  // flush came earlier.
  const auto flush = std::find_if(calls.begin(), calls.end(),
                                  [](const std::wstring& c) { return c.starts_with(L"Flush "); });
  const auto replace = std::find_if(calls.begin(), calls.end(), [](const std::wstring& c) {
    return c.starts_with(L"MoveReplacing ");
  });
  ASSERT_NE(flush, calls.end());
  EXPECT_LT(flush, replace);
}

// The folder exists but the target does not, so there is no previous version to copy and the older
// backup must survive.
TEST(AtomicSaveTest, WithoutACurrentFileTheOldBackupStays) {
  FakeFileSystem fs;
  fs.AddDirectory(kFolder);
  fs.AddFile(kBackup, kOlder);
  ASSERT_TRUE(SaveFileAtomically(fs, kPath, kNew, WithBackup()).ok());
  EXPECT_EQ(fs.Contents(kPath), kNew);
  EXPECT_EQ(fs.Contents(kBackup), kOlder);
}

// A zero-byte current file is not copied over the backup, which stays at kOlder.
TEST(AtomicSaveTest, AnEmptyCurrentFileNeverReplacesTheBackup) {
  FakeFileSystem fs;
  fs.AddFile(kPath, {});
  fs.AddFile(kBackup, kOlder);
  ASSERT_TRUE(SaveFileAtomically(fs, kPath, kNew, WithBackup()).ok());
  EXPECT_EQ(fs.Contents(kPath), kNew);
  EXPECT_EQ(fs.Contents(kBackup), kOlder);
  EXPECT_EQ(FolderListing(fs).size(), 2u);
  EXPECT_EQ(fs.open_handles(), 0);
}

// A temporary-looking name already on disk must neither block the save nor be removed or
// overwritten, so its single byte is checked afterwards.
TEST(AtomicSaveTest, AStaleTemporaryFileOfAKilledRunIsSteppedOver) {
  FakeFileSystem fs;
  fs.AddFile(kPath, kOld);
  fs.AddFile(kPath + L".new-1.tmp", {'x'});
  ASSERT_TRUE(SaveFileAtomically(fs, kPath, kNew).ok());
  EXPECT_EQ(fs.Contents(kPath), kNew);
  EXPECT_EQ(fs.Contents(kPath + L".new-1.tmp"), (std::vector<std::uint8_t>{'x'}));
}

// name becomes the test-name suffix; call and error say which fake call fails and with what code,
// and step is the stage the result must blame.
struct FailureCase {
  const char* name;
  FsCall call;
  std::uint32_t error;
  SaveStep step;
};

class AtomicSaveFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Whatever step fails, the save must report that step and the injected error unchanged, leave both
// versions as they were, and remove its temporary file and handles.
TEST_P(AtomicSaveFailureTest, LeavesTheFileAndItsBackupAsTheyWere) {
  const FailureCase& c = GetParam();
  FakeFileSystem fs;
  fs.AddFile(kPath, kOld);
  fs.AddFile(kBackup, kOlder);
  fs.Fail(c.call, c.error);
  const AtomicSaveResult r = SaveFileAtomically(fs, kPath, kNew, WithBackup());
  EXPECT_EQ(r.failed_step, c.step);
  EXPECT_EQ(r.error, c.error);
  EXPECT_EQ(fs.Contents(kPath), kOld);
  EXPECT_EQ(fs.Contents(kBackup), kOlder);
  fs.ClearFailures();
  EXPECT_EQ(FolderListing(fs).size(), 2u) << "a temporary file was left behind";
  EXPECT_EQ(fs.open_handles(), 0);
}

// A failing Flush is reported as SaveStep::Write, the same step as a failing Write.
INSTANTIATE_TEST_SUITE_P(
    EachStep, AtomicSaveFailureTest,
    ::testing::Values(
        FailureCase{"Create", FsCall::CreateForWriting, errors::kAccessDenied, SaveStep::CreateTemporary},
        FailureCase{"Write", FsCall::Write, 112, SaveStep::Write},
        FailureCase{"Flush", FsCall::Flush, 112, SaveStep::Write},
        FailureCase{"Copy", FsCall::CopyToNew, 112, SaveStep::CopyBackup},
        FailureCase{"Replace", FsCall::MoveReplacing, errors::kSharingViolation, SaveStep::Replace}),
    [](const auto& info) { return std::string(info.param.name); });

// With writes limited by LimitWrites(2), kNew's four bytes are not all written; the save must
// report Write with code 112 and remove its temporary, leaving one file.
TEST(AtomicSaveTest, AShortWriteIsADiskFull) {
  FakeFileSystem fs;
  fs.AddFile(kPath, kOld);
  fs.LimitWrites(2);
  const AtomicSaveResult r = SaveFileAtomically(fs, kPath, kNew);
  EXPECT_EQ(r.failed_step, SaveStep::Write);
  EXPECT_EQ(r.error, 112u);
  EXPECT_EQ(fs.Contents(kPath), kOld);
  EXPECT_EQ(FolderListing(fs).size(), 1u);
}

// A read-only backup cannot take the old version, yet the save still succeeds, sets
// backup_kept_old, and the backup keeps kOlder.
TEST(AtomicSaveTest, ABackupThatCannotBeReplacedKeepsItsOldVersion) {
  FakeFileSystem fs;
  fs.AddFile(kPath, kOld);
  fs.AddFile(kBackup, kOlder);
  fs.SetAttributes(kBackup, kFileAttributeReadOnly);
  const AtomicSaveResult r = SaveFileAtomically(fs, kPath, kNew, WithBackup());
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.backup_kept_old);
  EXPECT_EQ(fs.Contents(kPath), kNew);
  EXPECT_EQ(fs.Contents(kBackup), kOlder);
  EXPECT_EQ(FolderListing(fs).size(), 2u);
}

}  // namespace
}  // namespace kelvane
