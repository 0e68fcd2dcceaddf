/*
 * Each Recorded class passes the calls it overrides to the service it was built around and writes
 * lines into the shared StartRecord around them. The caller gets the same results it would get
 * without the wrapper. Objects handed back by Create and by the drive and volume opens are wrapped
 * in turn, so a process's waits and a device's control codes reach the log long after the call
 * that opened them. Timings come from the one Clock: a process's start and end, and the first and
 * last lock attempt on a volume. Recorders owns the four wrappers. RecordedServices exposes a
 * StartServices with those four in place of the host's own and all other members unchanged.
 */
#include "start/recorded_services.h"

#include "lang/messages.h"
#include "platform/disk_ioctl.h"

namespace kelvane {
namespace {

std::wstring Number(std::uint32_t value) { return std::to_wstring(value); }

// Added to the line of a failing step; for example, error 5 gives " (error 5)".
std::wstring Error(std::uint32_t error) { return L" (error " + Number(error) + L")"; }

// "12.3 s".
std::wstring Seconds(std::chrono::milliseconds duration) {
  // Truncates to tenths. 12345 ms gives 123 tenths, written "12" "." "3", so "12.3 s"; 99 ms gives
  // "0.0 s".
  const long long tenths = duration.count() / 100;
  return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10) + L" s";
}

std::wstring Milliseconds(std::chrono::milliseconds duration) { return std::to_wstring(duration.count()) + L" ms"; }

// A value the switch does not list falls through to "?".
std::wstring AnswerName(MessageResult answer) {
  switch (answer) {
    case MessageResult::Ok: return L"OK";
    case MessageResult::Cancel: return L"Cancel";
    case MessageResult::Yes: return L"Yes";
    case MessageResult::No: return L"No";
    case MessageResult::Retry: return L"Retry";
    case MessageResult::Abort: return L"Abort";
    case MessageResult::Ignore: return L"Ignore";
  }
  return L"?";
}

// Logs each box before it is shown and the chosen button after it, and adds the log's name to
// failure boxes.
class RecordedBoxes : public MessageBoxes {
 public:
  RecordedBoxes(MessageBoxes& boxes, const Language& language, StartRecord& record)
      : boxes_(boxes), language_(language), record_(record) {}

  MessageResult Show(const MessageBoxRequest& request) override {
    MessageBoxRequest shown = request;
    // A box counts as a failure report only when OK is its sole button and it carries a warning or
    // error icon; questions and notices are shown as asked.
    const bool failure = request.buttons == MessageButtons::Ok &&
                         (request.icon == MessageIcon::Warning || request.icon == MessageIcon::Error);
    // The hint goes only into the shown copy and only while the record is active; the log gets the
    // text as the caller wrote it.
    if (failure && record_.active()) {
      shown.text += L"\r\n\r\n" + MessageText(language_, Msg::SeeLog, {record_.LogForUser()});
    }
    record_.Line(L"Message \"" + request.caption + L"\":\r\n" + request.text);
    // The record is flushed before the call blocks while it waits for the user.
    record_.Flush();
    const MessageResult answer = boxes_.Show(shown);
    // An OK-only box has one possible answer, so only boxes that offer a choice get an Answer
    // line.
    if (request.buttons != MessageButtons::Ok) record_.Line(L"Answer: " + AnswerName(answer));
    return answer;
  }

 private:
  MessageBoxes& boxes_;
  const Language& language_;
  StartRecord& record_;
};

// started_ is read at construction, which RecordedProcesses does right after the process was
// created, so running times count from there.
class RecordedProcess : public RunningProcess {
 public:
  RecordedProcess(std::unique_ptr<RunningProcess> process, StartRecord& record, const Clock& clock)
      : process_(std::move(process)), record_(record), clock_(clock), started_(clock.Ticks()) {}

  WaitResult Wait(std::chrono::milliseconds timeout) override {
    const WaitResult result = process_->Wait(timeout);
    // Only the first Ended is stamped, so later waits on a finished process keep the time its end
    // was first seen.
    if (result == WaitResult::Ended && !ended_) ended_ = clock_.Ticks();
    // Every timeout adds a line; a process started at 1000 ms and still running at 6000 ms is told
    // as "still runs after 5.0 s".
    if (result == WaitResult::TimedOut) {
      record_.Line(L"Process " + Number(Id()) + L" still runs after " + Seconds(clock_.Ticks() - started_));
    }
    if (result == WaitResult::Failed) record_.Line(L"The wait for process " + Number(Id()) + L" failed");
    return result;
  }

  std::optional<std::uint32_t> ExitCode() override {
    const std::optional<std::uint32_t> code = process_->ExitCode();
    // The end is told once, and only after a Wait has seen it; calls before that return the code
    // with no line. Started at 1000 ms and seen ended at 13345 ms gives " after 12.3 s".
    if (ended_ && !told_) {
      told_ = true;
      const std::wstring after = L" after " + Seconds(*ended_ - started_);
      record_.Line(code ? L"Process " + Number(Id()) + L" ended with exit code " + Number(*code) + after
                        : L"Process " + Number(Id()) + L" ended" + after + L"; its exit code could not be read");
    }
    return code;
  }

  std::uint32_t Id() const override { return process_->Id(); }

 private:
  std::unique_ptr<RunningProcess> process_;
  StartRecord& record_;
  const Clock& clock_;
  std::chrono::milliseconds started_;
  std::optional<std::chrono::milliseconds> ended_;
  bool told_ = false;
};

class RecordedProcesses : public Processes {
 public:
  RecordedProcesses(Processes& processes, StartRecord& record, const Clock& clock)
      : processes_(processes), record_(record), clock_(clock) {}

  // The command line is logged and flushed before the creation is attempted, so it is in the log
  // whether or not the process starts.
  ProcessStartResult Create(const ProcessRequest& request) override {
    record_.Line(L"Starting: " + request.command_line);
    record_.Flush();
    ProcessStartResult started = processes_.Create(request);
    // A failed start is returned as it came, with no wrapper; a started process is wrapped so its
    // waits and exit code reach the log.
    if (!started.process) {
      record_.Line(L"It could not be started" + Error(started.error));
      return started;
    }
    record_.Line(L"Process " + Number(started.process->Id()) + L" started");
    started.process = std::make_unique<RecordedProcess>(std::move(started.process), record_, clock_);
    return started;
  }
  // Self and RunningSince only ask about processes and pass straight through.
  ProcessStamp Self() const override { return processes_.Self(); }
  std::optional<std::uint64_t> RunningSince(std::uint32_t id) const override { return processes_.RunningSince(id); }

 private:
  Processes& processes_;
  StartRecord& record_;
  const Clock& clock_;
};

// A volume in the log: its letter for "\\.\E:", else the path that opens it.
std::wstring VolumeName(const std::wstring& path) {
  // "\\.\E:" is six characters with the letter at index 4 and the colon at index 5, so it is
  // logged as "Volume E"; any other path is logged whole.
  const bool lettered = path.size() == 6 && path.rfind(L"\\\\.\\", 0) == 0 && path[5] == L':';
  return L"Volume " + (lettered ? path.substr(4, 1) : path);
}

// For a physical drive (drive_ set), reports the length and partition re-reads; for a prepared
// volume (volume_ set), reports the lock, dismount, flush and release.
class RecordedDevice : public DiskDevice {
 public:
  // A volume opened to be prepared, or a physical drive.
  RecordedDevice(std::unique_ptr<DiskDevice> device, StartRecord& record, const Clock& clock,
                 std::optional<std::wstring> volume, DriveNumber drive)
      : device_(std::move(device)), record_(record), clock_(clock), volume_(volume), drive_(drive) {}

  // Only volumes are told. A lock that was tried but never granted is summed up here: the attempt
  // count, the span from first to last try and the last error, because Locking tells only the
  // first refusal.
  ~RecordedDevice() override {
    if (!volume_) return;
    if (lock_attempts_ > 0 && !locked_) {
      record_.Line(Name() + L": not locked after " + Number(lock_attempts_) + L" attempts in " +
                   Milliseconds(last_attempt_ - first_attempt_) + Error(last_error_));
    }
    record_.Line(Name() + L": released");
  }

  DiskControlResult Control(std::uint32_t code, const void* in, std::size_t in_size, void* out,
                            std::size_t out_size) override {
    const DiskControlResult result = device_->Control(code, in, in_size, out, out_size);
    // The length reaches the record only for a physical drive, and only when the call returned at
    // least the eight bytes of the 64-bit value read from the start of `out`.
    if (code == ioctl::kDiskGetLengthInfo && !drive_.IsNone() && result.ok() && result.returned >= 8) {
      record_.NoteDriveLength(drive_, ioctl::ReadI64({static_cast<const std::uint8_t*>(out), 8}, 0));
    }
    if (code == ioctl::kDiskUpdateProperties && !drive_.IsNone()) {
      record_.Line(L"Drive " + Number(drive_.value()) +
                   (result.ok() ? L": asked to read its partitions again"
                                : L": could not be asked to read its partitions again" + Error(result.error)));
    }
    // Past this point only volumes are logged; a physical drive's other codes pass silently.
    if (!volume_) return result;
    if (code == ioctl::kLockVolume) Locking(result);
    if (code == ioctl::kDismountVolume) {
      record_.Line(Name() + (result.ok() ? L": dismounted" : L": could not be dismounted" + Error(result.error)));
    }
    return result;
  }

  DiskResult Flush() override {
    const DiskResult result = device_->Flush();
    // A physical drive's flush passes without a line.
    if (volume_) record_.Line(Name() + (result.ok() ? L": flushed" : L": not flushed" + Error(result.error)));
    return result;
  }
  VolumeNamesResult HostVolumes() override { return device_->HostVolumes(); }

 private:
  std::wstring Name() const { return VolumeName(*volume_); }

  // The lock is tried again and again behind the progress dialog: its first refusal and its
  // outcome are told, with the time it took.
  void Locking(const DiskControlResult& result) {
    // Each call counts as one attempt, and the first also sets first_attempt_. Tries at 500, 700
    // and 900 ms, with the third granted, give "locked after 400 ms (3 attempts)".
    last_attempt_ = clock_.Ticks();
    if (lock_attempts_++ == 0) first_attempt_ = last_attempt_;
    if (result.ok()) {
      locked_ = true;
      record_.Line(Name() + L": locked after " + Milliseconds(last_attempt_ - first_attempt_) + L" (" +
                   Number(lock_attempts_) + (lock_attempts_ == 1 ? L" attempt)" : L" attempts)"));
      return;
    }
    // Kept for the destructor, which reports a lock that was never granted.
    last_error_ = result.error;
    if (lock_attempts_ == 1) record_.Line(Name() + L": the lock was refused" + Error(result.error) + L", trying again");
  }

  std::unique_ptr<DiskDevice> device_;
  StartRecord& record_;
  const Clock& clock_;
  std::optional<std::wstring> volume_;  // the path that opened it
  DriveNumber drive_;
  std::uint32_t lock_attempts_ = 0;
  bool locked_ = false;
  std::uint32_t last_error_ = 0;
  // Clock ticks of the first and last lock attempt; these mean something only once lock_attempts_
  // is above zero.
  std::chrono::milliseconds first_attempt_{};
  std::chrono::milliseconds last_attempt_{};
};

// The opens hand back RecordedDevice wrappers; the enumeration, type and error-mode calls pass
// through unlogged.
class RecordedDisks : public DiskService {
 public:
  RecordedDisks(DiskService& disks, StartRecord& record, const Clock& clock)
      : disks_(disks), record_(record), clock_(clock) {}

  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override {
    DiskOpenResult opened = disks_.OpenPhysicalDrive(number, access);
    if (opened.device) {
      // Every opened drive is wrapped, whatever the access, with its number and no volume path, so
      // only its length and partition re-reads are logged.
      opened.device = std::make_unique<RecordedDevice>(std::move(opened.device), record_, clock_, std::nullopt, number);
    }
    return opened;
  }
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override {
    // Builds the same "\\.\X:" form that VolumeName shortens back to the letter.
    const std::wstring path = std::wstring(L"\\\\.\\") + static_cast<wchar_t>(letter) + L":";
    // VolumeTaken comes before the open, so a read-write volume reaches the journal even when the
    // open then fails.
    if (access == DiskAccess::ReadWrite) record_.VolumeTaken(path);
    return Recorded(path, access, disks_.OpenVolume(letter, access));
  }
  DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override {
    if (access == DiskAccess::ReadWrite) record_.VolumeTaken(path);
    return Recorded(path, access, disks_.OpenVolumePath(path, access));
  }
  VolumeNamesResult FindVolumes() override { return disks_.FindVolumes(); }
  VolumeNamesResult VolumePathNames(const std::wstring& volume_name) override {
    return disks_.VolumePathNames(volume_name);
  }
  VolumeNameResult VolumePathOf(const std::wstring& path) override { return disks_.VolumePathOf(path); }
  VolumeNameResult VolumeNameOf(const std::wstring& mount_point) override { return disks_.VolumeNameOf(mount_point); }
  DriveType VolumeRootType(const std::wstring& root) override { return disks_.VolumeRootType(root); }
  DriveType RootDriveType(char letter) override { return disks_.RootDriveType(letter); }
  std::uint32_t SetErrorMode(std::uint32_t mode) override { return disks_.SetErrorMode(mode); }

 private:
  // A volume is opened for reading and writing only to be prepared for the VM: that one is told
  // and its steps are.
  DiskOpenResult Recorded(const std::wstring& path, DiskAccess access, DiskOpenResult opened) {
    // Read-only opens come back untouched and unlogged.
    if (access != DiskAccess::ReadWrite) return opened;
    if (!opened.device) {
      record_.Line(VolumeName(path) + L": could not be opened" + Error(opened.error));
      return opened;
    }
    record_.Line(VolumeName(path) + L": opened");
    // NoDrive keeps the drive-only codes in Control from firing for a volume.
    opened.device = std::make_unique<RecordedDevice>(std::move(opened.device), record_, clock_, path, NoDrive);
    return opened;
  }

  DiskService& disks_;
  StartRecord& record_;
  const Clock& clock_;
};

// Sync, Unmount and Mount are logged with their outcome; the list and lookup queries pass through.
class RecordedMounts : public PartitionMounts {
 public:
  RecordedMounts(PartitionMounts& mounts, StartRecord& record, const Locale& locale)
      : mounts_(mounts), record_(record), locale_(locale) {}

  std::vector<MountedPartition> Mounted() override { return mounts_.Mounted(); }
  DiskResult Sync(const MountedPartition& mount) override {
    const DiskResult result = mounts_.Sync(mount);
    record_.Line(Name(mount) + (result.ok() ? L": synced" : L": not synced" + Error(result.error)));
    return result;
  }
  DiskResult Unmount(const MountedPartition& mount) override {
    // PartitionTaken comes before the unmount, so the journal holds the partition whatever the
    // unmount returns.
    record_.PartitionTaken(mount);
    const DiskResult result = mounts_.Unmount(mount);
    record_.Line(Name(mount) + (result.ok() ? L": unmounted" : L": could not be unmounted" + Error(result.error)));
    return result;
  }
  DiskResult Mount(const MountedPartition& mount) override {
    const DiskResult result = mounts_.Mount(mount);
    record_.Line(Name(mount) + (result.ok() ? L": mounted back" : L": could not be mounted back" + Error(result.error)));
    // PartitionBack is called only when the mount succeeded; a partition that could not be mounted
    // back is not reported as back.
    if (result.ok()) record_.PartitionBack(mount);
    return result;
  }
  std::vector<DrivePartition> Partitions(DriveNumber drive) override { return mounts_.Partitions(drive); }
  DriveNumber DriveHoldingFile(const std::wstring& path) override { return mounts_.DriveHoldingFile(path); }

 private:
  // Device and mount point are 8-bit texts, turned into wide text through the locale's code page.
  std::wstring Name(const MountedPartition& m) const {
    return locale_.FromCodePage(m.device) + L" on " + locale_.FromCodePage(m.mount_point);
  }

  PartitionMounts& mounts_;
  StartRecord& record_;
  const Locale& locale_;
};

}  // namespace

// Each wrapper keeps references to the host service it wraps, the record and the clock or locale,
// so these must outlive it.
struct RecordedServices::Recorders {
  Recorders(const StartServices& os, const Language& language, StartRecord& record)
      : boxes(os.boxes, language, record),
        processes(os.processes, record, os.clock),
        disks(os.disks, record, os.clock),
        mounts(os.mounts, record, os.locale) {}
  RecordedBoxes boxes;
  RecordedProcesses processes;
  RecordedDisks disks;
  RecordedMounts mounts;
};

// services_ is filled by position in StartServices' member order, with the four wrappers in their
// slots. recorders_ is declared first, so the wrappers exist before references to them are taken,
// and the unique_ptr keeps their addresses fixed.
RecordedServices::RecordedServices(const StartServices& os, const Language& language, StartRecord& record)
    : recorders_(std::make_unique<Recorders>(os, language, record)),
      services_{recorders_->disks, recorders_->boxes, os.error_texts, os.locale,
                os.files, os.clock, recorders_->processes, os.progress,
                os.clipboard, os.cdrom_drives, os.qemu_host, recorders_->mounts} {}

// Defined here, where Recorders is complete, as unique_ptr's deleter needs the complete type.
RecordedServices::~RecordedServices() = default;

}  // namespace kelvane
