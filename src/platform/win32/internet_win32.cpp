/*
 * Wraps WinINet and the shell for three tasks: checking the connection, fetching the start of a
 * page, and opening an address. The session and URL handles are closed by UniqueInternet whenever
 * ReadPageStart returns, on every path.
 */
#include "platform/win32/internet_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <wininet.h>

#include <vector>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

void CloseInternetHandle(HINTERNET handle) { ::InternetCloseHandle(handle); }
using UniqueInternet = UniqueHandle<HINTERNET, CloseInternetHandle>;

}  // namespace

bool Win32Internet::IsConnected() const {
  DWORD flags = 0;
  return ::InternetGetConnectedState(&flags, 0) != FALSE;
}

std::optional<std::size_t> Win32Internet::ReadPageStart(const std::wstring& agent,
                                                        const std::wstring& address,
                                                        std::size_t limit) {
  // INTERNET_OPEN_TYPE_PRECONFIG uses the system's proxy settings. INTERNET_FLAG_RELOAD below
  // fetches from the server rather than the cache.
  UniqueInternet session(::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return std::nullopt;
  UniqueInternet page(::InternetOpenUrlW(session.get(), address.c_str(), nullptr, 0,
                                         INTERNET_FLAG_RELOAD, 0));
  if (!page) return std::nullopt;
  // One read may return less than is there (chunks); read on until the limit or the end.
  std::vector<char> buffer(limit);
  std::size_t total = 0;
  while (total < limit) {
    DWORD read = 0;
    if (!::InternetReadFile(page.get(), buffer.data() + total, static_cast<DWORD>(limit - total), &read) ||
        read == 0) {
      break;
    }
    total += read;
  }
  // Only the byte count is returned; the bytes are dropped with the buffer. A failed read still
  // returns what came before it, so 0 means the page opened but yielded nothing.
  return total;
}

bool Win32Internet::OpenInBrowser(WindowHandle owner, const std::wstring& address) {
  const HINSTANCE result = ::ShellExecuteW(reinterpret_cast<HWND>(owner), L"open", address.c_str(),
                                           nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success with a value greater than 32 and failure with a smaller error
  // code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace kelvane::win32
