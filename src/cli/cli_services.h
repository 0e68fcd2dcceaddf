#pragma once
// What the command puts where the Windows program has windows and devices it lacks here.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cdrom_drives.h"
#include "platform/fonts.h"
#include "platform/guid.h"
#include "platform/processes.h"
#include "platform/progress.h"
#include "platform/top_level_windows.h"
#include "start/start_frame.h"

namespace kelvane::cli {

// No main window: nothing to hide or show.
class NoStartWindow : public StartWindowPort {
 public:
  void HideMainWindow() override {}
  void ShowMainWindow() override {}
  void ReleaseStartButton() override {}
};

// CD/DVD devices are found by their Windows drive letters; on Linux there are none, so an
// entry's CD/DVD device is reported missing (an ISO image works).
class NoCdromDrives : public CdromDrives {
 public:
  std::vector<std::string> Values(std::string_view) override { return {}; }
};

// No list font to check the configuration's font name against.
class NoFonts : public Fonts {
 public:
  std::vector<std::wstring> ScreenFontNames() const override { return {}; }
};

// The VirtualBox road's services: the command starts only QEMU entries, so none is ever asked;
// should one be, it finds no window, no process, no identifier and no dialog.
class NoWindows : public TopLevelWindows {
 public:
  std::vector<TopLevelWindowInfo> Enumerate() const override { return {}; }
  bool IsVisible(WindowHandle) const override { return false; }
  bool IsMinimized(WindowHandle) const override { return false; }
  void Restore(WindowHandle) override {}
  void BringToFront(WindowHandle) override {}
  bool Exists(WindowHandle) const override { return false; }
  std::wstring CurrentTitle(WindowHandle) const override { return {}; }
  std::wstring CurrentClass(WindowHandle) const override { return {}; }
  void PostClose(WindowHandle) override {}
  void SetTopmost(WindowHandle, bool) override {}
  ProcessId ProcessIdOf(WindowHandle) const override { return 0; }
  std::vector<ProcessSnapshotEntry> ProcessSnapshot() const override { return {}; }
  bool TerminateProcess(ProcessId, std::uint32_t) override { return false; }
};

class NoInfoDialog : public InfoDialog {
 public:
  bool ShowModal(const InfoRequest&) override { return false; }
};

class NoGuids : public GuidGenerator {
 public:
  std::optional<Guid> NewGuid() override { return std::nullopt; }
};

// Says on the terminal which command line is started, and remembers the exit code of the
// process, which decides the command's own.
class EchoingProcesses : public Processes {
 public:
  EchoingProcesses(Processes& processes, std::FILE* out) : processes_(processes), out_(out) {}
  ProcessStartResult Create(const ProcessRequest& request) override;
  // The exit code of the last process once it was asked; nothing before.
  std::optional<std::uint32_t> exit_code() const { return exit_code_; }

 private:
  Processes& processes_;
  std::FILE* out_;
  std::optional<std::uint32_t> exit_code_;
};

// While a Start runs, Ctrl-C (and SIGTERM, SIGHUP) must not end the command before its clean-up
// has mounted the partitions back. The signals get a handler that does nothing: a question
// being asked then reads no answer (No), QEMU, which the terminal's Ctrl-C reaches as well,
// ends with the default action (a handler does not survive exec), and the clean-up runs. The
// previous handlers come back afterwards.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace kelvane::cli
