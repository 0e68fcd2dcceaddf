// A stand-in for the QEMU executable in tests. It records how it was started and ends with a
// chosen exit code:
//   KELVANE_QEMU_STANDIN_LOG     file that receives, in UTF-8, four CR LF-ended lines: the exact
//                                command line (GetCommandLineW), the working folder,
//                                "show=<wShowWindow>" (or "show=none" without STARTF_USESHOWWINDOW)
//                                and "input=console" when its standard input is a console one can
//                                type into (else "input=none")
//   KELVANE_QEMU_STANDIN_STDERR  text it writes to its standard error (UTF-8), then CR LF
//   KELVANE_QEMU_STANDIN_EXIT    the exit code (decimal; default 0)
//   KELVANE_QEMU_STANDIN_RUN_MS  how long it runs after writing its log, at most (decimal; default 0)
//   KELVANE_QEMU_STANDIN_END     a file whose appearance ends that run early (looked for every 20 ms)
// Asked with --version alone, it prints QEMU's first two lines for STANDIN_REPORTS (for example
// "8.2.0") on its standard output, with CR LF line ends as QEMU on Windows does. Its version
// resource (qemu_standin.rc), if any, and what it reports are chosen when it is built.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring Variable(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD n = ::GetEnvironmentVariableW(name, buffer, 32768);
  return n > 0 && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

void WriteLog(const std::wstring& path) {
  wchar_t folder[32768];
  const DWORD length = ::GetCurrentDirectoryW(32768, folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ::GetStartupInfoW(&startup);
  const std::wstring show = (startup.dwFlags & STARTF_USESHOWWINDOW)
                                ? std::to_wstring(startup.wShowWindow)
                                : std::wstring(L"none");
  DWORD mode = 0;
  const bool console = ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != FALSE;
  const std::string text = Utf8(std::wstring(::GetCommandLineW()) + L"\r\n" +
                                std::wstring(folder, length) + L"\r\nshow=" + show + L"\r\ninput=" +
                                (console ? L"console" : L"none") + L"\r\n");
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
}

// Runs like a VM for up to `ms`, until the file `end` (if named) exists.
void Run(DWORD ms, const std::wstring& end) {
  const ULONGLONG until = ::GetTickCount64() + ms;
  while (::GetTickCount64() < until) {
    if (!end.empty() && ::GetFileAttributesW(end.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    ::Sleep(20);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring log = Variable(L"KELVANE_QEMU_STANDIN_LOG");
  if (!log.empty()) WriteLog(log);
  const std::wstring complaint = Variable(L"KELVANE_QEMU_STANDIN_STDERR");
  if (!complaint.empty()) {
    const std::string bytes = Utf8(complaint + L"\r\n");
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  if (argc == 2 && std::wstring(argv[1]) == L"--version") {
    std::fputs("QEMU emulator version " STANDIN_REPORTS " (stand-in)\n"
               "Copyright (c) 2003-2023 the QEMU Project developers\n",
               stdout);
    std::fflush(stdout);
  }
  const std::wstring run = Variable(L"KELVANE_QEMU_STANDIN_RUN_MS");
  if (!run.empty()) Run(std::wcstoul(run.c_str(), nullptr, 10), Variable(L"KELVANE_QEMU_STANDIN_END"));
  const std::wstring code = Variable(L"KELVANE_QEMU_STANDIN_EXIT");
  return code.empty() ? 0 : static_cast<int>(std::wcstoul(code.c_str(), nullptr, 10));
}
