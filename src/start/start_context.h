#pragma once
// What a Start works with: the system services every Start uses, those that only the VirtualBox
// road uses, the program's data, and the state of one Start. The frame builds the context once
// per Start; the roads only read it from here.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "drives/host_drives.h"
#include "drives/mounted_partitions.h"
#include "drives/volumes.h"
#include "lang/language.h"
#include "platform/cdrom_drives.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/guid.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/mounts.h"
#include "platform/processes.h"
#include "platform/progress.h"
#include "platform/qemu_host.h"
#include "platform/top_level_windows.h"
#include "qemu/uefi_firmware.h"
#include "store/drive_name_index.h"
#include "store/settings.h"
#include "store/vm_entry.h"
#include "start/start_record.h"
#include "vbox/global_settings.h"
#include "vbox/version_probe.h"

namespace kelvane {

// The system services every Start uses. Message boxes have no owner: the main window is hidden.
struct StartServices {
  DiskService& disks;
  MessageBoxes& boxes;
  const ErrorTexts& error_texts;
  const Locale& locale;
  FileSystem& files;  // the UEFI variable stores are copied through it
  Clock& clock;
  Processes& processes;
  ProgressDialog& progress;
  // The QEMU road: its line on the clipboard after a failure, the CD/DVD devices, what the host
  // says about QEMU, and the partitions mounted on the drives (Windows has none: its volumes
  // are prepared through `disks`).
  Clipboard& clipboard;
  CdromDrives& cdrom_drives;
  const QemuHost& qemu_host;
  PartitionMounts& mounts;
};

// What only the VirtualBox road uses. A program that starts VirtualBox entries hands it to the
// frame; the kelvane command has none and refuses those entries before a Start.
struct VirtualBoxRoad {
  TopLevelWindows& windows;  // VirtualBox's windows and service
  InfoDialog& info;          // the one-time information dialog
  GuidGenerator& guids;      // the identifiers of new descriptors
  // VirtualBox.xml as found at start-up, and what the installed VirtualBox's version asks for.
  const VBoxGlobalSettings& global_settings;
  const VBoxVersionFlags& versions;
  // LastSessionEnd: when the last VM session ended (start-up minus one day at first).
  std::chrono::system_clock::time_point& last_session_end;
  const std::wstring& ok_button_text;    // OkButtonText
  WindowHandle main_window = kNoWindow;  // the information dialog is centred on it
};

// The program's data a Start reads, and the state it shares with the rest of the program.
struct StartData {
  // The presence marks are refreshed after a device change; a VirtualBox Start resolves its
  // entry's VM (PathToVM, VMName, VMID) and its descriptors' ids (LastUsedIDS) in memory.
  EntryList& entries;
  const DriveNameIndex& index;
  Settings& settings;  // StartMessageShowed follows the information dialog's check box
  const Language& language;
  SystemDisks system_disks;  // never offered or handed over; all disks while not known
  std::uint32_t& last_system_error;  // LastSystemError
  // DeviceChangeNoted: a drive arrived or left while the main window was hidden.
  bool& device_change_noted;
  // The entries file's folder, which holds the UEFI entries' variable stores.
  std::wstring data_folder;
  // Where the Start journals and the Logs folder lie (the data folder; the command's state
  // folder); empty: a Start keeps neither.
  std::wstring state_folder;
};

// The state of one Start.
struct StartSession {
  DriveNumber first;   // NoDrive until resolved, or when missing and accepted
  DriveNumber second;
  bool VolumesPrepared = false;
  VolumeList volumes;
  std::optional<UefiFirmware> uefi;  // a UEFI entry's firmware, checked before anything else
  MountedVolumeList mounted;         // the partitions taken off the drives
};

// What a type's sequence works with.
struct StartContext {
  StartServices& os;
  StartData& data;
  VMentry& entry;
  StartSession& session;
  HostDrives& host;
  VolumeServices& volume_services;
  StartRecord& record;  // the journal and the log
};

}  // namespace kelvane
