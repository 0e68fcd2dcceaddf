/*
 * Keeps 256 buckets of (drive kind, entry index) pairs mirroring an entry list, so a lookup by
 * drive name scans one bucket. Build fills the buckets from scratch, while RemoveEntry,
 * SwapEntries, SetEntry and RemoveSecondDrivePairs patch them after the matching list change. Find
 * rereads each candidate's name from the list, so a bucket shared by different names never yields
 * a wrong entry. SameContents compares two indexes without regard to the order inside buckets.
 */
#include "store/drive_name_index.h"

#include <algorithm>

namespace kelvane {

std::uint8_t DriveNameIndex::BucketOf(std::string_view name) {
  // Low byte of 32-bit FNV-1a (basis 2166136261, prime 16777619): only the low bytes of the
  // basis (197) and of the prime (147) reach it.
  std::uint8_t h = 197;
  // Each byte is XORed in, then multiplied, modulo 256: for the name "A" (65), 197 ^ 65 = 132 and
  // 132 * 147 = 19404, whose low byte is 204.
  for (char c : name) h = static_cast<std::uint8_t>((h ^ static_cast<std::uint8_t>(c)) * 147u);
  return h;
}

void DriveNameIndex::Clear() {
  for (auto& bucket : buckets_) bucket.clear();
}

void DriveNameIndex::AddPairs(std::size_t index, const VMentry& entry, bool second_drives) {
  const auto i = static_cast<std::uint32_t>(index);
  // Empty names get no pair, so Find never returns an entry for an empty name.
  if (!entry.FirstDriveName.empty()) {
    buckets_[BucketOf(entry.FirstDriveName)].push_back({DriveKind::First, i});
  }
  if (second_drives && !entry.SecondDriveName.empty()) {
    buckets_[BucketOf(entry.SecondDriveName)].push_back({DriveKind::Second, i});
  }
}

void DriveNameIndex::Build(const EntryList& entries, bool second_drives) {
  Clear();
  // Room for an even spread and some more, so that the buckets rarely grow while filling.
  const std::size_t expected = entries.size() * (second_drives ? 2 : 1) / kBuckets;
  for (auto& bucket : buckets_) bucket.reserve(expected + expected / 2 + 1);
  for (std::size_t i = 0; i < entries.size(); ++i) AddPairs(i, entries[i], second_drives);
}

std::vector<std::size_t> DriveNameIndex::Find(const EntryList& entries, std::string_view name,
                                              DriveKind kind) const {
  std::vector<std::size_t> found;
  for (const DriveNamePair& pair : buckets_[BucketOf(name)]) {
    // Pairs whose index lies past the end of the given list are skipped rather than read.
    if (pair.kind != kind || pair.entry >= entries.size()) continue;
    const VMentry& entry = entries[pair.entry];
    const std::string& stored =
        kind == DriveKind::First ? entry.FirstDriveName : entry.SecondDriveName;
    if (stored == name) found.push_back(pair.entry);
  }
  return found;
}

void DriveNameIndex::RemoveEntry(std::size_t index) {
  for (auto& bucket : buckets_) {
    // Erasing before renumbering keeps the deleted entry's pairs apart from those of the entry
    // that shifts down into its index.
    std::erase_if(bucket, [&](const DriveNamePair& p) { return p.entry == index; });
    for (DriveNamePair& p : bucket) {
      if (p.entry > index) --p.entry;
    }
  }
}

void DriveNameIndex::SwapEntries(const EntryList& entries, std::size_t a, std::size_t b,
                                 bool second_drives) {
  // Equal or out-of-range indices leave the index untouched.
  if (a == b || a >= entries.size() || b >= entries.size()) return;
  // Only the buckets of the two entries' names can hold their pairs.
  std::vector<std::uint8_t> touched;
  // Collects each distinct bucket once: walking a bucket twice would swap its pairs back.
  auto note = [&](const std::string& name) {
    if (name.empty()) return;
    const std::uint8_t bucket = BucketOf(name);
    if (std::find(touched.begin(), touched.end(), bucket) == touched.end()) {
      touched.push_back(bucket);
    }
  };
  for (std::size_t i : {a, b}) {
    note(entries[i].FirstDriveName);
    if (second_drives) note(entries[i].SecondDriveName);
  }
  for (std::uint8_t bucket : touched) {
    for (DriveNamePair& p : buckets_[bucket]) {
      if (p.kind == DriveKind::Second && !second_drives) continue;
      if (p.entry == a) {
        p.entry = static_cast<std::uint32_t>(b);
      } else if (p.entry == b) {
        p.entry = static_cast<std::uint32_t>(a);
      }
    }
  }
}

void DriveNameIndex::SetEntry(std::size_t index, const VMentry& entry, bool second_drives) {
  for (auto& bucket : buckets_) {
    // Every bucket is searched, since the entry's old names, and so their buckets, are not known
    // here.
    std::erase_if(bucket, [&](const DriveNamePair& p) { return p.entry == index; });
  }
  AddPairs(index, entry, second_drives);
}

void DriveNameIndex::RemoveSecondDrivePairs() {
  for (auto& bucket : buckets_) {
    std::erase_if(bucket, [](const DriveNamePair& p) { return p.kind == DriveKind::Second; });
  }
}

bool DriveNameIndex::SameContents(const DriveNameIndex& other) const {
  // Sorts a copy, so the buckets keep their own order.
  auto sorted = [](std::vector<DriveNamePair> pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const DriveNamePair& x, const DriveNamePair& y) {
      return x.entry != y.entry ? x.entry < y.entry : x.kind < y.kind;
    });
    return pairs;
  };
  for (std::size_t i = 0; i < kBuckets; ++i) {
    if (sorted(buckets_[i]) != sorted(other.buckets_[i])) return false;
  }
  return true;
}

}  // namespace kelvane
