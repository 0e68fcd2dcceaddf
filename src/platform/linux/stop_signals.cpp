/*
 * Blocks the stop signals in the calling thread and reads them from a nonblocking signalfd. Hold
 * saves the mask it replaces, Release drains what waits and restores that mask, and first_ keeps
 * the first number taken across holds.
 */
#include "platform/linux/stop_signals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace kelvane::linux_host {

sigset_t StopSignals::Set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

bool StopSignals::Hold() {
  if (held()) return true;
  const sigset_t set = Set();
  // Blocking before the signalfd exists keeps a signal arriving in between from taking its default
  // action; if signalfd fails, the old mask comes back so nothing stays held.
  if (::pthread_sigmask(SIG_BLOCK, &set, &previous_mask_) != 0) return false;
  const int fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0) {
    ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
    return false;
  }
  fd_.reset(fd);
  return true;
}

void StopSignals::Release() {
  if (!held()) return;
  Take();  // those still waiting would otherwise take their default action at once
  fd_.reset();
  ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

std::vector<StopSignal> StopSignals::Take() {
  std::vector<StopSignal> taken;
  if (!held()) return taken;
  signalfd_siginfo info{};
  while (true) {
    const ssize_t n = ::read(fd_.get(), &info, sizeof info);
    if (n < 0 && errno == EINTR) continue;
    // An empty queue (EAGAIN) or a short read ends the loop.
    if (n != static_cast<ssize_t>(sizeof info)) break;
    // SI_KERNEL marks a signal the kernel sent, such as the terminal's Ctrl-C; one sent with kill
    // carries another code.
    const StopSignal signal{static_cast<int>(info.ssi_signo), info.ssi_code == SI_KERNEL};
    if (first_ == 0) first_ = signal.number;
    taken.push_back(signal);
  }
  return taken;
}

int StopSignals::Received() {
  Take();
  return first_;
}

}  // namespace kelvane::linux_host
