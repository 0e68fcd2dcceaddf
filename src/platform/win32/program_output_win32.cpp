#include "platform/win32/program_output_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/processes.h"
#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

// A version text is a few lines; more is not read.
constexpr std::size_t kMaxOutput = 64 * 1024;
constexpr DWORD kPollMs = 10;

// Reads what the pipe holds now, without blocking. False once the pipe is closed at the
// other end and empty.
bool ReadAvailable(HANDLE pipe, std::string& output) {
  DWORD available = 0;
  if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  while (available > 0) {
    char buffer[4096];
    DWORD read = 0;
    if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read, nullptr) || read == 0) {
      return false;
    }
    if (output.size() < kMaxOutput) output.append(buffer, std::min<std::size_t>(read, kMaxOutput - output.size()));
    available -= read;
  }
  return true;
}

}  // namespace

ProgramOutput Win32ProgramOutputs::Run(const std::wstring& command_line, std::chrono::milliseconds limit) const {
  if (command_line.size() > kMaxCommandLineLength) return {};
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inheritable, 0)) return {};
  UniqueHandleNull reader(read_end);
  UniqueHandleNull writer(write_end);
  // Only the write end goes to the program.
  ::SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
  UniqueFile nul(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inheritable, OPEN_EXISTING, 0, nullptr));

  std::vector<wchar_t> line(command_line.begin(), command_line.end());
  line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = nul ? nul.get() : nullptr;
  startup.hStdOutput = writer.get();
  startup.hStdError = nul ? nul.get() : nullptr;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
    return {};
  }
  UniqueHandleNull process(info.hProcess);
  UniqueHandleNull thread(info.hThread);
  // The program holds its own copies; ours would keep the pipe open after it ends.
  writer.reset();
  nul.reset();

  ProgramOutput result;
  const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(limit.count());
  bool ended = false;
  while (!ended) {
    ReadAvailable(reader.get(), result.output);
    ended = ::WaitForSingleObject(process.get(), kPollMs) == WAIT_OBJECT_0;
    if (!ended && ::GetTickCount64() >= deadline) {
      ::TerminateProcess(process.get(), 1);
      return {};
    }
  }
  ReadAvailable(reader.get(), result.output);  // what it wrote just before it ended
  DWORD code = 1;
  result.ok = ::GetExitCodeProcess(process.get(), &code) && code == 0;
  return result;
}

}  // namespace kelvane::win32
