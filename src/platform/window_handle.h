#pragma once
#include <cstdint>

namespace kelvane {

// A top-level window as the core sees it: the Win32 HWND value, opaque to portable code.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// A Windows process identifier.
using ProcessId = std::uint32_t;

}  // namespace kelvane
