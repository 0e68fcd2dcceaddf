#include "platform/win32/processes_win32.h"

#include <windows.h>

#include <algorithm>
#include <optional>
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
  Win32RunningProcess(UniqueHandleNull process, UniqueHandleNull thread, DWORD id)
      : process_(std::move(process)), thread_(std::move(thread)), id_(id) {}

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

  std::uint32_t Id() const override { return id_; }

 private:
  UniqueHandleNull process_;
  UniqueHandleNull thread_;
  DWORD id_;
};

// The creation time of a process that has not ended, as one number of 100 ns steps.
std::optional<std::uint64_t> CreationTimeWhileRunning(HANDLE process) {
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code) || code != STILL_ACTIVE) return std::nullopt;
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The standard handles of a program whose standard error goes to a file. A program given a
// console of its own (CREATE_NEW_CONSOLE) keeps that console for its input and output where the
// system fills the handles left empty; when this process has a console, the program shares it.
class StandardHandles {
 public:
  StandardHandles(const ProcessRequest& request, STARTUPINFOW& startup, DWORD& creation_flags) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    if (creation_flags & CREATE_NEW_CONSOLE) {
      // A program of this process's own console shares it; the GUI program has none and
      // makes none (a console it made and freed again kept the file open in a console host,
      // so what QEMU wrote could not be read back).
      if (::GetConsoleWindow() != nullptr) {
        input_ = OpenConsole(L"CONIN$", inherit);
        output_ = OpenConsole(L"CONOUT$", inherit);
      }
      if (input_ && output_) {
        // The program shares the console, which takes the window state the program would
        // have given its own.
        creation_flags &= ~static_cast<DWORD>(CREATE_NEW_CONSOLE);
      }
      // Without a console to hand on, the program gets a console of its own as before, and
      // its standard error still goes to the file: it cannot be read there later.
    }
    error_ = UniqueFile(::CreateFileW(request.error_output.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = input_.get() == INVALID_HANDLE_VALUE ? nullptr : input_.get();
    startup.hStdOutput = output_.get() == INVALID_HANDLE_VALUE ? nullptr : output_.get();
    startup.hStdError = error_.get() == INVALID_HANDLE_VALUE ? nullptr : error_.get();
  }
  ~StandardHandles() = default;
  StandardHandles(const StandardHandles&) = delete;
  StandardHandles& operator=(const StandardHandles&) = delete;

 private:
  static UniqueFile OpenConsole(const wchar_t* name, SECURITY_ATTRIBUTES& inherit) {
    return UniqueFile(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr));
  }

  UniqueFile error_;
  UniqueFile input_;
  UniqueFile output_;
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
  DWORD creation_flags = request.creation_flags;
  std::optional<StandardHandles> handles;
  if (!request.error_output.empty()) handles.emplace(request, startup, creation_flags);
  // Standard handles reach the program only when it inherits handles.
  const BOOL inherit = request.inherit_handles || handles ? TRUE : FALSE;
  PROCESS_INFORMATION info{};
  const BOOL ok = ::CreateProcessW(
      nullptr, command_line.data(), nullptr, nullptr, inherit, creation_flags, nullptr,
      request.working_folder.empty() ? nullptr : request.working_folder.c_str(), &startup, &info);
  if (!ok) {
    const DWORD error = ::GetLastError();
    return {error != 0 ? error : static_cast<std::uint32_t>(ERROR_GEN_FAILURE), nullptr};
  }
  return {0, std::make_unique<Win32RunningProcess>(UniqueHandleNull(info.hProcess),
                                                   UniqueHandleNull(info.hThread), info.dwProcessId)};
}

ProcessStamp Win32Processes::Self() const {
  return {::GetCurrentProcessId(), CreationTimeWhileRunning(::GetCurrentProcess()).value_or(0)};
}

std::optional<std::uint64_t> Win32Processes::RunningSince(std::uint32_t id) const {
  const UniqueHandleNull process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) return std::nullopt;
  return CreationTimeWhileRunning(process.get());
}

}  // namespace kelvane::win32
