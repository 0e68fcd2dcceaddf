/*
 * Helps windows take files dropped from the shell. AcceptDroppedFiles marks a window as a drop
 * target and lets the three drop messages through its message filter. TakeDroppedFiles reads the
 * paths of a WM_DROPFILES drop and always releases the drop handle through a scoped owner.
 */
#include "ui/drop_target.h"

namespace kelvane {
namespace {

// The shell hands a drop's data over with this message (not in the SDK's headers).
constexpr UINT kCopyGlobalData = 0x0049;

// Owns a drop handle and calls DragFinish when it goes out of scope, also when building the list
// throws.
class DropHandle {
 public:
  explicit DropHandle(HDROP drop) : drop_(drop) {}
  ~DropHandle() { ::DragFinish(drop_); }
  DropHandle(const DropHandle&) = delete;
  DropHandle& operator=(const DropHandle&) = delete;
  HDROP get() const { return drop_; }

 private:
  HDROP drop_;
};

}  // namespace

void AcceptDroppedFiles(HWND window, WindowMessageFilter& filter) {
  ::DragAcceptFiles(window, TRUE);
  // The filter takes the platform-neutral handle type.
  const auto handle = reinterpret_cast<WindowHandle>(window);
  for (UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), kCopyGlobalData}) {
    filter.Allow(handle, message);
  }
}

std::vector<std::wstring> TakeDroppedFiles(HDROP drop) {
  const DropHandle handle(drop);
  std::vector<std::wstring> files;
  // An index of 0xFFFFFFFF asks for the number of files, not a path.
  const UINT count = ::DragQueryFileW(handle.get(), 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length excludes the terminator, so the buffer gets one more character, which is then cut
    // off.
    const UINT length = ::DragQueryFileW(handle.get(), i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    ::DragQueryFileW(handle.get(), i, path.data(), length + 1);
    path.resize(length);
    files.push_back(std::move(path));
  }
  return files;
}

}  // namespace kelvane
