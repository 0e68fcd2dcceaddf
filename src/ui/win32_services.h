#pragma once
// Every operating-system service the program uses, in its Win32 form, created once and handed
// out by reference: to start-up, to the program's data and to the main window.
#include "app/program_data.h"
#include "app/startup.h"
#include "platform/win32/administrator_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/file_version_win32.h"
#include "platform/win32/fonts_win32.h"
#include "platform/win32/guid_win32.h"
#include "platform/win32/instance_mapping_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/message_box_win32.h"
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
  win32::Win32MessageBoxes system_boxes;
  // Boxes owned by the main window or a dialog are centred on it.
  CentringMessageBoxes boxes{system_boxes};
  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32Fonts fonts;
  win32::Win32ProgramResources resources;
  win32::Win32DiskService disks;
  win32::Win32FileVersions file_versions;
  // The VirtualBox road's identifiers (descriptors, registrations).
  win32::Win32GuidGenerator guids;

  StartupServices startup{environment, files, desktop, mapping, administrator, windows, boxes, file_versions};
  ProgramDataServices data{files, boxes, error_texts, locale, fonts, resources, disks};

  Win32Services() = default;
  Win32Services(const Win32Services&) = delete;
  Win32Services& operator=(const Win32Services&) = delete;
};

}  // namespace kelvane
