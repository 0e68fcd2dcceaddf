#include "platform/linux/processes_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/linux/command_line_split.h"
#include "platform/linux/linux_error.h"
#include "text/utf.h"

extern char** environ;

namespace kelvane::linux_host {
namespace {

constexpr std::uint32_t kStillActive = 259;  // STILL_ACTIVE

// The exit code a wait status stands for.
std::uint32_t ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return 1;
}

// A descriptor that becomes readable when the process ends; none where the kernel has no
// pidfd_open (before 5.3).
UniqueFd PidFd(pid_t pid) { return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))); }

class LinuxProcess : public RunningProcess {
 public:
  LinuxProcess(pid_t pid, StopSignals* stops) : pid_(pid), stops_(stops), pid_fd_(PidFd(pid)) {}

  WaitResult Wait(std::chrono::milliseconds timeout) override {
    if (ended_) return WaitResult::Ended;
    if (timeout == kWaitForever && stops_ && stops_->held()) return WaitPassingStopsOn();
    if (timeout == kWaitForever) return Reap(0) ? WaitResult::Ended : WaitResult::Failed;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (true) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done < 0 && errno != EINTR) return WaitResult::Failed;
      if (done == pid_) {
        Ended(status);
        return WaitResult::Ended;
      }
      if (std::chrono::steady_clock::now() >= until) return WaitResult::TimedOut;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::optional<std::uint32_t> ExitCode() override {
    if (ended_) return exit_code_;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done < 0) return std::nullopt;
    if (done == 0) return kStillActive;
    Ended(status);
    return exit_code_;
  }

 private:
  // Until the process ends, each stop signal that arrives is sent on to it.
  WaitResult WaitPassingStopsOn() {
    while (true) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        Ended(status);
        return WaitResult::Ended;
      }
      if (done < 0 && errno != EINTR) return WaitResult::Failed;
      pollfd watch[2] = {{stops_->fd(), POLLIN, 0}, {pid_fd_.get(), POLLIN, 0}};
      // Without a pidfd the end is looked for every 50 ms.
      ::poll(watch, pid_fd_ ? 2 : 1, pid_fd_ ? -1 : 50);
      for (const StopSignal& signal : stops_->Take()) {
        if (!signal.from_terminal) ::kill(pid_, signal.number);
      }
    }
  }

  bool Reap(int flags) {
    int status = 0;
    pid_t done = -1;
    do {
      done = ::waitpid(pid_, &status, flags);
    } while (done < 0 && errno == EINTR);
    if (done != pid_) return false;
    Ended(status);
    return true;
  }
  void Ended(int status) {
    ended_ = true;
    exit_code_ = ExitCodeOf(status);
  }

  pid_t pid_;
  StopSignals* stops_;
  UniqueFd pid_fd_;
  bool ended_ = false;
  std::uint32_t exit_code_ = 0;
};

// posix_spawn's file actions, released on every path.
class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Starts `arguments`; the process id, or the errno.
struct Spawned {
  pid_t pid = -1;
  int error = 0;
};

// posix_spawn's attributes: the child starts with the stop signals unblocked, whether or not
// this process holds them back.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    const sigset_t stops = StopSignals::Set();
    for (int number = 1; number < NSIG; ++number) {
      if (sigismember(&stops, number) == 1) sigdelset(&mask, number);
    }
    ::posix_spawnattr_setsigmask(&attributes_, &mask);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

Spawned Spawn(const std::vector<std::string>& arguments, FileActions& actions) {
  Spawned spawned;
  if (arguments.empty() || arguments[0].empty()) {
    spawned.error = ENOENT;
    return spawned;
  }
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const bool search = arguments[0].find('/') == std::string::npos;
  const SpawnAttributes attributes;
  spawned.error = search ? ::posix_spawnp(&spawned.pid, argv[0], actions.get(), attributes.get(),
                                          argv.data(), environ)
                         : ::posix_spawn(&spawned.pid, argv[0], actions.get(), attributes.get(),
                                         argv.data(), environ);
  return spawned;
}

}  // namespace

int NiceValueFor(std::uint32_t creation_flags) {
  if (creation_flags & static_cast<std::uint32_t>(PriorityClass::High)) return -10;
  if (creation_flags & static_cast<std::uint32_t>(PriorityClass::AboveNormal)) return -5;
  if (creation_flags & static_cast<std::uint32_t>(PriorityClass::BelowNormal)) return 10;
  return 0;
}

ProcessStartResult LinuxProcesses::Create(const ProcessRequest& request) {
  ProcessStartResult result;
  std::vector<std::string> arguments;
  for (const std::wstring& item : SplitCommandLine(request.command_line)) {
    arguments.push_back(ToUtf8(item));
  }
  FileActions actions;
  if (!request.working_folder.empty()) {
    std::string folder = ToUtf8(request.working_folder);
    for (char& c : folder) {
      if (c == '\\') c = '/';
    }
    ::posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
  }
  const Spawned spawned = Spawn(arguments, actions);
  if (spawned.error != 0) {
    result.error = ErrorFromErrno(spawned.error);
    return result;
  }
  if (const int nice = NiceValueFor(request.creation_flags); nice != 0) {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(spawned.pid), nice);
  }
  result.process = std::make_unique<LinuxProcess>(spawned.pid, stops_);
  return result;
}

ProgramOutput RunForOutput(const std::vector<std::string>& arguments,
                           std::chrono::milliseconds timeout) {
  ProgramOutput result;
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return result;
  FileActions actions;
  ::posix_spawn_file_actions_adddup2(actions.get(), pipe_ends[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const Spawned spawned = Spawn(arguments, actions);
  ::close(pipe_ends[1]);
  if (spawned.error != 0) {
    ::close(pipe_ends[0]);
    return result;
  }
  const auto until = std::chrono::steady_clock::now() + timeout;
  bool timed_out = false;
  char buffer[4096];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd wait{pipe_ends[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timed_out = ready == 0;
      break;
    }
    const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_ends[0]);
  if (timed_out) ::kill(spawned.pid, SIGKILL);
  int status = 0;
  while (::waitpid(spawned.pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.ok = !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace kelvane::linux_host
