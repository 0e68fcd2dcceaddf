#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/vm_entry.h"

namespace kelvane {

// Which drive name of an entry a pair stands for.
enum class DriveKind : std::uint16_t { First = 1, Second = 2 };

struct DriveNamePair {
  DriveKind kind = DriveKind::First;
  // Index into the entries list. (32 bits: a list read from a full-size entries file can hold
  // more than 65536 entries.)
  std::uint32_t entry = 0;
  friend bool operator==(const DriveNamePair&, const DriveNamePair&) = default;
};

// Finds the entries that name a drive display name by looking at one of 256 buckets instead of
// every entry. The bucket of a name is the low byte of the 32-bit FNV-1a hash of its bytes.
// Every entry i with a non-empty FirstDriveName has a pair (First, i) in that name's bucket; while
// ShowSecondDriveOption is on, every non-empty SecondDriveName has a pair (Second, i) likewise.
// The order of pairs inside a bucket carries no meaning.
class DriveNameIndex {
 public:
  static constexpr std::size_t kBuckets = 256;

  static std::uint8_t BucketOf(std::string_view name);

  // BuildDriveNameIndex: all buckets emptied, then the entries in list order, each adding its
  // First pair and then (when `second_drives` is on) its Second pair.
  void Build(const EntryList& entries, bool second_drives);
  void Clear();

  const std::vector<DriveNamePair>& Bucket(std::uint8_t bucket) const { return buckets_[bucket]; }

  // The entries whose drive name of `kind` is exactly `name` (same length, same bytes), in the
  // order of the bucket.
  std::vector<std::size_t> Find(const EntryList& entries, std::string_view name,
                                DriveKind kind) const;

  // Entry `index` was deleted from the list: its pairs go and every greater index drops by one.
  void RemoveEntry(std::size_t index);
  // Entries `a` and `b` swap places in the list (move up or down): their pairs swap their entry
  // indices; Second pairs only when `second_drives` is on. `entries` may be taken before or
  // after the swap.
  void SwapEntries(const EntryList& entries, std::size_t a, std::size_t b, bool second_drives);
  // Entry `index` was added or edited: its old pairs (if any) are replaced by pairs for `entry`.
  void SetEntry(std::size_t index, const VMentry& entry, bool second_drives);
  // ShowSecondDriveOption was turned off: every Second pair goes.
  void RemoveSecondDrivePairs();

  // Same pairs in every bucket, whatever their order inside the bucket.
  bool SameContents(const DriveNameIndex& other) const;

 private:
  void AddPairs(std::size_t index, const VMentry& entry, bool second_drives);

  std::array<std::vector<DriveNamePair>, kBuckets> buckets_;
};

// Rebuilds `index` from the list; Second pairs only while ShowSecondDriveOption is on.
inline void BuildDriveNameIndex(DriveNameIndex& index, const EntryList& entries,
                                bool show_second_drive_option) {
  index.Build(entries, show_second_drive_option);
}

}  // namespace kelvane
