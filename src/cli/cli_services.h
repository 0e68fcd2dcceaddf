#pragma once
// Every service the command uses, made once for a run: the Linux implementations, and the
// terminal where the Windows program has windows and devices it lacks here.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/terminal.h"
#include "lang/english_document.h"
#include "lang/language.h"
#include "platform/cdrom_drives.h"
#include "platform/environment.h"
#include "platform/fonts.h"
#include "platform/linux/clock_linux.h"
#include "platform/linux/disk_linux.h"
#include "platform/linux/error_text_linux.h"
#include "platform/linux/file_system_linux.h"
#include "platform/linux/file_version_linux.h"
#include "platform/linux/locale_linux.h"
#include "platform/linux/partition_mounts_linux.h"
#include "platform/linux/processes_linux.h"
#include "platform/linux/qemu_host_linux.h"
#include "platform/linux/resources_linux.h"
#include "platform/processes.h"
#include "platform/progress.h"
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

// Says on the terminal which command line is started, and remembers the exit code of the
// process, which decides the command's own.
class EchoingProcesses : public Processes {
 public:
  EchoingProcesses(Processes& processes, std::FILE* out) : processes_(processes), out_(out) {}
  ProcessStartResult Create(const ProcessRequest& request) override;
  ProcessStamp Self() const override { return processes_.Self(); }
  std::optional<std::uint64_t> RunningSince(std::uint32_t id) const override {
    return processes_.RunningSince(id);
  }
  // The exit code of the last process once it was asked; nothing before.
  std::optional<std::uint32_t> exit_code() const { return exit_code_; }

 private:
  Processes& processes_;
  std::FILE* out_;
  std::optional<std::uint32_t> exit_code_;
};

// The command's services, each made once. The disks are read when it is made (sysfs and the
// mount table, at `paths`), so a drive number means the same disk for the whole run. There is
// no VirtualBox road: the command refuses VirtualBox entries.
struct CommandServices {
  CommandServices(const linux_host::LinuxHostPaths& paths, std::FILE* err, std::FILE* in,
                  bool answer_yes, const Environment& environment)
      : boxes(err, in, answer_yes),
        disks(paths),
        echoing(processes, err),
        clipboard(err),
        progress(err),
        qemu_host(disks, versions, environment) {}
  CommandServices(const CommandServices&) = delete;
  CommandServices& operator=(const CommandServices&) = delete;

  linux_host::LinuxFileSystem files;
  TerminalMessageBoxes boxes;
  linux_host::LinuxErrorTexts error_texts;
  linux_host::LinuxLocale locale;
  linux_host::LinuxResources resources{{{kLanguageResourceType, kEnglishLanguage, EmbeddedEnglishDocument()}}};
  NoFonts fonts;
  linux_host::LinuxDisks disks;
  linux_host::LinuxPartitionMounts partition_mounts{disks};
  linux_host::LinuxClock clock;
  linux_host::LinuxFileVersions versions;
  linux_host::LinuxProcesses processes;
  EchoingProcesses echoing;  // the processes a Start creates
  TerminalClipboard clipboard;
  NoCdromDrives cdroms;
  TerminalProgress progress;
  linux_host::LinuxQemuHost qemu_host;

  StartServices start{disks, boxes, error_texts, locale, files, clock, echoing, progress,
                      clipboard, cdroms, qemu_host, partition_mounts};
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
