#pragma once
// Starting a program with posix_spawn and waiting for it.
#include <chrono>
#include <string>
#include <vector>

#include "platform/linux/stop_signals.h"
#include "platform/processes.h"
#include "platform/program_output.h"

namespace kelvane::linux_host {

// The command line is split as the Microsoft C runtime splits it (command_line_split.h) and
// the program is started with the program's environment and standard handles, so QEMU's
// messages reach the terminal. A program named without a "/" is looked for on PATH. A
// program has no window to show, so `show` is not used; the priority class becomes a nice
// value (raising it needs privileges, and a refusal is ignored as Windows would not refuse).
// An exit by a signal reads as 128 + the signal's number, as in a shell. A standard error
// asked for in a file goes there through a pipe that the waits copy, to the terminal as well.
// A process's start time is the boot's time in clock ticks plus /proc/<id>/stat's start time.
//
// With `stops`, a program is started with the stop signals unblocked even while they are held,
// and waiting for it without a time limit passes every stop signal that arrives meanwhile on to
// it (one from the terminal has reached it already) and goes on waiting for its end, so that a
// program that ends cleanly on them can do so.
class LinuxProcesses : public Processes {
 public:
  explicit LinuxProcesses(StopSignals* stops = nullptr, std::string proc_root = "/proc")
      : stops_(stops), proc_root_(std::move(proc_root)) {}
  ProcessStartResult Create(const ProcessRequest& request) override;
  ProcessStamp Self() const override;
  std::optional<std::uint64_t> RunningSince(std::uint32_t id) const override;

 private:
  StopSignals* stops_;
  std::string proc_root_;
};

// The start time of process `id` below `proc_root` (normally /proc) while it runs; nothing for
// no such process, or one that has ended and waits to be reaped.
std::optional<std::uint64_t> ProcessStartTime(const std::string& proc_root, std::uint32_t id);

// The nice value a priority class asks for.
int NiceValueFor(std::uint32_t creation_flags);

// What a short-lived program wrote to its standard output, or nothing when it could not be
// started, did not end within `timeout` (it is killed then) or did not exit with 0.
ProgramOutput RunForOutput(const std::vector<std::string>& arguments,
                           std::chrono::milliseconds timeout);

}  // namespace kelvane::linux_host
