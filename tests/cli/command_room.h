#pragma once
// The room the command's process tests run in: the usual fake host tree, a configuration
// folder of the test's own, the command run with the tree's paths, and a stand-in QEMU.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "linux/fake_linux_tree.h"

namespace kelvane::testing {

inline constexpr char kStick[] = "Acme Flash, 14.9 GB";

// UTF-16LE with its mark, as the data files are written.
std::string Utf16File(const std::string& ascii_text);

class CommandRoom : public ::testing::Test {
 protected:
  CommandRoom();

  // The command (or `binary`) with the tree's paths (as options before `args`) and the room's
  // configuration folder.
  ProgramRun Kelvane(std::vector<std::string> args, const std::string& input = "",
                     std::map<std::string, std::optional<std::string>> environment = {},
                     const std::vector<SignalWhen>& signals = {}, const std::string& binary = KELVANE_BINARY);

  // Where the command keeps its Start logs and journals ($XDG_STATE_HOME).
  std::string State() const { return tree.root() + "/state"; }
  // The distribution's UEFI firmware folder of the tree (empty unless a test fills it).
  std::string Firmware() const { return tree.root() + "/ovmf"; }
  std::string EntriesBytes() const { return ReadWholeFile(config + "/kelvane/kelvane.vml"); }
  // kelvane.cfg with these lines.
  void Configure(const std::string& lines) const;

  // A stand-in QEMU, named by QemuPath with `configuration` (WaitTimeToFlush=0 unless it says
  // otherwise): tells no version; waits until a journal in FAKE_QEMU_JOURNALS names it; writes
  // its arguments, one a line, to FAKE_QEMU_LOG, FAKE_QEMU_SAYS to its standard error and its
  // process id to FAKE_QEMU_LOG.pid, waits FAKE_QEMU_SLEEP seconds, makes the file
  // FAKE_QEMU_DONE and exits with FAKE_QEMU_EXIT. As QEMU does, it ends with 0 on SIGINT,
  // SIGTERM and SIGHUP, writing the signal's name to FAKE_QEMU_LOG.signals.
  std::string StandInQemu(const std::string& configuration = "WaitTimeToFlush=0");

  FakeLinuxTree tree;
  std::string config;
};

}  // namespace kelvane::testing
