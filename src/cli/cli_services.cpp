/*
 * Wraps the host's processes, clock and mounts so that a received stop signal halts a Start
 * between steps. Create, Sync and Unmount first check the received count and answer EINTR, and
 * Sleep waits on the signal descriptor. Each created process is also printed and handed out as a
 * RecordedProcess, which writes its exit code into EchoingProcesses' field. Mount is never
 * refused, so clean-up can still put partitions back, but any failure is kept.
 */
#include "cli/cli_services.h"

#include <poll.h>

#include <cerrno>

#include "cli/terminal.h"
#include "platform/linux/linux_error.h"

namespace kelvane::cli {
namespace {

// Forwards every call to the wrapped process except ExitCode, which also copies each answer into
// the referenced optional; that field must outlive this object.
class RecordedProcess : public RunningProcess {
 public:
  RecordedProcess(std::unique_ptr<RunningProcess> process, std::optional<std::uint32_t>& exit_code)
      : process_(std::move(process)), exit_code_(exit_code) {}
  WaitResult Wait(std::chrono::milliseconds timeout) override { return process_->Wait(timeout); }
  std::optional<std::uint32_t> ExitCode() override {
    exit_code_ = process_->ExitCode();
    return exit_code_;
  }
  std::uint32_t Id() const override { return process_->Id(); }

 private:
  std::unique_ptr<RunningProcess> process_;
  std::optional<std::uint32_t>& exit_code_;
};

// What a step refused because a stop signal came answers: "Interrupted system call".
DiskResult Stopped() { return {linux_host::ErrorFromErrno(EINTR)}; }

}  // namespace

ProcessStartResult EchoingProcesses::Create(const ProcessRequest& request) {
  if (stops_.Received() != 0) return {linux_host::ErrorFromErrno(EINTR), nullptr};
  std::fprintf(out_, "kelvane: starting %s\n", TerminalText(request.command_line).c_str());
  std::fflush(out_);
  ProcessStartResult started = processes_.Create(request);
  if (started.process) {
    started.process = std::make_unique<RecordedProcess>(std::move(started.process), exit_code_);
  }
  return started;
}

void StoppableClock::Sleep(std::chrono::milliseconds duration) {
  // Without the signals held there is no descriptor to wait on, so the plain sleep is used.
  if (!stops_.held()) return clock_.Sleep(duration);
  // The deadline is fixed once, so a poll cut short after 200 ms of a 500 ms sleep waits only 300
  // ms more.
  const auto until = clock_.Ticks() + duration;
  while (stops_.Received() == 0) {
    const auto left = until - clock_.Ticks();
    if (left.count() <= 0) return;
    pollfd watch{stops_.fd(), POLLIN, 0};
    ::poll(&watch, 1, static_cast<int>(left.count()));
  }
}

DiskResult StartMounts::Sync(const MountedPartition& mount) {
  if (stops_.Received() != 0) return Stopped();
  return mounts_.Sync(mount);
}

DiskResult StartMounts::Unmount(const MountedPartition& mount) {
  if (stops_.Received() != 0) return Stopped();
  return mounts_.Unmount(mount);
}

DiskResult StartMounts::Mount(const MountedPartition& mount) {
  const DiskResult result = mounts_.Mount(mount);
  // Sticky: one failed mount keeps it true however many later mounts succeed.
  mount_back_failed_ = mount_back_failed_ || !result.ok();
  return result;
}

}  // namespace kelvane::cli
