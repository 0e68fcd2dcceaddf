#pragma once
// Every service the command uses, made once for a run: the Linux implementations, and the
// terminal where the Windows program has windows and devices it lacks here.
#include <cstdio>
#include <functional>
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
#include "platform/linux/stop_signals.h"
#include "platform/processes.h"
#include "platform/progress.h"
#include "start/start_frame.h"

namespace kelvane::cli {

// What a test may put in place of the host's own services; the command itself replaces none.
struct HostReplacements {
  // The mounts a Start takes off and puts back, made over the host's own (which read the mount
  // table the command was given).
  std::function<std::unique_ptr<PartitionMounts>(PartitionMounts& host)> mounts;
  // Opens `path` with `flags` and closes it, as the check before a Start does: 0 or the errno.
  std::function<int(const std::string& path, int flags)> open_file;
};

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

// Says on the terminal which command line is started and remembers the exit code of the
// process, which decides the command's own. Once a stop signal came nothing is started.
class EchoingProcesses : public Processes {
 public:
  EchoingProcesses(Processes& processes, std::FILE* out, linux_host::StopSignals& stops)
      : processes_(processes), out_(out), stops_(stops) {}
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
  linux_host::StopSignals& stops_;
  std::optional<std::uint32_t> exit_code_;
};

// The Start's sleeps (WaitTimeToFlush, the steps of a retried unmount) end when a stop signal
// comes.
class StoppableClock : public Clock {
 public:
  StoppableClock(Clock& clock, linux_host::StopSignals& stops) : clock_(clock), stops_(stops) {}
  void Sleep(std::chrono::milliseconds duration) override;
  std::chrono::milliseconds Ticks() const override { return clock_.Ticks(); }
  std::chrono::system_clock::time_point Now() const override { return clock_.Now(); }

 private:
  Clock& clock_;
  linux_host::StopSignals& stops_;
};

// The Start's mounts: once a stop signal came nothing more is synced or unmounted (the
// clean-up still mounts back what was), and a mount that could not be put back is remembered.
class StartMounts : public PartitionMounts {
 public:
  StartMounts(PartitionMounts& mounts, linux_host::StopSignals& stops) : mounts_(mounts), stops_(stops) {}
  std::vector<MountedPartition> Mounted() override { return mounts_.Mounted(); }
  DiskResult Sync(const MountedPartition& mount) override;
  DiskResult Unmount(const MountedPartition& mount) override;
  DiskResult Mount(const MountedPartition& mount) override;
  std::vector<DrivePartition> Partitions(DriveNumber drive) override { return mounts_.Partitions(drive); }
  DriveNumber DriveHoldingFile(const std::wstring& path) override { return mounts_.DriveHoldingFile(path); }
  bool mount_back_failed() const { return mount_back_failed_; }

 private:
  PartitionMounts& mounts_;
  linux_host::StopSignals& stops_;
  bool mount_back_failed_ = false;
};

// The command's services, each made once. The disks are read when it is made (sysfs and the
// mount table, at `paths`), so a drive number means the same disk for the whole run. There is
// no VirtualBox road: the command refuses VirtualBox entries. The stop signals are held only
// while a Start runs.
struct CommandServices {
  CommandServices(const linux_host::LinuxHostPaths& paths, std::FILE* err, std::FILE* in, AnswerPolicy policy,
                  const Environment& environment, const HostReplacements& replacements)
      : boxes(err, in, policy, stops),
        disks(paths),
        host_mounts(replacements.mounts ? replacements.mounts(partition_mounts) : nullptr),
        echoing(processes, err, stops),
        clipboard(err),
        progress(err, stops),
        qemu_host(disks, versions, environment) {}
  CommandServices(const CommandServices&) = delete;
  CommandServices& operator=(const CommandServices&) = delete;

  linux_host::StopSignals stops;
  linux_host::LinuxFileSystem files;
  TerminalMessageBoxes boxes;
  linux_host::LinuxErrorTexts error_texts;
  linux_host::LinuxLocale locale;
  linux_host::LinuxResources resources{{{kLanguageResourceType, kEnglishLanguage, EmbeddedEnglishDocument()}}};
  NoFonts fonts;
  linux_host::LinuxDisks disks;
  linux_host::LinuxPartitionMounts partition_mounts{disks};
  std::unique_ptr<PartitionMounts> host_mounts;  // a test's, in place of partition_mounts
  StartMounts start_mounts{host_mounts ? *host_mounts : partition_mounts, stops};
  linux_host::LinuxClock clock;
  StoppableClock start_clock{clock, stops};
  linux_host::LinuxFileVersions versions;
  linux_host::LinuxProcesses processes{&stops};
  EchoingProcesses echoing;  // the processes a Start creates
  TerminalClipboard clipboard;
  NoCdromDrives cdroms;
  TerminalProgress progress;
  linux_host::LinuxQemuHost qemu_host;

  StartServices start{disks,     boxes,   error_texts, locale, files,    start_clock,
                      echoing,   progress, clipboard,  cdroms, qemu_host, start_mounts};
};

}  // namespace kelvane::cli
