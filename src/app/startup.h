#pragma once
#include "desktop/process_viewer.h"
#include "app/startup_state.h"
#include "platform/window_handle.h"

namespace kelvane {

class AdministratorCheck;
class Desktop;
class Environment;
class FileSystem;
class FileVersions;
class InstanceMapping;
class Language;
class MessageBoxes;
class TopLevelWindows;

// The operating-system services start-up uses.
struct StartupServices {
  const Environment& environment;
  const FileSystem& files;
  const Desktop& desktop;
  InstanceMapping& mapping;
  const AdministratorCheck& administrator;
  TopLevelWindows& windows;
  MessageBoxes& boxes;
  // The VirtualBox version probe after the window's creation (and after the options' OK).
  const FileVersions& versions;
};

// The main window as start-up drives it. Its Create() performs the window's own creation steps
// (configuration, language, entries, list, VirtualBox settings, system menu, device notifications)
// and calls FixCreationState() for the values start-up computes.
class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  // Creates the window hidden; false when the language loader ended the application.
  virtual bool Create(StartupState& state) = 0;
  virtual WindowHandle ApplicationWindow() const = 0;
  virtual const Language& CurrentLanguage() const = 0;
  virtual bool MaximizedSetting() const = 0;
  virtual bool EscapeKeyClosesMain() const = 0;
  // After an aborted start: neither the entries nor the configuration may be written.
  virtual void DisableSaving() = 0;
  virtual void PrepareColumns(bool configuration_loaded) = 0;
  virtual void ProbeVirtualBoxVersion() = 0;
  // Finishes the Starts that an earlier run left unfinished (their journals in the data folder),
  // before the window is shown.
  virtual void FinishInterruptedStarts() = 0;
  // Places the window at `bounds` and shows it; returns the resulting normal bounds.
  virtual WindowBounds Show(const WindowBounds& bounds) = 0;
  virtual void Maximize() = 0;
  virtual void RemoveEscapeShortcut() = 0;
  virtual void SetRememberMaximized(bool remember) = 0;
  virtual int RunMessageLoop() = 0;
};

// Values computed during the main window's creation: executables, default bounds, OK caption,
// last session end, VirtualBox's global settings. The system drive number is filled by the caller (it needs the disk service).
// `dpi` is the window's screen scaling (96 for 100 %), for the default bounds.
void FixCreationState(const StartupServices& services, StartupState& state, int dpi = 96);

// Locations from argument 0 and the program's own file; nothing is created on disk.
void FixFileLocations(const StartupServices& services, const std::wstring& argument0, StartupState& state);

enum class StartupOutcome { Ran, Aborted };

// The start-up sequence after the locations are fixed: create the window, refuse a second
// instance or a missing administrator right (saving nothing), finish an interrupted Start (its
// VirtualBox removal needs the version probe), then show and run.
StartupOutcome RunStartup(const StartupServices& services, MainWindowPort& window,
                          StartupState& state, WindowList& window_list, int& exit_code);

}  // namespace kelvane
