#include "platform/win32/module_path_win32.h"

#include <algorithm>

namespace kelvane::win32 {
namespace {

// The longest path Windows has (32,767 characters) and its terminating zero.
constexpr std::size_t kMaxPathBuffer = 32768;

}  // namespace

std::wstring ModuleFileName(HMODULE module) {
  // GetModuleFileNameW cuts the path to the buffer and says so only by filling it: grow until
  // the path fits (a long-path-aware program may lie deeper than MAX_PATH).
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= kMaxPathBuffer) return {};
    path.resize(std::min(path.size() * 2, kMaxPathBuffer));
  }
}

}  // namespace kelvane::win32
