#pragma once
// Start: every press of Start (Enter, double-click, the Start button) runs one Start in this
// frame. The frame hides the main window, runs the entry type's sequence and then always
// cleans up: volume handles closed, disks re-read, unmounted partitions mounted back, error
// mode restored, the Start button released, drive marks refreshed after a device change and
// the main window shown again.
#include <cstdint>

#include "drives/mounted_partitions.h"
#include "drives/volumes.h"
#include "lang/language.h"
#include "platform/cdrom_drives.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/file_version.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/mounts.h"
#include "platform/processes.h"
#include "platform/progress.h"
#include "qemu/qemu_host.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"

namespace kelvane {

// The main window as a Start sees it.
class StartWindowPort {
 public:
  virtual ~StartWindowPort() = default;
  virtual void HideMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
  // Clears the Start button's pressed look.
  virtual void ReleaseStartButton() = 0;
};

// The system services a Start uses. Message boxes have no owner: the main window is hidden.
struct StartServices {
  DiskService& disks;
  MessageBoxes& boxes;
  const ErrorTexts& error_texts;
  const Locale& locale;
  const FileSystem& files;
  Clock& clock;
  const FileVersions& file_versions;
  Processes& processes;
  Clipboard& clipboard;
  CdromDrives& cdrom_drives;
  ProgressDialog& progress;
  // A host whose drives are device files and whose volumes are mounted partitions (Linux) sets
  // both; Windows leaves them out.
  const QemuHost* qemu_host = nullptr;
  PartitionMounts* mounts = nullptr;
};

// The program's data a Start reads, and the state it shares with the rest of the program.
struct StartData {
  EntryList& entries;  // the presence marks are refreshed after a device change
  const DriveNameIndex& index;
  const Settings& settings;
  const Language& language;
  DriveNumber system_drive;
  std::uint32_t& last_system_error;  // LastSystemError
  // DeviceChangeNoted: a drive arrived or left while the main window was hidden.
  bool& device_change_noted;
};

// The state of one Start.
struct StartSession {
  DriveNumber first;   // NoDrive until resolved, or when missing and accepted
  DriveNumber second;
  bool VolumesPrepared = false;
  VolumeList volumes;
  MountedVolumeList mounted;  // with PartitionMounts: the mounts on the drives
};

// What a type's sequence works with.
struct StartContext {
  StartServices& os;
  StartData& data;
  const VMentry& entry;
  StartSession& session;
  HostDrives& host;
  VolumeServices& volume_services;
};

// Runs one Start of entry `selected` (the list's selection; -1 for none). An exception from a
// sequence passes on to the caller after the clean-up has run.
void RunStartFrame(StartServices& os, StartData& data, StartWindowPort& window, int selected);

}  // namespace kelvane
