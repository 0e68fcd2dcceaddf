#pragma once
// The machine room: one in-memory fake of each service the program's core reaches the system
// through, made once. A test's room builds on it (its drives, files, windows and user) and takes
// the services' bundles from here.
#include "app/program_data.h"
#include "fakes/fake_cdrom_drives.h"
#include "fakes/fake_clipboard.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_file_versions.h"
#include "fakes/fake_fonts.h"
#include "fakes/fake_guids.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_processes.h"
#include "fakes/fake_program_outputs.h"
#include "fakes/fake_progress.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_resources.h"
#include "fakes/fake_window_room.h"
#include "fakes/scripted_user.h"

namespace kelvane::fakes {

struct FakeMachine {
  // One life for the program: a test that stops it at a file call (FakeFileSystem::StopAtCall)
  // stops its drives, boxes and processes too.
  FakeMachine() {
    files.ShareLife(life);
    disks.life = &life;
    user.life = &life;
    processes.life = &life;
  }
  FakeMachine(const FakeMachine&) = delete;
  FakeMachine& operator=(const FakeMachine&) = delete;

  // What the program's data (configuration, language, entries) reaches the system through.
  ProgramDataServices DataServices() { return {files, user, error_texts, locale, fonts, resources, disks}; }

  ProcessLife life;
  FakeFileSystem files;
  ScriptedUser user;
  FakeErrorTexts error_texts;
  FakeLocale locale;
  FakeFonts fonts;
  FakeResources resources;
  FakeDiskRoom disks;
  FakeMachineRegistry registry;
  FakeClock clock;
  FakeFileVersions versions;
  FakeProgramOutputs program_outputs;  // what executables print when asked (their --version)
  FakeProcesses processes;
  FakeClipboard clipboard;
  FakeCdromDrives cdroms;
  FakeProgressDialog progress;
  FakeWindowRoom windows;
  FakeInfoDialog info;
  FakeGuids guids;
};

}  // namespace kelvane::fakes
