#pragma once
// The QEMU stand-in's paths and the variables it reads.
#include <windows.h>

#include <string>

namespace kelvane::testkit {

inline constexpr wchar_t kStandinLogVariable[] = L"KELVANE_QEMU_STANDIN_LOG";
inline constexpr wchar_t kStandinExitVariable[] = L"KELVANE_QEMU_STANDIN_EXIT";
inline constexpr wchar_t kStandinStderrVariable[] = L"KELVANE_QEMU_STANDIN_STDERR";
// How long the stand-in runs at most, and the file whose appearance ends it early.
inline constexpr wchar_t kStandinRunVariable[] = L"KELVANE_QEMU_STANDIN_RUN_MS";
inline constexpr wchar_t kStandinEndVariable[] = L"KELVANE_QEMU_STANDIN_END";

// The Windows form (Z:\...) of a path on the build machine.
inline std::wstring BuildPath(const char* unix_path) {
  std::wstring path = L"Z:";
  for (const char* c = unix_path; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}

// A fresh folder in the prefix's temp folder, with a final backslash.
inline std::wstring FreshFolder(const wchar_t* stem) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  static int count = 0;
  const std::wstring folder = std::wstring(temp) + stem + L"-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(++count);
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\";
}

// Ends the runs of the stand-ins told to watch `end_file` (kStandinEndVariable).
inline void EndStandinRuns(const std::wstring& end_file) {
  HANDLE file = ::CreateFileW(end_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

// The stand-in's log: its four lines, decoded from UTF-8 (empty when there is no log).
struct StandinLog {
  std::wstring command_line;
  std::wstring folder;
  std::wstring show;
  std::wstring input;
};

inline StandinLog ReadStandinLog(const std::wstring& path) {
  StandinLog log;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return log;
  std::string bytes(1 << 20, '\0');
  DWORD read = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(file);
  bytes.resize(read);
  std::wstring text(bytes.size(), L'\0');
  text.resize(static_cast<std::size_t>(::MultiByteToWideChar(
      CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), static_cast<int>(text.size()))));
  std::wstring* fields[] = {&log.command_line, &log.folder, &log.show, &log.input};
  std::size_t from = 0;
  for (std::wstring* field : fields) {
    const std::size_t end = text.find(L"\r\n", from);
    if (end == std::wstring::npos) break;
    *field = text.substr(from, end - from);
    from = end + 2;
  }
  return log;
}

}  // namespace kelvane::testkit
