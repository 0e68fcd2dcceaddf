#pragma once
// Start: every press of Start (Enter, double-click, the Start button) runs one Start in this
// frame. The frame hides the main window, runs the entry type's sequence and then always
// cleans up: volume handles closed, disks re-read, unmounted partitions mounted back, error
// mode restored, the Start button released, drive marks refreshed after a device change and
// the main window shown again.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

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
#include "platform/guid.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/mounts.h"
#include "platform/processes.h"
#include "platform/progress.h"
#include "platform/top_level_windows.h"
#include "qemu/qemu_host.h"
#include "qemu/uefi_firmware.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"
#include "vbox/global_settings.h"
#include "vbox/version_probe.h"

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
  FileSystem& files;  // the UEFI variable stores are copied through it
  Clock& clock;
  const FileVersions& file_versions;
  Processes& processes;
  Clipboard& clipboard;
  CdromDrives& cdrom_drives;
  ProgressDialog& progress;
  // The VirtualBox road: VirtualBox's windows and service, the one-time information dialog,
  // and the identifiers of new descriptors.
  TopLevelWindows& windows;
  InfoDialog& info;
  GuidGenerator& guids;
  // A host whose drives are device files and whose volumes are mounted partitions (Linux) sets
  // both; Windows leaves them out.
  const QemuHost* qemu_host = nullptr;
  PartitionMounts* mounts = nullptr;
};

// The program's data a Start reads, and the state it shares with the rest of the program.
struct StartData {
  // The presence marks are refreshed after a device change; a VirtualBox Start resolves its
  // entry's VM (PathToVM, VMName, VMID) and its descriptors' ids (LastUsedIDS) in memory.
  EntryList& entries;
  const DriveNameIndex& index;
  Settings& settings;  // StartMessageShowed follows the information dialog's check box
  const Language& language;
  DriveNumber system_drive;
  std::uint32_t& last_system_error;  // LastSystemError
  // DeviceChangeNoted: a drive arrived or left while the main window was hidden.
  bool& device_change_noted;
  // VirtualBox.xml as found at start-up, and what the installed VirtualBox's version asks for.
  const VBoxGlobalSettings& virtualbox_settings;
  const VBoxVersionFlags& virtualbox_versions;
  // LastSessionEnd: when the last VM session ended (start-up minus one day at first).
  std::chrono::system_clock::time_point& last_session_end;
  const std::wstring& ok_button_text;  // OkButtonText
  WindowHandle main_window = kNoWindow;  // the information dialog is centred on it
  // The entries file's folder, which holds the UEFI entries' variable stores.
  std::wstring data_folder;
};

// The state of one Start.
struct StartSession {
  DriveNumber first;   // NoDrive until resolved, or when missing and accepted
  DriveNumber second;
  bool VolumesPrepared = false;
  VolumeList volumes;
  std::optional<UefiFirmware> uefi;  // a UEFI entry's firmware, checked before anything else
  MountedVolumeList mounted;  // with PartitionMounts: the mounts on the drives
};

// What a type's sequence works with.
struct StartContext {
  StartServices& os;
  StartData& data;
  VMentry& entry;
  StartSession& session;
  HostDrives& host;
  VolumeServices& volume_services;
};

// Runs one Start of entry `selected` (the list's selection; -1 for none). An exception from a
// sequence passes on to the caller after the clean-up has run.
void RunStartFrame(StartServices& os, StartData& data, StartWindowPort& window, int selected);

}  // namespace kelvane
