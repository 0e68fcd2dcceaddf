#pragma once
// The Start journal: what a Start has changed that its clean-up must undo, written before each
// change and removed last, so that a Start that was interrupted (the program ended from the
// task manager or by a signal, a crash, a power cut) can be finished at the next start. One
// small file per Start beside the entries file, named after the Start's log; UTF-16 text with
// its mark and CR LF line ends, as the data files are, and always saved whole through the one
// atomic save.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mounts.h"
#include "platform/processes.h"
#include "store/vm_entry.h"
#include "vbox/settings_passes.h"

namespace kelvane {

// A partition the Start took off a drive (or was about to).
struct JournalPartition {
  std::string drive_name;  // the entry's name of the drive that holds it
  MountedPartition mount;  // as it was mounted
  friend bool operator==(const JournalPartition&, const JournalPartition&) = default;
};

// The VM settings file the Start read to put its drives in, and how its lists stood before.
struct JournalSettingsFile {
  std::wstring path;
  std::wstring vm_id;  // for the VBoxManage jobs of the removal
  ListsBefore lists_before;
  friend bool operator==(const JournalSettingsFile&, const JournalSettingsFile&) = default;
};

// A descriptor file the Start wrote, known by its length and a hash of its bytes, so that a
// file that holds something else by now is left alone.
struct JournalDescriptor {
  std::wstring path;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const JournalDescriptor&, const JournalDescriptor&) = default;
};

struct StartJournal {
  ProcessStamp program;  // the program (or the command) that ran the Start
  std::wstring started;  // "2026-01-15 10:00:00", local time
  std::wstring entry;    // the entry's name
  VMType type = VMType::Qemu;
  std::wstring log;                     // the Start's log file
  std::array<std::string, 2> drives{};  // the entry's drive names (FirstDriveName, SecondDriveName)
  std::vector<std::wstring> volumes;    // the volumes it locked and dismounted, by the paths that open them
  std::vector<JournalPartition> partitions;
  std::optional<JournalSettingsFile> settings_file;
  std::vector<JournalDescriptor> descriptors;
  std::optional<std::wstring> uefi_store;  // a UEFI variable store being made, not yet complete
  std::optional<ProcessStamp> hypervisor;  // the VM's process once it was started

  // Whether anything is left for a clean-up to undo.
  bool HasWork() const {
    return !volumes.empty() || !partitions.empty() || settings_file || !descriptors.empty() || uefi_store;
  }
  friend bool operator==(const StartJournal&, const StartJournal&) = default;
};

// The journal as the file holds it (its mark included).
std::wstring JournalText(const StartJournal& journal);

// The journal of a file's text; nothing when the text is not a journal of this version
// (a line it does not know, a value it cannot read, a key that is missing): such a journal is
// never acted on.
std::optional<StartJournal> ParseJournal(std::wstring_view text);

// FNV-1a over the bytes: tells a descriptor the Start wrote from one written since.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes);

}  // namespace kelvane
