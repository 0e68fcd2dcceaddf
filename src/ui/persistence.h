#pragma once
// How the main window reaches the user's data files and the language document during its
// creation and destruction. The program's implementation forwards to the loaders and savers.
#include "app/startup_state.h"
#include "platform/window_handle.h"

namespace kelvane {

class Language;

class Persistence {
 public:
  virtual ~Persistence() = default;
  // Reads the configuration file when it exists; true when it yielded at least one line.
  virtual bool LoadConfiguration(StartupState& state) = 0;
  // Loads the language named by the configuration; false when the program must end.
  virtual bool LoadLanguage(WindowHandle owner) = 0;
  virtual const Language& CurrentLanguage() const = 0;
  // Reads the entries file when it exists.
  virtual void LoadEntries() = 0;
  virtual void SaveEntries() = 0;
  virtual void SaveConfiguration(const StartupState& state) = 0;
  virtual bool MaximizedSetting() const = 0;
  virtual bool EscapeKeyClosesMain() const = 0;
};

}  // namespace kelvane
