#pragma once
// Linux errors as the seam carries them. The core compares a few Windows error codes (a file
// that exists, one that is missing, a full disk), so an errno with such an equivalent travels
// as that code; every other errno travels as an application-defined code (bit 29 set, as
// Windows reserves for them) holding the errno, so that its system text can still be shown.
#include <cstdint>

namespace kelvane::linux_host {

inline constexpr std::uint32_t kErrnoCodeFlag = 0x20000000;

// The code for an errno value (0 stays 0).
std::uint32_t ErrorFromErrno(int error);

// The errno a code stands for; 0 for a code that stands for none.
int ErrnoFromError(std::uint32_t code);

}  // namespace kelvane::linux_host
