#pragma once
#include <optional>
#include <string_view>

#include "platform/collation.h"

namespace kelvane::fakes {

// Orders texts by their code units with ASCII and Latin-1 letters folded to upper case; can be
// told to fail from a given comparison on.
class FakeCollation : public Collation {
 public:
  // Comparisons after the first `count` fail.
  void FailAfter(int count) { fail_after_ = count; }
  int comparisons() const { return comparisons_; }

  std::optional<int> CompareIgnoringCase(std::wstring_view a, std::wstring_view b) const override;

 private:
  std::optional<int> fail_after_;
  mutable int comparisons_ = 0;
};

}  // namespace kelvane::fakes
