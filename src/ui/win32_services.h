#pragma once
// Every operating-system service the Windows program uses, in its Win32 form, created once in
// main.cpp and handed out by reference: to start-up, to the program's data and to the main
// window, whose Start and dialogs take theirs from here.
#include "app/program_data.h"
#include "app/startup.h"
#include "platform/win32/administrator_win32.h"
#include "platform/win32/cdrom_drives_win32.h"
#include "platform/win32/clipboard_win32.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/collation_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/file_version_win32.h"
#include "platform/win32/fonts_win32.h"
#include "platform/win32/guid_win32.h"
#include "platform/win32/instance_mapping_win32.h"
#include "platform/win32/internet_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/memory_status_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/message_filter_win32.h"
#include "platform/win32/partition_mounts_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/program_output_win32.h"
#include "platform/win32/qemu_host_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/top_level_windows_win32.h"
#include "ui/message_box_centring.h"

namespace kelvane {

struct Win32Services {
  win32::Win32Environment environment;
  win32::Win32FileSystem files;
  win32::Win32Desktop desktop;
  win32::Win32InstanceMapping mapping;
  win32::Win32AdministratorCheck administrator;
  win32::Win32TopLevelWindows windows;
  // Boxes without an owner, as a Start shows them while the main window is hidden.
  win32::Win32MessageBoxes system_boxes;
  // Boxes owned by the main window or a dialog are centred on it.
  CentringMessageBoxes boxes{system_boxes};
  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32Fonts fonts;
  win32::Win32Collation collation;  // the list's sort
  win32::Win32Internet internet;    // the help page's addresses
  win32::Win32MessageFilter message_filter;  // lets drops through while the program is elevated
  win32::Win32ProgramResources resources;
  win32::Win32DiskService disks;
  win32::Win32MachineRegistry registry;  // where Windows says it runs from
  win32::Win32FileVersions file_versions;
  win32::Win32Clock clock;
  win32::Win32Processes processes;
  win32::Win32Clipboard clipboard;
  // WMI's CD/DVD devices: the editor's list and the QEMU road's -cdrom.
  win32::Win32CdromDrives cdrom_drives;
  win32::Win32MemoryStatus memory;  // the editor's memory limit
  // The VirtualBox road's identifiers (descriptors, registrations).
  win32::Win32GuidGenerator guids;
  win32::Win32ProgramOutputs program_outputs;  // QEMU asked its version
  win32::Win32QemuHost qemu_host{file_versions, program_outputs};
  win32::Win32PartitionMounts partition_mounts;

  StartupServices startup{environment, files, desktop, mapping, administrator, windows, boxes, file_versions};
  ProgramDataServices data{files, boxes, error_texts, locale, fonts, resources, disks};

  Win32Services() = default;
  Win32Services(const Win32Services&) = delete;
  Win32Services& operator=(const Win32Services&) = delete;
};

}  // namespace kelvane
