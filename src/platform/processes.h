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
  // Not empty: the program's standard error is appended to this file (created when missing),
  // which others may read meanwhile. A console program that gets a console of its own
  // (CREATE_NEW_CONSOLE) keeps it for its standard input and output.
  std::wstring error_output;
  friend bool operator==(const ProcessRequest&, const ProcessRequest&) = default;
};

// A process as it can be told apart from a later one that is given the same id: its id and
// when it started (on the host's own scale, only ever compared).
struct ProcessStamp {
  std::uint32_t id = 0;
  std::uint64_t start_time = 0;
  friend bool operator==(const ProcessStamp&, const ProcessStamp&) = default;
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
  // GetProcessId.
  virtual std::uint32_t Id() const = 0;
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
  // This process (GetCurrentProcessId and its start time).
  virtual ProcessStamp Self() const = 0;
  // When process `id` started (OpenProcess + GetProcessTimes), while it runs; nothing when no
  // process of that id runs (it has ended, or the id was never given).
  virtual std::optional<std::uint64_t> RunningSince(std::uint32_t id) const = 0;
};

// Whether the process of `stamp` still runs: the same id with the same start time.
inline bool StillRuns(const Processes& processes, const ProcessStamp& stamp) {
  return processes.RunningSince(stamp.id) == std::optional<std::uint64_t>(stamp.start_time);
}

}  // namespace kelvane
