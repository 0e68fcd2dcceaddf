#pragma once
#include <optional>
#include <string>

#include "platform/geometry.h"

namespace kelvane {

// What the process was started with (GetStartupInfo): flags and show command.
struct StartupInfo {
  bool uses_show_window = false;  // STARTF_USESHOWWINDOW
  int show_command = 1;           // SW_SHOWNORMAL unless the flag says otherwise
};

// Facts of the desktop session that start-up reads once.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The primary monitor's work area (SPI_GETWORKAREA).
  virtual Rect WorkArea() const = 0;
  virtual StartupInfo LaunchShowState() const = 0;
  // String resource `id` of User32.dll (800: the system's caption of an OK button); nullopt on failure.
  virtual std::optional<std::wstring> User32String(unsigned id) const = 0;
  // The user's application-data folder (the roaming one, of any length); empty when it cannot
  // be determined.
  virtual std::wstring AppDataFolder() const = 0;
  // The running program's own file as the system loaded it (its module's full path, of any
  // length); empty when it cannot be read.
  virtual std::wstring ProgramFile() const = 0;
};

}  // namespace kelvane
