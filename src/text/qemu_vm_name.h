#pragma once
// The VM name of a QEMU entry, taken from its parameters: the entry editor and the kelvane
// command store it with the entry.
#include <string>
#include <string_view>

namespace kelvane {

// The text between `-name "` and the next quotation mark, trimmed of blanks; empty when the
// parameters hold no such quoted name.
std::wstring QemuVmName(std::wstring_view parameters);

}  // namespace kelvane
