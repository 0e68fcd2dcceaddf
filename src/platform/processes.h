#pragma once
// Starting other programs (the hypervisors) and waiting for them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvane {

// STARTUPINFO.wShowWindow values (SW_*) a started program's first window is shown with.
enum class ShowCommand : std::uint16_t { Hide = 0, ShowNormal = 1, Maximize = 3, Minimize = 6 };

// Priority classes (creation flags).
enum class PriorityClass : std::uint32_t {
  BelowNormal = 0x4000,  // BELOW_NORMAL_PRIORITY_CLASS
  Normal = 0x20,         // NORMAL_PRIORITY_CLASS
  AboveNormal = 0x8000,  // ABOVE_NORMAL_PRIORITY_CLASS
  High = 0x80,           // HIGH_PRIORITY_CLASS
};

// CREATE_NEW_CONSOLE: a console program gets a console of its own.
inline constexpr std::uint32_t kCreateNewConsole = 0x10;
// DETACHED_PROCESS: a console program gets no console at all.
inline constexpr std::uint32_t kDetachedProcess = 0x8;

// CreateProcessW takes at most 32,767 characters including the terminating zero.
inline constexpr std::size_t kMaxCommandLineLength = 32766;

// What CreateProcessW is asked: no application name (the program is the command line's first
// item), no environment of its own, STARTF_USESHOWWINDOW with `show`.
struct ProcessRequest {
  std::wstring command_line;    // at most kMaxCommandLineLength characters
  std::wstring working_folder;  // empty: the caller's current folder
  ShowCommand show = ShowCommand::ShowNormal;
  std::uint32_t creation_flags = 0;  // a priority class, CREATE_NEW_CONSOLE, ...
  bool inherit_handles = false;
  friend bool operator==(const ProcessRequest&, const ProcessRequest&) = default;
};

enum class WaitResult { Ended, TimedOut, Failed };

// WaitForSingleObject's INFINITE.
inline constexpr std::chrono::milliseconds kWaitForever{0xFFFFFFFF};

// A started process. Destroying it closes the process and thread handles (the process runs on).
class RunningProcess {
 public:
  virtual ~RunningProcess() = default;
  // Waits for the process to end. The thread handles no input meanwhile; on Windows the messages
  // other threads and programs send to its windows are answered (MsgWaitForMultipleObjectsEx).
  virtual WaitResult Wait(std::chrono::milliseconds timeout) = 0;
  // GetExitCodeProcess (STILL_ACTIVE, 259, while it runs); nullopt when the call fails.
  virtual std::optional<std::uint32_t> ExitCode() = 0;
};

struct ProcessStartResult {
  std::uint32_t error = 0;                  // GetLastError of a failed CreateProcessW
  std::unique_ptr<RunningProcess> process;  // set exactly when error is 0
};

class Processes {
 public:
  virtual ~Processes() = default;
  // CreateProcessW.
  virtual ProcessStartResult Create(const ProcessRequest& request) = 0;
};

}  // namespace kelvane
