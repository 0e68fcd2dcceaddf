#pragma once
// What the VirtualBox Starts run under Wine share, in the test and in the program that runs one
// Start in process: the real Win32 services a Start uses, and a disk room with a system disk
// (drive 0, volume C:) and the stick "Acme Flash, 14.9 GB" (drive 2, volume E:), since no
// physical drive resolves under Wine.
#include "fakes/fake_disk_room.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/file_version_win32.h"
#include "platform/win32/guid_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/partition_mounts_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/program_output_win32.h"
#include "platform/win32/qemu_host_win32.h"
#include "platform/win32/top_level_windows_win32.h"

namespace kelvane::testing {

inline constexpr char kWineStickName[] = "Acme Flash, 14.9 GB";

inline void AddSystemDiskAndStick(fakes::FakeDiskRoom& disks) {
  fakes::FakeDrive system;
  system.vendor = "Disko";
  system.product = "System";
  disks.AddDrive(0, system);
  fakes::FakeDrive stick;
  stick.product = "Flash";
  stick.length = 16'008'609'792;
  disks.AddDrive(2, stick);
  disks.AddVolume('C', {DriveType::Fixed, 0u});
  disks.AddVolume('E', {DriveType::Removable, 2u});
}

struct WineStartServices {
  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32FileSystem files;
  win32::Win32Clock clock;
  win32::Win32FileVersions file_versions;
  win32::Win32Processes processes;
  win32::Win32TopLevelWindows windows;
  win32::Win32GuidGenerator guids;
  win32::Win32ProgramOutputs program_outputs;
  win32::Win32QemuHost qemu_host{file_versions, program_outputs};
  win32::Win32PartitionMounts partition_mounts;
};

}  // namespace kelvane::testing
