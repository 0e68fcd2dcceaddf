#pragma once
// One record of a Start's steps, written as the Start goes by its two writers: the journal
// (what the clean-up must undo: saved before each change, removed last) and the log (what
// happened, kept for the user). The frame, the roads and the Start's recorded services
// (recorded_services.h) tell it each step; finishing an interrupted Start takes up its record
// again, so that the same log tells how it ended.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/processes.h"
#include "start/start_journal.h"
#include "store/vm_entry.h"
#include "vbox/vm_edit_observer.h"

namespace kelvane {

struct RecordServices {
  FileSystem& files;
  const Clock& clock;
  const Locale& locale;
  const Processes& processes;
  // A path of the core as the host names it, for the user (Linux: "/" for "\").
  std::function<std::wstring(const std::wstring&)> host_path;
};

class StartRecord : public VmEditObserver {
 public:
  // `folder` holds the journals and the Logs folder; empty: nothing is recorded.
  StartRecord(RecordServices services, std::wstring folder);
  StartRecord(const StartRecord&) = delete;
  StartRecord& operator=(const StartRecord&) = delete;

  // A Start of `entry` begins: the folders are made where missing, the log and the journal are
  // written, and the oldest logs beyond the newest 20 are removed. The journal's save: an
  // error code, 0 when it was saved.
  std::uint32_t Begin(const VMentry& entry);
  // The journal of an interrupted Start (saved at `journal_path`) is taken up: its log goes on.
  void Resume(StartJournal journal, std::wstring journal_path);
  // Begun or resumed, with a folder to write to.
  bool active() const { return !journal_path_.empty(); }

  const StartJournal& journal() const { return journal_; }
  // The log as the user finds it (empty when there is none).
  std::wstring LogForUser() const;
  const std::wstring& journal_path() const { return journal_path_; }

  // --- the log ---
  // One line after the time of day; a text of several lines goes on indented.
  void Line(std::wstring_view text);
  // Writes the log when lines were added since it was last written.
  void Flush();
  // The hypervisor appends its standard error to the log itself: from here to EndCapture the
  // log is not written over. The file it appends to.
  std::wstring BeginCapture();
  // What it wrote (as bytes, in its own encoding), now part of the log after the lines told
  // meanwhile, below `head`.
  std::string EndCapture(std::wstring_view head);

  // --- steps the journal keeps; each is saved before the change it announces ---
  // The drives the entry's names resolved to, for the log with their lengths as read.
  void DrivesResolved(const VMentry& entry, DriveNumber first, DriveNumber second);
  void NoteDriveLength(DriveNumber drive, std::int64_t length) { lengths_[drive.value()] = length; }
  // The drive's name in the entry, when it is one of the resolved drives.
  std::string DriveName(DriveNumber drive) const;
  void VolumeTaken(const std::wstring& volume);
  void VolumesReleased();
  void PartitionTaken(const MountedPartition& mount);
  void PartitionBack(const MountedPartition& mount);
  // VmEditObserver
  void SettingsFileRead(const ResolvedVm& vm, const ListsBefore& lists) override;
  void DescriptorWriting(const std::wstring& path, const std::string& text) override;
  // The drives are out of the settings file again and their descriptors deleted.
  void DrivesRemoved();
  void UefiStoreCreating(const std::wstring& path);
  void UefiStoreReady();
  void HypervisorStarted(ProcessStamp stamp);
  // Any other change of the journal (finishing an interrupted Start), saved at once.
  void Update(const std::function<void(StartJournal&)>& change);

  // The Start's end: a Start removes its journal; a finishing keeps it while work is left.
  void End(bool keep_unfinished = false);

 private:
  std::uint32_t SaveJournal();
  void WriteLog();
  std::wstring Now() const;

  RecordServices s_;
  std::wstring folder_;
  std::wstring journal_path_;
  std::wstring log_path_;
  StartJournal journal_;
  std::string text_;      // the log, UTF-8 with CR LF line ends
  bool unwritten_ = false;  // lines added since the log was written
  std::optional<std::size_t> capture_from_;  // the log's length on disk while the hypervisor writes
  std::map<std::uint8_t, std::int64_t> lengths_;
  DriveNumber first_;
  DriveNumber second_;
  std::optional<std::uint64_t> vm_started_at_;
};

}  // namespace kelvane
