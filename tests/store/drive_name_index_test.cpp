/*
 * Checks DriveNameIndex, which files the first and, when asked, second drive names of an EntryList
 * in buckets numbered by the low byte of their 32-bit FNV-1a hash, keeping for each name the drive
 * kind and the entry's index. Find looks in the name's bucket and then compares bytes and kind
 * against the entries, so collisions and near misses are rejected. RemoveEntry, SwapEntries,
 * SetEntry and RemoveSecondDrivePairs must each leave the index equal to a fresh Build of the
 * changed list, which SameContents checks.
 */
#include "store/drive_name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelvane {
namespace {

// The full 32-bit FNV-1a, to check the byte-wide shortcut against.
std::uint32_t Fnv1a(const std::string& bytes) {
  std::uint32_t h = 2166136261u;
  // XOR each byte in, then multiply by the prime, with unsigned wraparound keeping 32 bits.
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

VMentry Entry(std::string first, std::string second = {}) {
  VMentry e;
  e.FirstDriveName = std::move(first);
  e.SecondDriveName = std::move(second);
  return e;
}

TEST(DriveNameIndexTest, BucketIsTheLowByteOfFnv1a) {
  // An empty name leaves the start value untouched, so its bucket is that value's low byte.
  EXPECT_EQ(DriveNameIndex::BucketOf(""), 0xC5);
  EXPECT_EQ(DriveNameIndex::BucketOf("a"), 0x2C);  // FNV-1a("a") = 0xE40C292C
  for (const std::string& name : {std::string("SanDisk Cruzer Blade, 7.5 GB"),
                                  std::string("Gr\xf6\xdf" "e, 1.9 GB"),
                                 std::string("\x00\xff\x80", 3)}) {
    EXPECT_EQ(DriveNameIndex::BucketOf(name), Fnv1a(name) & 0xFF) << name;
  }
}

TEST(DriveNameIndexTest, BuildHoldsOnePairPerNonEmptyName) {
  const EntryList entries = {Entry("A", "B"), Entry(""), Entry("A", "A")};
  DriveNameIndex index;
  // Without second drives only first names are indexed; entry 1's empty name gets no pair, and the
  // pairs for "A" follow entry order.
  index.Build(entries, false);
  EXPECT_EQ(index.Bucket(DriveNameIndex::BucketOf("A")),
            (std::vector<DriveNamePair>{{DriveKind::First, 0}, {DriveKind::First, 2}}));
  EXPECT_TRUE(index.Bucket(DriveNameIndex::BucketOf("B")).empty());

  // With second drives entry 2's equal names give two pairs in one bucket, one per kind.
  index.Build(entries, true);
  EXPECT_EQ(index.Bucket(DriveNameIndex::BucketOf("A")),
            (std::vector<DriveNamePair>{{DriveKind::First, 0},
                                        {DriveKind::First, 2},
                                        {DriveKind::Second, 2}}));
  EXPECT_EQ(index.Bucket(DriveNameIndex::BucketOf("B")),
            (std::vector<DriveNamePair>{{DriveKind::Second, 0}}));
}

TEST(DriveNameIndexTest, FindAcceptsOnlyTheSameBytesOfTheWantedKind) {
  // A two-byte name that shares the bucket of "a" proves that the bytes are compared.
  std::string twin;
  // Exactly one byte fits: the low byte of (h ^ c) * prime depends only on the low byte of h ^ c,
  // and an odd prime permutes those 256 values.
  for (int c = 0; c < 256 && twin.empty(); ++c) {
    const std::string candidate = "b" + std::string(1, static_cast<char>(c));
    if (DriveNameIndex::BucketOf(candidate) == DriveNameIndex::BucketOf("a")) twin = candidate;
  }
  ASSERT_FALSE(twin.empty());
  const EntryList entries = {Entry("a"), Entry(twin), Entry("A"), Entry("x", "a"), Entry("a")};
  DriveNameIndex index;
  index.Build(entries, true);
  // Entry 2's "A" differs in case and entry 3 holds "a" only as second drive, so kind First gives
  // entries 0 and 4.
  EXPECT_EQ(index.Find(entries, "a", DriveKind::First), (std::vector<std::size_t>{0, 4}));
  EXPECT_EQ(index.Find(entries, "a", DriveKind::Second), (std::vector<std::size_t>{3}));
  EXPECT_EQ(index.Find(entries, twin, DriveKind::First), (std::vector<std::size_t>{1}));
  // A trailing blank is not trimmed away, so it makes a different name.
  EXPECT_TRUE(index.Find(entries, "a ", DriveKind::First).empty());
}

// Each maintenance step must leave the index as a rebuild from the changed list would.
TEST(DriveNameIndexTest, MaintenanceMatchesARebuild) {
  const EntryList start = {Entry("A", "S"), Entry("B"), Entry("A", "T"), Entry("C", "S"),
                           Entry("")};
  auto rebuilt = [](const EntryList& list, bool second) {
    DriveNameIndex index;
    index.Build(list, second);
    return index;
  };

  for (std::size_t d = 0; d < start.size(); ++d) {
    SCOPED_TRACE("delete " + std::to_string(d));
    EntryList list = start;
    DriveNameIndex index = rebuilt(list, true);
    list.erase(list.begin() + d);
    // RemoveEntry must shift every index above d down by one, as the erase does.
    index.RemoveEntry(d);
    EXPECT_TRUE(index.SameContents(rebuilt(list, true)));
  }
  for (bool second : {false, true}) {
    for (std::size_t a = 0; a + 1 < start.size(); ++a) {
      SCOPED_TRACE("swap " + std::to_string(a) + (second ? " with second drives" : ""));
      EntryList list = start;
      DriveNameIndex index = rebuilt(list, second);
      std::swap(list[a], list[a + 1]);
      // SwapEntries is given the list after the swap.
      index.SwapEntries(list, a, a + 1, second);
      EXPECT_TRUE(index.SameContents(rebuilt(list, second)));
    }
  }
  {
    SCOPED_TRACE("edit, then add");
    EntryList list = start;
    DriveNameIndex index = rebuilt(list, true);
    list[2] = Entry("Z", "");
    index.SetEntry(2, list[2], true);
    list.push_back(Entry("A", "Z"));
    // An index equal to the old size appends the entry.
    index.SetEntry(list.size() - 1, list.back(), true);
    EXPECT_TRUE(index.SameContents(rebuilt(list, true)));
  }
  {
    SCOPED_TRACE("second drives switched off");
    EntryList list = start;
    DriveNameIndex index = rebuilt(list, true);
    index.RemoveSecondDrivePairs();
    EXPECT_TRUE(index.SameContents(rebuilt(list, false)));
  }
}

}  // namespace
}  // namespace kelvane
