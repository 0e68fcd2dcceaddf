// What the VirtualBox stand-ins share: the variables they read, their log, and the version
// that their own version resource (vbox_standin.rc, chosen when they are built) gives them.
//
//   KELVANE_VBOX_STANDIN_LOG   file to which every stand-in appends one UTF-8 line per start:
//                              "<program>\t<command line>\t<working folder>\tshow=<n>\r\n"
//                              (the program as named in its own path, e.g. VBoxManage.exe;
//                              "show=none" without STARTF_USESHOWWINDOW)
#pragma once
#include <windows.h>

#include <cstdlib>
#include <string>

namespace standin {

inline std::wstring Variable(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD n = ::GetEnvironmentVariableW(name, buffer, 32768);
  return n > 0 && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

// A decimal variable, or `fallback` when it is not set.
inline unsigned long Number(const wchar_t* name, unsigned long fallback) {
  const std::wstring text = Variable(name);
  return text.empty() ? fallback : std::wcstoul(text.c_str(), nullptr, 10);
}

inline std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

inline std::wstring OwnPath() {
  wchar_t path[32768] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, path, 32768);
  return std::wstring(path, n);
}

// The program's file name, as its path spells it.
inline std::wstring OwnName() {
  const std::wstring path = OwnPath();
  return path.substr(path.find_last_of(L"\\/") + 1);
}

// Appends this start's line to the log; retried while another stand-in is appending.
inline void AppendLog() {
  const std::wstring log = Variable(L"KELVANE_VBOX_STANDIN_LOG");
  if (log.empty()) return;
  wchar_t folder[32768];
  const DWORD length = ::GetCurrentDirectoryW(32768, folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ::GetStartupInfoW(&startup);
  const std::wstring show = (startup.dwFlags & STARTF_USESHOWWINDOW)
                                ? std::to_wstring(startup.wShowWindow)
                                : std::wstring(L"none");
  const std::string line = Utf8(OwnName() + L"\t" + ::GetCommandLineW() + L"\t" +
                                std::wstring(folder, length) + L"\tshow=" + show + L"\r\n");
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE file = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      ::CloseHandle(file);
      return;
    }
    ::Sleep(10);
  }
}

// The major and minor number of this program's FILEVERSION (0.0 when it has none).
struct Version {
  unsigned major = 0;
  unsigned minor = 0;
};

inline Version OwnVersion() {
  const std::wstring path = OwnPath();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return {};
  std::string block(size, '\0');
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) return {};
  return {HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS)};
}

}  // namespace standin
