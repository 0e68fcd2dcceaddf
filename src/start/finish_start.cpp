#include "start/finish_start.h"

#include <algorithm>
#include <map>

#include "drives/find_drive.h"
#include "lang/messages.h"
#include "start/recorded_services.h"
#include "start/start_log.h"
#include "start/virtualbox_sequence.h"
#include "store/data_file.h"
#include "text/paths.h"

namespace kelvane {
namespace {

// A journal is a few lines; anything much longer is not one.
constexpr std::size_t kMaxJournalChars = 1 << 20;
constexpr std::uint32_t kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND

// What a finishing did, for its one message.
struct Report {
  std::vector<std::wstring> lines;
  bool failed = false;

  void Done(std::wstring line) { lines.push_back(std::move(line)); }
  void Failed(std::wstring line) {
    lines.push_back(std::move(line));
    failed = true;
  }
};

// One interrupted Start being finished: the system's services as its record sees them.
class Finishing {
 public:
  Finishing(StartServices& system, StartData& data, VirtualBoxRoad* virtualbox, StartRecord& record)
      : data_(data),
        virtualbox_(virtualbox),
        record_(record),
        recorded_(system, data.language, record),
        os_(recorded_.services()),
        host_{os_.disks, data.system_disks, data.last_system_error},
        volume_services_{host_, os_.boxes, data.language, os_.locale, os_.error_texts, os_.clock, os_.progress} {}

  // The clean-up's steps that touch the system, in their order: the disks read again, the
  // partitions mounted back, the drives taken out of the VM with their descriptor files, and a
  // UEFI variable store that was being made removed.
  Report Run() {
    const std::uint32_t previous_error_mode = os_.disks.SetErrorMode(kSemFailCriticalErrors);
    record_.Line(L"Finishing the clean-up of this Start, by process " + std::to_wstring(os_.processes.Self().id));
    ReadDisksAgain();
    MountPartitionsBack();
    TakeDrivesOutOfVm();
    RemoveUefiStore();
    os_.disks.SetErrorMode(previous_error_mode);
    return std::move(report_);
  }

 private:
  const StartJournal& journal() const { return record_.journal(); }
  std::wstring Text(Msg id, std::initializer_list<FormatArg> args) const { return MessageText(data_.language, id, args); }
  std::wstring Shown(const std::string& name) const { return os_.locale.FromCodePage(name); }
  std::wstring HostPath(const std::wstring& path) const { return os_.qemu_host.HostPath(path); }

  DriveNumber Drive(const std::string& name) {
    if (name.empty()) return NoDrive;
    const auto found = drives_.find(name);
    if (found != drives_.end()) return found->second;
    return drives_[name] = FindDriveByName(host_, name, data_.settings.ListOnlyUSBDrives);
  }

  // Windows released the volumes' locks with the program; their disks are read again.
  void ReadDisksAgain() {
    if (journal().volumes.empty()) return;
    for (const std::string& name : journal().drives) {
      const DriveNumber drive = Drive(name);
      if (drive.IsNone()) continue;
      UpdateDiskProperties(os_.disks, drive);
      report_.Done(Text(Msg::DisksReread, {Shown(name)}));
    }
    record_.VolumesReleased();
  }

  // Each partition is found again on its drive (by the drive's name) by its file system's
  // UUID, or by its number when it has none: device names may have moved since. They were
  // taken off innermost first, so they go back in the reverse order.
  void MountPartitionsBack() {
    const std::vector<JournalPartition> partitions = journal().partitions;
    std::vector<MountedPartition> mounted;
    if (!partitions.empty()) mounted = os_.mounts.Mounted();
    for (auto it = partitions.rbegin(); it != partitions.rend(); ++it) {
      const JournalPartition& p = *it;
      if (MountBack(p, mounted)) {
        record_.Update([&](StartJournal& j) { std::erase(j.partitions, p); });
      }
    }
  }

  // True when nothing is left to do for it.
  bool MountBack(const JournalPartition& p, const std::vector<MountedPartition>& mounted) {
    const std::wstring point = Shown(p.mount.mount_point);
    const DriveNumber drive = Drive(p.drive_name);
    if (drive.IsNone()) {
      const std::wstring line = Text(Msg::DriveNotAttached, {Shown(p.drive_name)});
      if (std::find(report_.lines.begin(), report_.lines.end(), line) == report_.lines.end()) report_.Done(line);
      return true;
    }
    std::optional<DrivePartition> found;
    for (const DrivePartition& candidate : os_.mounts.Partitions(drive)) {
      if (p.mount.uuid.empty() ? candidate.number == p.mount.partition : candidate.uuid == p.mount.uuid) {
        found = candidate;
      }
    }
    if (!found) {
      report_.Done(Text(Msg::PartitionNotFound, {static_cast<long long>(p.mount.partition), Shown(p.drive_name), point}));
      return true;
    }
    const std::wstring device = Shown(found->device);
    for (const MountedPartition& m : mounted) {
      if (m.device == found->device) {
        report_.Done(Text(Msg::AlreadyMounted, {device}));
        return true;
      }
    }
    MountedPartition mount = p.mount;
    mount.drive = drive;
    mount.device = found->device;
    mount.partition = found->number;
    const DiskResult result = os_.mounts.Mount(mount);
    if (!result.ok()) {
      report_.Failed(Text(Msg::MountBackFailed, {device, point, os_.error_texts.Text(result.error)}));
      return false;
    }
    report_.Done(Text(Msg::MountedBack, {device, point}));
    return true;
  }

  // The same removal as after a VM, with the settings of now.
  void TakeDrivesOutOfVm() {
    if (!journal().settings_file) return;
    const JournalSettingsFile file = *journal().settings_file;
    const std::wstring shown = HostPath(file.path);
    if (!data_.settings.RemoveDriveAfterClosing) {
      report_.Done(Text(Msg::DrivesStay, {shown}));
      record_.DrivesRemoved();
      return;
    }
    if (!virtualbox_) {
      report_.Failed(Text(Msg::NoVirtualBoxHere, {shown}));
      return;
    }
    if (!os_.files.FileExists(file.path)) {
      report_.Done(Text(Msg::VmFileGone, {shown}));
      DeleteDescriptors();
      return;
    }
    VMentry entry;
    entry.Name = journal().entry;
    entry.Type = VMType::VirtualBox;
    entry.VMID = file.vm_id;
    entry.PathToVM = file.path;
    StartSession session;
    StartContext start{os_, data_, entry, session, host_, volume_services_, record_};
    const std::optional<RemoveResult> removed =
        RemoveDrivesAfterInterruptedStart(start, *virtualbox_, {file.path, file.vm_id}, file.lists_before);
    if (!removed) {
      report_.Failed(Text(Msg::RemovalNotDone, {shown}));
    } else if (removed->saved_state) {
      report_.Done(Text(Msg::SavedStateKept, {shown}));
      record_.DrivesRemoved();
    } else if (!removed->ok) {
      report_.Failed(Text(Msg::RemovalFailed, {shown, removed->reason}));
    } else {
      report_.Done(Text(Msg::DrivesTakenOut, {shown}));
      DeleteDescriptors();
    }
  }

  // Only the descriptor files that still hold what that Start wrote.
  void DeleteDescriptors() {
    const std::vector<JournalDescriptor> descriptors = journal().descriptors;
    for (const JournalDescriptor& d : descriptors) {
      const std::wstring shown = HostPath(d.path);
      const FileReadResult read = os_.files.ReadFile(d.path, static_cast<std::size_t>(d.size) + 1);
      bool left = false;
      if (!read.ok()) {
        if (read.error != kFileNotFound) {
          report_.Failed(Text(Msg::DeleteFailed, {shown, os_.error_texts.Text(read.error)}));
          left = true;
        }
      } else if (read.bytes.size() != d.size || ContentHash(read.bytes) != d.hash) {
        report_.Done(Text(Msg::DescriptorChanged, {shown}));
      } else if (const FileResult removed = os_.files.RemoveFile(d.path); !removed.ok()) {
        report_.Failed(Text(Msg::DeleteFailed, {shown, os_.error_texts.Text(removed.error)}));
        left = true;
      } else {
        report_.Done(Text(Msg::DescriptorDeleted, {shown}));
      }
      if (!left) record_.Update([&](StartJournal& j) { std::erase(j.descriptors, d); });
    }
    if (journal().descriptors.empty()) record_.Update([](StartJournal& j) { j.settings_file.reset(); });
  }

  // A store the Start was making when it was interrupted: QEMU never used it.
  void RemoveUefiStore() {
    if (!journal().uefi_store) return;
    const std::wstring path = *journal().uefi_store;
    if (os_.files.FileExists(path)) {
      if (const FileResult removed = os_.files.RemoveFile(path); !removed.ok()) {
        report_.Failed(Text(Msg::DeleteFailed, {HostPath(path), os_.error_texts.Text(removed.error)}));
        return;
      }
      report_.Done(Text(Msg::UefiStoreRemoved, {HostPath(path)}));
    }
    record_.UefiStoreReady();
  }

  StartData& data_;
  VirtualBoxRoad* virtualbox_;
  StartRecord& record_;
  RecordedServices recorded_;
  StartServices& os_;
  HostDrives host_;
  VolumeServices volume_services_;
  std::map<std::string, DriveNumber> drives_;
  Report report_;
};

// Sets an unreadable journal aside and says so.
void SetAside(StartServices& os, const Language& language, const std::wstring& path) {
  const SetAsideResult set_aside = SetAsideUnreadable(os.files, path);
  const std::wstring shown = os.qemu_host.HostPath(path);
  if (set_aside.error == 0) {
    Tell(os.boxes, language, Msg::JournalUnreadable, {shown, os.qemu_host.HostPath(set_aside.aside)}, kNoWindow);
  } else {
    Tell(os.boxes, language, Msg::JournalCantSetAside, {shown, os.error_texts.Text(set_aside.error)}, kNoWindow);
  }
}

void FinishOne(StartServices& os, StartData& data, VirtualBoxRoad* virtualbox, const std::wstring& path) {
  const DataFileRead read = ReadDataFile(os.files, path, kMaxJournalChars);
  const std::optional<StartJournal> journal =
      read.failure == DataFileRead::Failure::None ? ParseJournal(read.text) : std::nullopt;
  if (!journal) return SetAside(os, data.language, path);
  if (journal->program == os.processes.Self()) return;

  const Language& language = data.language;
  const std::wstring started = journal->started;
  if (StillRuns(os.processes, journal->program)) {
    Tell(os.boxes, language, Msg::ProgramStillRuns,
         {journal->entry, started, static_cast<long long>(journal->program.id)}, kNoWindow);
    return;
  }
  if (journal->hypervisor && StillRuns(os.processes, *journal->hypervisor)) {
    Tell(os.boxes, language, Msg::VmStillRuns,
         {journal->entry, started, static_cast<long long>(journal->hypervisor->id)}, kNoWindow);
    return;
  }

  StartRecord record({os.files, os.clock, os.locale, os.processes,
                      [&os](const std::wstring& p) { return os.qemu_host.HostPath(p); }},
                     data.state_folder);
  record.Resume(*journal, path);
  // Interrupted before it changed anything: nothing to tell.
  if (!journal->HasWork()) return record.End();

  const Report report = Finishing(os, data, virtualbox, record).Run();
  record.End(/*keep_unfinished=*/true);
  std::wstring text = MessageText(language, Msg::JournalUnfinished, {journal->entry, started});
  for (const std::wstring& line : report.lines) text += L"\r\n- " + line;
  text += L"\r\n\r\n" + MessageText(language, report.failed ? Msg::JournalStepsLeft : Msg::JournalDone);
  text += L"\r\n\r\n" + MessageText(language, Msg::SeeLog, {record.LogForUser()});
  record.Line(L"Told the user:\r\n" + text);
  record.Flush();
  TellText(os.boxes, language, report.failed ? Msg::JournalStepsLeft : Msg::JournalUnfinished, std::move(text),
           kNoWindow);
}

}  // namespace

void FinishInterruptedStarts(StartServices& os, StartData& data, VirtualBoxRoad* virtualbox) {
  if (data.state_folder.empty()) return;
  const std::wstring pattern = JoinPath(data.state_folder, L"start-*" + std::wstring(kJournalExtension));
  for (const std::wstring& name : os.files.ListFiles(pattern)) {
    // Windows matches "*.journal" to longer extensions too, and a set-aside name is not a journal.
    if (!name.ends_with(kJournalExtension)) continue;
    FinishOne(os, data, virtualbox, JoinPath(data.state_folder, name));
  }
}

}  // namespace kelvane
