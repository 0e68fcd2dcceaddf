/*
 * Answers the main window's loads and saves without touching any file: configuration loading
 * reports no lines read, and language loading always lets the program continue.
 */
#include "ui/program_persistence.h"

namespace kelvane {

// Only references are kept, so the services and state must outlive this object.
ProgramPersistence::ProgramPersistence(const StartupServices& services, StartupState& state)
    : services_(services), state_(state) {}

bool ProgramPersistence::LoadConfiguration(StartupState&) { return false; }
bool ProgramPersistence::LoadLanguage(WindowHandle) { return true; }
void ProgramPersistence::LoadEntries() {}
void ProgramPersistence::SaveEntries() {}
void ProgramPersistence::SaveConfiguration(const StartupState&) {}

}  // namespace kelvane
