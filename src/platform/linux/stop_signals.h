#pragma once
// The requests to stop that reach the command: SIGINT (Ctrl-C), SIGTERM (kill, a service
// manager) and SIGHUP (the terminal went away).
//
// While they are held (Hold) they are blocked and read from a signalfd instead: no default
// action ends the command before its clean-up has run and no handler interrupts a step
// halfway. The command asks between its steps whether one came (Received), and every wait that
// must end on one polls fd(). Programs started meanwhile get them unblocked (LinuxProcesses).
#include <csignal>
#include <vector>

#include "platform/linux/unique_fd.h"

namespace kelvane::linux_host {

struct StopSignal {
  int number = 0;
  // Sent by the kernel: the terminal sends Ctrl-C and a hang-up to its whole foreground process
  // group, so a program started from the same terminal has had it already.
  bool from_terminal = false;
};

class StopSignals {
 public:
  StopSignals() = default;
  ~StopSignals() { Release(); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Holds them back from now on; false (with nothing held) when the system refuses.
  bool Hold();
  // Gives them their previous handling back; what arrived meanwhile stays counted.
  void Release();
  bool held() const { return static_cast<bool>(fd_); }

  // Readable while one waits to be taken; -1 when none is held.
  int fd() const { return fd_.get(); }
  // Those that arrived since the last call, in order, without waiting.
  std::vector<StopSignal> Take();
  // The number of the first that arrived (taking what waits); 0 for none.
  int Received();

  // The signals this class holds back, for a mask of one's own.
  static sigset_t Set();

 private:
  UniqueFd fd_;
  sigset_t previous_mask_{};
  int first_ = 0;
};

// Scoped Hold: held from construction to destruction.
class HeldStopSignals {
 public:
  explicit HeldStopSignals(StopSignals& signals) : signals_(signals) { signals_.Hold(); }
  ~HeldStopSignals() { signals_.Release(); }
  HeldStopSignals(const HeldStopSignals&) = delete;
  HeldStopSignals& operator=(const HeldStopSignals&) = delete;

 private:
  StopSignals& signals_;
};

}  // namespace kelvane::linux_host
