#include "platform/win32/error_text_win32.h"

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {

std::wstring Win32ErrorTexts::Text(std::uint32_t code) const {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  UniqueLocal owner(buffer);
  if (n == 0 || !buffer) return {};
  std::wstring text(buffer, n);
  // The system's texts end with CR LF; the messages that quote them add their own line ends.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return text;
}

}  // namespace kelvane::win32
