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
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/linux/command_line_split.h"
#include "platform/linux/linux_error.h"
#include "platform/linux/sysfs_disks.h"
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

// Writes all of `bytes` to `fd`, giving up on an error.
void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A program's standard error on its way to a file and to this program's own standard error
// (the terminal): the read end of its pipe and the file, both closed with this object.
class ErrorTee {
 public:
  ErrorTee(int pipe_read, int file) : pipe_(pipe_read), file_(file) {}
  ~ErrorTee() {
    if (pipe_ >= 0) ::close(pipe_);
    ::close(file_);
  }
  ErrorTee(const ErrorTee&) = delete;
  ErrorTee& operator=(const ErrorTee&) = delete;

  // Copies what the program wrote, waiting at most `ms` for it to write something.
  void Pump(int ms) {
    if (pipe_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    pollfd wait{pipe_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, ms);
    if (ready > 0) Copy();
  }
  // The pipe's read end while it is open; -1 after its end.
  int fd() const { return pipe_; }
  // Copies what is left once the program has ended (a program it started may still hold the
  // pipe, so nothing waits for its end).
  void Drain() {
    while (pipe_ >= 0 && Copy()) {
    }
  }

 private:
  // One read; false at the end of the pipe or when nothing is there now.
  bool Copy() {
    char buffer[4096];
    const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n == 0 || (n < 0 && errno != EAGAIN)) {
      ::close(pipe_);
      pipe_ = -1;
      return false;
    }
    if (n < 0) return false;
    WriteAll(file_, buffer, static_cast<std::size_t>(n));
    WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    return true;
  }

  int pipe_;
  int file_;
};

class LinuxProcess : public RunningProcess {
 public:
  LinuxProcess(pid_t pid, StopSignals* stops, std::unique_ptr<ErrorTee> tee)
      : pid_(pid), stops_(stops), pid_fd_(PidFd(pid)), tee_(std::move(tee)) {}

  WaitResult Wait(std::chrono::milliseconds timeout) override {
    if (ended_) return WaitResult::Ended;
    if (timeout == kWaitForever && stops_ && stops_->held()) return WaitPassingStopsOn();
    if (timeout == kWaitForever && !tee_) return Reap(0) ? WaitResult::Ended : WaitResult::Failed;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (true) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done < 0 && errno != EINTR) return WaitResult::Failed;
      if (done == pid_) {
        Ended(status);
        return WaitResult::Ended;
      }
      if (timeout != kWaitForever && std::chrono::steady_clock::now() >= until) return WaitResult::TimedOut;
      if (tee_) {
        tee_->Pump(kPumpMs);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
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

  std::uint32_t Id() const override { return static_cast<std::uint32_t>(pid_); }

 private:
  static constexpr int kPumpMs = 50;

  // Until the process ends, each stop signal that arrives is sent on to it (and its standard
  // error, when it goes to a file, is copied meanwhile).
  WaitResult WaitPassingStopsOn() {
    while (true) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        Ended(status);
        return WaitResult::Ended;
      }
      if (done < 0 && errno != EINTR) return WaitResult::Failed;
      pollfd watch[3] = {{stops_->fd(), POLLIN, 0}};
      nfds_t count = 1;
      if (pid_fd_) watch[count++] = {pid_fd_.get(), POLLIN, 0};
      if (tee_ && tee_->fd() >= 0) watch[count++] = {tee_->fd(), POLLIN, 0};
      // Without a pidfd the end is looked for every 50 ms.
      ::poll(watch, count, pid_fd_ ? -1 : kPumpMs);
      if (tee_) tee_->Pump(0);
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
    if (tee_) tee_->Drain();
  }

  pid_t pid_;
  StopSignals* stops_;
  UniqueFd pid_fd_;
  std::unique_ptr<ErrorTee> tee_;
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

// A path of the core (folders joined by "\\") as a Unix path.
std::string HostPathOf(const std::wstring& path) {
  std::string unix_path = ToUtf8(path);
  for (char& c : unix_path) {
    if (c == '\\') c = '/';
  }
  return unix_path;
}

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
    ::posix_spawn_file_actions_addchdir_np(actions.get(), HostPathOf(request.working_folder).c_str());
  }
  // The standard error through a pipe that the wait copies to the file and the terminal.
  std::unique_ptr<ErrorTee> tee;
  int pipe_ends[2] = {-1, -1};
  if (!request.error_output.empty()) {
    const int file = ::open(HostPathOf(request.error_output).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0 && ::pipe2(pipe_ends, O_CLOEXEC) == 0) {
      ::fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
      tee = std::make_unique<ErrorTee>(pipe_ends[0], file);
      ::posix_spawn_file_actions_adddup2(actions.get(), pipe_ends[1], STDERR_FILENO);
    } else if (file >= 0) {
      ::close(file);
    }
  }
  const Spawned spawned = Spawn(arguments, actions);
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
  if (spawned.error != 0) {
    result.error = ErrorFromErrno(spawned.error);
    return result;
  }
  if (const int nice = NiceValueFor(request.creation_flags); nice != 0) {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(spawned.pid), nice);
  }
  result.process = std::make_unique<LinuxProcess>(spawned.pid, stops_, std::move(tee));
  return result;
}

ProcessStamp LinuxProcesses::Self() const {
  const std::uint32_t id = static_cast<std::uint32_t>(::getpid());
  return {id, RunningSince(id).value_or(0)};
}

std::optional<std::uint64_t> LinuxProcesses::RunningSince(std::uint32_t id) const {
  return ProcessStartTime(proc_root_, id);
}

std::optional<std::uint64_t> ProcessStartTime(const std::string& proc_root, std::uint32_t id) {
  const std::optional<std::string> stat = ReadSmallFile(proc_root + "/" + std::to_string(id) + "/stat");
  // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the fields are
  // counted from the last ")". The start time is field 22, in clock ticks since the boot.
  const std::size_t name_end = stat ? stat->rfind(')') : std::string::npos;
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(name_end + 1));
  std::string state;
  fields >> state;
  if (state.empty() || state == "Z" || state == "X") return std::nullopt;  // ended, not yet reaped
  std::string field;
  for (int n = 4; n < 22 && fields >> field; ++n) {
  }
  std::uint64_t ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  // The boot's own time makes a start time of one boot differ from the same one of the next.
  std::uint64_t boot = 0;
  if (const std::optional<std::string> all = ReadSmallFile(proc_root + "/stat")) {
    const std::size_t at = all->find("\nbtime ");
    if (at != std::string::npos) boot = std::strtoull(all->c_str() + at + 7, nullptr, 10);
  }
  return boot * static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK)) + ticks;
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
