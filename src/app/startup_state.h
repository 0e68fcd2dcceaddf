#pragma once
#include <chrono>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "app/window_bounds.h"
#include "platform/disk.h"
#include "vbox/global_settings.h"
#include "vbox/version_probe.h"

namespace kelvane {

// What start-up fixes for the whole run; other parts of the program read it from here.
struct StartupState {
  std::vector<std::wstring> arguments{L""};
  std::wstring entries_file;
  std::wstring configuration_file;
  std::wstring languages_folder;
  bool create_folder = true;  // the savers create the data folder when it is missing
  std::wstring virtualbox_path;
  std::wstring qemu_path;
  SystemDisks system_disks;  // not known (nothing offered) until start-up determines it
  WindowBounds default_bounds;
  WindowBounds restore_bounds;
  bool remember_maximized = true;
  bool configuration_loaded = false;
  std::wstring ok_button_text = L"OK";
  // Start-up minus one day, so the first Start never waits for a previous session.
  std::chrono::system_clock::time_point last_session_end;
  // VirtualBox.xml as found at start-up, and the service waits of the installed VirtualBox
  // (probed after the window's creation and again after the options dialog's OK).
  VBoxGlobalSettings virtualbox_settings;
  VBoxVersionFlags virtualbox_versions;
};

// The system's OK caption without its "&" markers; "OK" when it could not be read.
std::wstring OkButtonTextFrom(const std::optional<std::wstring>& user32_string);

}  // namespace kelvane
