#pragma once
// Windows' lists of strings in one buffer (REG_MULTI_SZ, the mount points of a volume): each
// string ends at a zero, and the list ends at an empty string or at the buffer's end.
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

std::vector<std::wstring> SplitMultiString(std::wstring_view buffer);

}  // namespace kelvane
