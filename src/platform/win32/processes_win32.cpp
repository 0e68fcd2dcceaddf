#include "platform/win32/processes_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/answering_wait.h"
#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {

static_assert(static_cast<WORD>(ShowCommand::Hide) == SW_HIDE);
static_assert(static_cast<WORD>(ShowCommand::ShowNormal) == SW_SHOWNORMAL);
static_assert(static_cast<WORD>(ShowCommand::Maximize) == SW_MAXIMIZE);
static_assert(static_cast<WORD>(ShowCommand::Minimize) == SW_MINIMIZE);
static_assert(static_cast<DWORD>(PriorityClass::BelowNormal) == BELOW_NORMAL_PRIORITY_CLASS);
static_assert(static_cast<DWORD>(PriorityClass::Normal) == NORMAL_PRIORITY_CLASS);
static_assert(static_cast<DWORD>(PriorityClass::AboveNormal) == ABOVE_NORMAL_PRIORITY_CLASS);
static_assert(static_cast<DWORD>(PriorityClass::High) == HIGH_PRIORITY_CLASS);
static_assert(kCreateNewConsole == CREATE_NEW_CONSOLE);
static_assert(kDetachedProcess == DETACHED_PROCESS);
static_assert(kWaitForever.count() == INFINITE);

namespace {

class Win32RunningProcess : public RunningProcess {
 public:
  Win32RunningProcess(UniqueHandleNull process, UniqueHandleNull thread)
      : process_(std::move(process)), thread_(std::move(thread)) {}

  WaitResult Wait(std::chrono::milliseconds timeout) override {
    // A finite wait stays below INFINITE, which would turn it into an endless one.
    const DWORD ms = timeout == kWaitForever
                         ? INFINITE
                         : static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, INFINITE - 1));
    // The caller is usually the GUI thread: its windows keep answering while it waits.
    switch (WaitAnsweringSentMessages(process_.get(), ms)) {
      case WAIT_OBJECT_0: return WaitResult::Ended;
      case WAIT_TIMEOUT: return WaitResult::TimedOut;
      default: return WaitResult::Failed;
    }
  }

  std::optional<std::uint32_t> ExitCode() override {
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
    return code;
  }

 private:
  UniqueHandleNull process_;
  UniqueHandleNull thread_;
};

}  // namespace

ProcessStartResult Win32Processes::Create(const ProcessRequest& request) {
  if (request.command_line.size() > kMaxCommandLineLength) return {ERROR_INVALID_PARAMETER, nullptr};
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::vector<wchar_t> command_line(request.command_line.begin(), request.command_line.end());
  command_line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(request.show);
  PROCESS_INFORMATION info{};
  const BOOL ok = ::CreateProcessW(
      nullptr, command_line.data(), nullptr, nullptr, request.inherit_handles ? TRUE : FALSE,
      request.creation_flags, nullptr,
      request.working_folder.empty() ? nullptr : request.working_folder.c_str(), &startup, &info);
  if (!ok) {
    const DWORD error = ::GetLastError();
    return {error != 0 ? error : static_cast<std::uint32_t>(ERROR_GEN_FAILURE), nullptr};
  }
  return {0, std::make_unique<Win32RunningProcess>(UniqueHandleNull(info.hProcess),
                                                   UniqueHandleNull(info.hThread))};
}

}  // namespace kelvane::win32
