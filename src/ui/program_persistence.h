#pragma once
#include "app/startup.h"
#include "lang/language.h"
#include "ui/persistence.h"

namespace kelvane {

// The program's data: forwards the main window's loads and saves to the file formats.
class ProgramPersistence : public Persistence {
 public:
  ProgramPersistence(const StartupServices& services, StartupState& state);
  bool LoadConfiguration(StartupState& state) override;
  bool LoadLanguage(WindowHandle owner) override;
  const Language& CurrentLanguage() const override { return language_; }
  void LoadEntries() override;
  void SaveEntries() override;
  void SaveConfiguration(const StartupState& state) override;
  bool MaximizedSetting() const override { return false; }
  bool EscapeKeyClosesMain() const override { return true; }

 private:
  const StartupServices& services_;
  StartupState& state_;
  Language language_;
};

}  // namespace kelvane
