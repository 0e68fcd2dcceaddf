#pragma once
#include <optional>
#include <string_view>

namespace kelvane {

// The order of texts by the user's locale, ignoring case.
class Collation {
 public:
  virtual ~Collation() = default;
  // CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE): negative, 0 or positive as `a` sorts
  // before, with or after `b`; nothing when the call fails.
  virtual std::optional<int> CompareIgnoringCase(std::wstring_view a, std::wstring_view b) const = 0;
};

}  // namespace kelvane
