/*
 * Keeps one Start's journal and log in memory and writes them to disk. The step methods change the
 * journal through Update, which saves the whole journal atomically with write-through. Log lines
 * collect as UTF-8 in text_, and Flush rewrites the whole log file when some lines are new. Begin
 * or Resume must come first: until a journal path is set, active() is false and Line, Flush and
 * SaveJournal do nothing. Between BeginCapture and EndCapture the hypervisor appends to the log
 * file itself, so the log is not rewritten until that output has been read back.
 */
#include "start/start_record.h"

#include <algorithm>

#include "kelvane_version.h"
#include "start/start_log.h"
#include "store/atomic_save.h"
#include "store/data_file.h"
#include "store/text_lines.h"
#include "text/paths.h"
#include "text/utf.h"

namespace kelvane {
namespace {

// Far more than any Start writes, with QEMU's standard error; a larger log is not read back.
constexpr std::size_t kMaxLogBytes = 16u << 20;
// Fourteen spaces: the width of "10:00:00.123" plus the two spaces Line puts after it, so
// continued lines start under the text.
constexpr std::string_view kIndent = "              ";  // below the time of day

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

StartRecord::StartRecord(RecordServices services, std::wstring folder)
    : s_(std::move(services)), folder_(std::move(folder)) {}

std::wstring StartRecord::Now() const { return TimeOfDay(s_.locale.LocalTime(s_.clock.Now())); }

std::uint32_t StartRecord::Begin(const VMentry& entry) {
  // Without a folder the record stays inactive and 0 is returned, because no journal is written.
  if (folder_.empty()) return 0;
  const std::wstring logs = JoinPath(folder_, kLogsFolder);
  ForceDirectories(s_.files, folder_);
  ForceDirectories(s_.files, logs);
  const CalendarTime now = s_.locale.LocalTime(s_.clock.Now());
  const std::wstring stem = FreeStem(s_.files, logs, folder_, now);
  log_path_ = JoinPath(logs, stem + kLogExtension);
  journal_path_ = JoinPath(folder_, stem + kJournalExtension);

  journal_.program = s_.processes.Self();
  journal_.started = DateAndTime(now);
  journal_.entry = entry.Name;
  journal_.type = entry.Type;
  journal_.log = log_path_;
  journal_.drives = {entry.FirstDriveName, entry.SecondDriveName};
  text_ = "Kelvane " KELVANE_VERSION_TEXT ": the log of one Start\r\n";
  Line(L"Start of " + Quoted(entry.Name) + (entry.Type == VMType::Qemu ? L" (QEMU)" : L" (VirtualBox)") +
       L" on " + journal_.started + L", process " + std::to_wstring(journal_.program.id));
  // SaveJournal also flushes, so the header and the first line reach the log before the journal's
  // outcome is added to it.
  const std::uint32_t error = SaveJournal();
  Line(error == 0 ? L"Journal: " + s_.host_path(journal_path_)
                  : L"The journal " + s_.host_path(journal_path_) + L" could not be written (error " +
                        std::to_wstring(error) + L")");
  Flush();
  KeepNewestLogs(s_.files, logs);
  return error;
}

void StartRecord::Resume(StartJournal journal, std::wstring journal_path) {
  journal_ = std::move(journal);
  journal_path_ = std::move(journal_path);
  log_path_ = journal_.log;
  // A journal without a log path gets the one Begin would have made: the journal's stem with .log,
  // in the Logs folder.
  if (log_path_.empty()) {
    log_path_ = JoinPath(JoinPath(folder_, kLogsFolder), StemOf(journal_path_, kSlashes) + kLogExtension);
  }
  const FileReadResult read = s_.files.ReadSharedFile(log_path_, kMaxLogBytes);
  // A log that cannot be read leaves text_ as it was. unwritten_ stays false, so the file is only
  // written after the next Line.
  if (read.ok()) text_.assign(read.bytes.begin(), read.bytes.end());
  if (!text_.empty() && text_.back() != '\n') text_ += "\r\n";
}

std::wstring StartRecord::LogForUser() const { return log_path_.empty() ? std::wstring() : s_.host_path(log_path_); }

void StartRecord::Line(std::wstring_view text) {
  if (!active()) return;
  std::string line = ToUtf8(Now()) + "  ";
  // Breaks at a CR LF, a lone CR or a lone LF, and indents each line after the first: "a\nb"
  // becomes "10:00:00.123  a", then "b" under the "a".
  for (std::wstring_view rest = text;;) {
    const std::size_t end = rest.find_first_of(L"\r\n");
    line += ToUtf8(rest.substr(0, end));
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + (rest.substr(end, 2) == L"\r\n" ? 2 : 1));
    line += "\r\n";
    line += kIndent;
  }
  text_ += line + "\r\n";
  unwritten_ = true;
}

void StartRecord::Flush() {
  if (unwritten_) WriteLog();
}

void StartRecord::WriteLog() {
  if (!active() || capture_from_) return;
  // unwritten_ is cleared only on a good save, so a failed write is tried again at the next Flush.
  // During a capture it stays set and the lines wait for EndCapture.
  if (SaveFileAtomically(s_.files, log_path_, BytesOf(text_)).ok()) unwritten_ = false;
}

std::uint32_t StartRecord::SaveJournal() {
  if (!active()) return 0;
  const std::vector<std::uint8_t> bytes = EncodeUtf16Le(JournalText(journal_));
  const AtomicSaveResult saved = SaveFileAtomically(s_.files, journal_path_, bytes, {.backup_path = std::nullopt, .write_through = true});
  // Lines told before this change reach the log together with it.
  Flush();
  return saved.error;
}

std::wstring StartRecord::BeginCapture() {
  if (!active()) return {};
  // The file must equal text_ before the hypervisor appends, since EndCapture takes only what
  // follows those bytes.
  Flush();
  capture_from_ = text_.size();
  return log_path_;
}

std::string StartRecord::EndCapture(std::wstring_view head) {
  if (!capture_from_) return {};
  const std::size_t from = *capture_from_;
  // Reset first, so the Line calls and the Flush below write the log again.
  capture_from_.reset();
  // A console host may still hold the hypervisor's handle to the log as a writer a moment after
  // it ended.
  const FileReadResult read = s_.files.ReadSharedFile(log_path_, kMaxLogBytes);
  std::string written;
  // Whatever follows the record's own bytes is the hypervisor's. A file shorter than those bytes,
  // or differing in them, gives nothing.
  if (read.ok() && read.bytes.size() >= from &&
      std::equal(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(from), read.bytes.begin(),
                 [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; })) {
    written.assign(read.bytes.begin() + static_cast<std::ptrdiff_t>(from), read.bytes.end());
  }
  if (!read.ok()) Line(L"What it wrote could not be read (error " + std::to_wstring(read.error) + L")");
  // Lines told while it ran go before what it wrote.
  if (!written.empty()) Line(head);
  // Past its first `from` bytes, text_ already holds the lines told during the capture, so the
  // order is: those lines, then head, then the output.
  text_ += written;
  if (!written.empty() && written.back() != '\n') text_ += "\r\n";
  unwritten_ = true;
  Flush();
  return written;
}

void StartRecord::DrivesResolved(const VMentry& entry, DriveNumber first, DriveNumber second) {
  first_ = first;
  second_ = second;
  // Drives with an empty name are skipped. A length shows only when NoteDriveLength was given it
  // before this call, e.g. "Drive "USB": drive 2, 31457280 bytes".
  const std::pair<const std::string&, DriveNumber> drives[] = {{entry.FirstDriveName, first},
                                                               {entry.SecondDriveName, second}};
  for (const auto& [name, number] : drives) {
    if (name.empty()) continue;
    std::wstring line = L"Drive " + Quoted(s_.locale.FromCodePage(name)) + L": ";
    if (number.IsNone()) {
      line += L"not found, the Start goes on without it";
    } else {
      line += L"drive " + std::to_wstring(number.value());
      if (const auto length = lengths_.find(number.value()); length != lengths_.end()) {
        line += L", " + std::to_wstring(length->second) + L" bytes";
      }
    }
    Line(line);
  }
}

std::string StartRecord::DriveName(DriveNumber drive) const {
  // When both resolved drives have the same number, the first name wins; any other drive gives an
  // empty name.
  if (!drive.IsNone() && drive == first_) return journal_.drives[0];
  if (!drive.IsNone() && drive == second_) return journal_.drives[1];
  return {};
}

void StartRecord::VolumeTaken(const std::wstring& volume) {
  if (std::find(journal_.volumes.begin(), journal_.volumes.end(), volume) != journal_.volumes.end()) return;
  Update([&volume](StartJournal& j) { j.volumes.push_back(volume); });
}

void StartRecord::VolumesReleased() {
  if (!journal_.volumes.empty()) Update([](StartJournal& j) { j.volumes.clear(); });
}

void StartRecord::PartitionTaken(const MountedPartition& mount) {
  for (const JournalPartition& p : journal_.partitions) {
    if (p.mount == mount) return;
  }
  // The drive name is empty when the mount's drive is neither resolved drive.
  Update([&](StartJournal& j) { j.partitions.push_back({DriveName(mount.drive), mount}); });
}

void StartRecord::PartitionBack(const MountedPartition& mount) {
  Update([&](StartJournal& j) {
    std::erase_if(j.partitions, [&](const JournalPartition& p) { return p.mount == mount; });
  });
}

void StartRecord::SettingsFileRead(const ResolvedVm& vm, const ListsBefore& lists) {
  Line(L"Settings file read: " + s_.host_path(vm.settings_path));
  Update([&](StartJournal& j) { j.settings_file = JournalSettingsFile{vm.settings_path, vm.id, lists}; });
}

void StartRecord::DescriptorWriting(const std::wstring& path, const std::string& text) {
  Line(L"Descriptor: " + s_.host_path(path));
  const JournalDescriptor descriptor{path, text.size(), ContentHash(BytesOf(text))};
  Update([&](StartJournal& j) {
    // One record per path: a descriptor written again at the same path replaces the size and hash
    // of the earlier one.
    std::erase_if(j.descriptors, [&](const JournalDescriptor& d) { return d.path == path; });
    j.descriptors.push_back(descriptor);
  });
}

void StartRecord::DrivesRemoved() {
  Update([](StartJournal& j) {
    j.settings_file.reset();
    j.descriptors.clear();
  });
}

void StartRecord::UefiStoreCreating(const std::wstring& path) {
  Line(L"UEFI variable store made: " + s_.host_path(path));
  Update([&](StartJournal& j) { j.uefi_store = path; });
}

void StartRecord::UefiStoreReady() {
  if (journal_.uefi_store) Update([](StartJournal& j) { j.uefi_store.reset(); });
}

void StartRecord::HypervisorStarted(ProcessStamp stamp) {
  Update([&](StartJournal& j) { j.hypervisor = stamp; });
}

// The change is applied even when the record is inactive, and the save's error is not returned.
void StartRecord::Update(const std::function<void(StartJournal&)>& change) {
  change(journal_);
  SaveJournal();
}

void StartRecord::End(bool keep_unfinished) {
  if (!active()) return;
  // Otherwise, which is always the case when keep_unfinished is false, the journal file is removed
  // without checking the result, and Flush then writes the closing line.
  if (keep_unfinished && journal_.HasWork()) {
    SaveJournal();
    Line(L"The journal is kept for the next start: " + s_.host_path(journal_path_));
  } else {
    s_.files.RemoveFile(journal_path_);
    Line(L"Journal removed; the Start has ended");
  }
  Flush();
}

}  // namespace kelvane
