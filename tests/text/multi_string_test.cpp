#include "text/multi_string.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(SplitMultiString, EndsAtTheEmptyStringOrTheBuffersEnd) {
  using namespace std::string_literals;
  struct Case {
    std::wstring buffer;
    std::vector<std::wstring> strings;
  };
  const Case cases[] = {
      {L""s, {}},
      {L"\0\0"s, {}},
      {L"E:\\\0\0"s, {L"E:\\"}},
      {L"E:\\\0C:\\Mount\\Stick\\\0\0"s, {L"E:\\", L"C:\\Mount\\Stick\\"}},
      // What follows the empty string is not part of the list.
      {L"A\0\0B\0\0"s, {L"A"}},
      // A buffer the system filled to its end without the final zeros.
      {L"A\0B"s, {L"A", L"B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitMultiString(c.buffer), c.strings) << c.strings.size();
}

}  // namespace
}  // namespace kelvane
