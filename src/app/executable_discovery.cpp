/*
 * Finds the VirtualBox and QEMU executables from environment variables with fixed fallback
 * folders, keeping a path only when the file system reports that the file exists.
 */
#include "app/executable_discovery.h"

#include <array>

#include "platform/environment.h"
#include "platform/file_system.h"

namespace kelvane {

ExecutablePaths DiscoverExecutables(const Environment& environment, const FileSystem& files) {
  ExecutablePaths paths;
  std::wstring program_files = environment.Get(L"ProgramFiles");
  if (program_files.empty()) program_files = L"c:\\Program Files";

  std::wstring vbox_folder = environment.Get(L"VBOX_MSI_INSTALL_PATH");
  if (vbox_folder.empty()) vbox_folder = environment.Get(L"VBOX_INSTALL_PATH");
  // VBOX_MSI_INSTALL_PATH wins over VBOX_INSTALL_PATH; with neither, the default folder under
  // ProgramFiles is tried.
  if (vbox_folder.empty()) vbox_folder = program_files + L"\\Oracle\\VirtualBox\\";
  const std::wstring vbox = vbox_folder + L"VirtualBox.exe";
  if (files.FileExists(vbox)) paths.virtualbox = vbox;

  std::wstring qemu_folder = environment.Get(L"QEMU_INSTALL_PATH");
  // A QEMU folder from the environment that does not exist is dropped, so the two ProgramFiles
  // folders are tried instead.
  if (!qemu_folder.empty() && !files.DirectoryExists(qemu_folder)) qemu_folder.clear();
  if (qemu_folder.empty()) {
    if (files.DirectoryExists(program_files + L"\\qemu\\")) {
      qemu_folder = program_files + L"\\QEMU\\";
    } else if (files.DirectoryExists(program_files + L" (x86)\\qemu\\")) {
      qemu_folder = program_files + L" (x86)\\qemu\\";
    }
  }
  if (!qemu_folder.empty()) {
    static constexpr std::array<const wchar_t*, 5> kNames{
        L"qemu.exe", L"qemu-system-i386.exe", L"qemu-system-i386w.exe",
        L"qemu-system-x86_64.exe", L"qemu-system-x86_64w.exe"};
    // The first name found in this order is taken, e.g. qemu-system-i386.exe over
    // qemu-system-x86_64.exe when both exist.
    for (const wchar_t* name : kNames) {
      if (files.FileExists(qemu_folder + name)) {
        paths.qemu = qemu_folder + name;
        break;
      }
    }
  }
  return paths;
}

}  // namespace kelvane
