/*
 * Fills StartupState and drives the start-up sequence. FixFileLocations and FixCreationState
 * compute paths, executables, bounds and captions from the desktop, environment and file services.
 * RunStartup creates the main window through MainWindowPort and checks for another instance and
 * for administrator rights; any refusal disables saving and returns Aborted. Otherwise it prepares
 * the window, shows it, possibly maximizes it, and returns the message loop's result in exit_code.
 */
#include "app/startup.h"

#include <algorithm>

#include "app/executable_discovery.h"
#include "app/file_locations.h"
#include "app/single_instance.h"
#include "platform/desktop.h"

namespace kelvane {

std::wstring OkButtonTextFrom(const std::optional<std::wstring>& user32_string) {
  // A missing or empty system string falls back to "OK".
  if (!user32_string || user32_string->empty()) return L"OK";
  std::wstring text = *user32_string;
  // Removes every accelerator marker, so "&OK" becomes "OK".
  std::erase(text, L'&');
  return text;
}

void FixFileLocations(const StartupServices& services, const std::wstring& argument0, StartupState& state) {
  const FileLocations locations =
      ComputeFileLocations(argument0, services.desktop.ProgramFile(), services.desktop.AppDataFolder());
  state.configuration_file = locations.configuration_file;
  state.entries_file = locations.entries_file;
  state.languages_folder = locations.languages_folder;
  state.create_folder = true;
}

void FixCreationState(const StartupServices& services, StartupState& state, int dpi) {
  const ExecutablePaths paths = DiscoverExecutables(services.environment, services.files);
  state.virtualbox_path = paths.virtualbox;
  state.qemu_path = paths.qemu;
  state.default_bounds = DefaultBounds(services.desktop.WorkArea(), dpi);
  state.last_session_end = std::chrono::system_clock::now() - std::chrono::hours(24);
  state.ok_button_text = OkButtonTextFrom(services.desktop.User32String(800));
  state.virtualbox_settings = LoadGlobalVBoxSettings(services.environment, services.files);
}

StartupOutcome RunStartup(const StartupServices& services, MainWindowPort& window,
                          StartupState& state, WindowList& window_list, int& exit_code) {
  // Set first, so that every Aborted path reports 0.
  exit_code = 0;
  // Each abort disables saving first, so whatever Create read, or failed to read, is never written
  // back.
  auto abort = [&] {
    window.DisableSaving();
    return StartupOutcome::Aborted;
  };
  if (!window.Create(state)) return abort();
  if (CheckSingleInstance(services.mapping, services.windows, window_list, services.boxes,
                          window.CurrentLanguage(), window.ApplicationWindow()) == InstanceCheck::Terminate) {
    return abort();
  }
  if (!CheckAdministrator(services.administrator, services.boxes, window.CurrentLanguage(),
                          window.ApplicationWindow())) {
    return abort();
  }
  const StartupInfo startup = services.desktop.LaunchShowState();
  window.PrepareColumns(state.configuration_loaded);
  window.ProbeVirtualBoxVersion();
  window.FinishInterruptedStarts();
  // The normal bounds are recorded after showing and before any maximize changes the window.
  state.restore_bounds = window.Show(state.default_bounds);
  // The launch's show state, read before showing, is combined here with the saved maximized
  // setting.
  const MaximizeDecision decision = DecideMaximize(window.MaximizedSetting(), startup);
  if (decision.maximize) window.Maximize();
  if (!window.EscapeKeyClosesMain()) window.RemoveEscapeShortcut();
  state.remember_maximized = decision.remember_maximized;
  // The decision is kept both in the state and in the window.
  window.SetRememberMaximized(decision.remember_maximized);
  exit_code = window.RunMessageLoop();
  return StartupOutcome::Ran;
}

}  // namespace kelvane
