#include "platform/win32/clipboard_win32.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

inline void DestroyWindowHandle(HWND h) { ::DestroyWindow(h); }
using UniqueWindow = UniqueHandle<HWND, DestroyWindowHandle>;
inline void FreeGlobalMemory(HGLOBAL h) { ::GlobalFree(h); }
using UniqueGlobal = UniqueHandle<HGLOBAL, FreeGlobalMemory>;

// Moveable memory holding `size` bytes copied from `data`, as SetClipboardData wants it.
UniqueGlobal CopyToGlobal(const void* data, std::size_t size) {
  UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, size));
  if (!memory) return memory;
  void* target = ::GlobalLock(memory.get());
  if (target == nullptr) return UniqueGlobal();
  std::memcpy(target, data, size);
  ::GlobalUnlock(memory.get());
  return memory;
}

// Hands `memory` to the clipboard, which owns it from then on.
bool Place(UINT format, UniqueGlobal memory) {
  if (!memory || ::SetClipboardData(format, memory.get()) == nullptr) return false;
  memory.release();
  return true;
}

// Holds the clipboard open for its lifetime.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) ::CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool Win32Clipboard::SetText(const std::string& ansi, const std::wstring& unicode) {
  // The clipboard needs an owner window for SetClipboardData after EmptyClipboard (with none,
  // EmptyClipboard leaves the clipboard ownerless and the data may be refused). The main window
  // is hidden during Start, so a message-only window of our own serves.
  UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr));
  if (!owner) return false;
  OpenedClipboard clipboard(owner.get());
  if (!clipboard.open() || !::EmptyClipboard()) return false;
  const bool text = Place(CF_TEXT, CopyToGlobal(ansi.c_str(), ansi.size() + 1));
  const bool wide = Place(CF_UNICODETEXT,
                          CopyToGlobal(unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t)));
  return text && wide;
}

}  // namespace kelvane::win32
