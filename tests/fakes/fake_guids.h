#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/guid.h"

namespace kelvane::fakes {

// GUIDs a test can predict: the queued ones first, then a counting sequence
// {A1B2C3D4-000n-4000-8000-00000000000n} (the count also in the second group, so that
// identifiers taken from parts of a GUID differ too). Queue nullopt to make one creation fail.
class FakeGuids : public GuidGenerator {
 public:
  void Queue(std::optional<Guid> guid) { queued_.push_back(guid); }
  // Every later creation fails.
  void FailAll() { fail_all_ = true; }
  int created() const { return created_; }

  std::optional<Guid> NewGuid() override {
    if (fail_all_) return std::nullopt;
    if (!queued_.empty()) {
      const std::optional<Guid> next = queued_.front();
      queued_.pop_front();
      return next;
    }
    ++created_;
    const auto n = static_cast<std::uint32_t>(created_);
    Guid g{0xA1B2C3D4u, static_cast<std::uint16_t>(n), 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0}};
    g.data4[4] = static_cast<std::uint8_t>(n >> 24);
    g.data4[5] = static_cast<std::uint8_t>(n >> 16);
    g.data4[6] = static_cast<std::uint8_t>(n >> 8);
    g.data4[7] = static_cast<std::uint8_t>(n);
    return g;
  }

 private:
  std::deque<std::optional<Guid>> queued_;
  bool fail_all_ = false;
  int created_ = 0;
};

}  // namespace kelvane::fakes
