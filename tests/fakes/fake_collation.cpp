/*
 * Compares two texts code unit by code unit after folding a–z and Latin-1 lower-case letters up by
 * 32, giving -1, 0 or 1 with a shorter prefix ordering first; counts every answered comparison and
 * can be made to fail.
 */
#include "fakes/fake_collation.h"

#include <algorithm>

namespace kelvane::fakes {
namespace {

wchar_t Fold(wchar_t c) {
  if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 32);
  return c;
}

}  // namespace

std::optional<int> FakeCollation::CompareIgnoringCase(std::wstring_view a, std::wstring_view b) const {
  // A failed call does not raise the count. With FailAfter(2), calls one and two answer, and the
  // third sees 2 >= 2 and returns nullopt.
  if (fail_after_ && comparisons_ >= *fail_after_) return std::nullopt;
  ++comparisons_;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t x = Fold(a[i]);
    const wchar_t y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace kelvane::fakes
