/*
 * Tests RunStartup and the helpers that fix start-up state, over fakes. A RecordingWindow logs
 * each step the start asks of the main window, and the mapping and administrator fakes write into
 * the same log. The normal order is creation, both checks, column preparation, the version probe,
 * finishing interrupted starts, showing, the window-state steps and the message loop. Each refusal
 * stops at its own place, ends with DisableSaving and leaves the stored files untouched.
 * FixFileLocations and FixCreationState derive the file paths, the OK caption, centered default
 * bounds and the last session end.
 */
#include <gtest/gtest.h>

#include "app/program_data.h"
#include "app/startup.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_file_versions.h"
#include "fakes/fake_fonts.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_resources.h"
#include "fakes/fake_session.h"
#include "fakes/fake_window_room.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "store/entries_file.h"
#include "store/text_lines.h"

#include <fstream>
#include <iterator>

namespace kelvane {
namespace {

// Records what start-up asks of the main window, in order.
class RecordingWindow : public MainWindowPort {
 public:
  // Every step in call order. The mapping and administrator fakes also append here, through
  // pointers that Machine sets.
  std::vector<std::string> calls;
  bool create_ok = true;
  bool maximized_setting = false;
  bool escape_closes = true;
  WindowHandle app_window = 0;
  Language language;

  // When set, the window's data: Create loads it as the main window does (all of it, or only
  // the configuration when the language loader ends the program) and Close saves it.
  ProgramData* data = nullptr;

  bool Create(StartupState&) override {
    log("Create");
    if (data) {
      // The configuration is loaded even when creation fails, but language and entries are loaded
      // only when it succeeds.
      data->LoadConfiguration({0, 0, 1920, 1040}, "Tahoma", kNoWindow);
      if (create_ok) {
        data->LoadLanguage(kNoWindow);
        data->LoadEntries(kNoWindow);
      }
    }
    return create_ok;
  }
  // The window's destruction, which ends every run: entries, then configuration.
  void Close() {
    if (!data) return;
    data->SaveEntries(kNoWindow);
    MainWindowState state;
    // These bounds differ from the stored configuration (Width=800, Left=2000). So a save that was
    // not disabled always rewrites that file and shows in the write counts.
    state.bounds = state.restore_bounds = {10, 10, 810, 310};  // never shown: not the stored place
    state.work_area = {0, 0, 1920, 1040};
    data->SaveConfiguration(state, kNoWindow);
  }
  WindowHandle ApplicationWindow() const override { return app_window; }
  const Language& CurrentLanguage() const override { return language; }
  bool MaximizedSetting() const override { return maximized_setting; }
  bool EscapeKeyClosesMain() const override { return escape_closes; }
  void DisableSaving() override {
    log("DisableSaving");
    if (data) data->DisableSaving();
  }
  void PrepareColumns(bool loaded) override { log(loaded ? "PrepareColumns(loaded)" : "PrepareColumns"); }
  void ProbeVirtualBoxVersion() override { log("ProbeVirtualBoxVersion"); }
  void FinishInterruptedStarts() override { log("FinishInterruptedStarts"); }
  // The comma operator logs first, then returns the bounds it was given unchanged.
  WindowBounds Show(const WindowBounds& b) override { return log("Show"), b; }
  void Maximize() override { log("Maximize"); }
  void RemoveEscapeShortcut() override { log("RemoveEscapeShortcut"); }
  void SetRememberMaximized(bool r) override { log(r ? "Remember(1)" : "Remember(0)"); }
  int RunMessageLoop() override { return log("RunMessageLoop"), 0; }

 private:
  void log(const char* s) { calls.emplace_back(s); }
};

// The single-instance and administrator checks, written into the window's record of calls so
// that their place among the window's steps shows.
struct RecordedMapping : fakes::FakeInstanceMapping {
  // Machine's constructor points this at window.calls before any run. It is dereferenced without a
  // null test.
  std::vector<std::string>* calls = nullptr;
  MappingOutcome Create(const std::string& name) override {
    calls->emplace_back("CheckSingleInstance");
    return FakeInstanceMapping::Create(name);
  }
};
struct RecordedAdministratorCheck : fakes::FakeAdministratorCheck {
  std::vector<std::string>* calls = nullptr;
  bool IsAdministrator() const override {
    calls->emplace_back("CheckAdministrator");
    return FakeAdministratorCheck::IsAdministrator();
  }
};

struct Machine {
  fakes::FakeEnvironment environment;
  fakes::FakeFileSystem files;
  fakes::FakeDesktop desktop;
  RecordedMapping mapping;
  RecordedAdministratorCheck admin;
  fakes::FakeWindowRoom windows;
  fakes::ScriptedUser user;
  fakes::FakeFileVersions versions;
  // Declared after every fake it is built from, so those members are already constructed when it
  // is initialized.
  StartupServices services{environment, files, desktop, mapping, admin, windows, user, versions};
  StartupState state;
  WindowList list;
  RecordingWindow window;

  Machine() {
    mapping.calls = &window.calls;
    admin.calls = &window.calls;
  }
  StartupOutcome Run() {
    int code = 0;
    const StartupOutcome outcome = RunStartup(services, window, state, list, code);
    // Close runs after every outcome, as the window's destruction would. An aborted run must
    // already have disabled saving for the file checks below to hold.
    window.Close();
    return outcome;
  }
};

std::vector<std::uint8_t> SourceBytes(const std::string& relative) {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's data over the machine's files, with an entries file and a configuration
// file from an earlier run.
struct Data {
  fakes::FakeErrorTexts error_texts;
  fakes::FakeLocale locale;
  fakes::FakeFonts fonts;
  fakes::FakeResources resources;
  fakes::FakeDiskRoom disks;
  std::unique_ptr<ProgramData> data;

  explicit Data(Machine& m) {
    resources.Add(L"Languages", L"ENGLISH", SourceBytes("src/lang/English.xml"));
    m.state.entries_file = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml";
    m.state.configuration_file = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.cfg";
    VMentry stick;
    stick.Name = L"Stick";
    // One entry named Stick, encoded as UTF-16LE. The configuration text starts with a byte order
    // mark and holds a width and left that differ from the closing window's place.
    m.files.AddFile(m.state.entries_file, EncodeUtf16Le(EntriesText({stick}, false, false, locale)));
    m.files.AddTextFile(m.state.configuration_file, L"\xFEFFWidth=800\r\nLeft=2000");
    data = std::make_unique<ProgramData>(
        ProgramDataServices{m.files, m.user, error_texts, locale, fonts, resources, disks},
        m.state);
    // The defaults are set before the window gets the data, because the window's Create loads from
    // it.
    data->SetStartupDefaults(m.state, "Tahoma", 24);
    m.window.data = data.get();
  }
};

TEST(Startup, NormalSequenceInOrder) {
  Machine m;
  m.window.escape_closes = false;
  m.desktop.startup = {true, 3};  // shortcut asks for maximized
  EXPECT_EQ(m.Run(), StartupOutcome::Ran);
  // Both checks come after the window's creation (they need its language and its application
  // window) and before anything is shown.
  EXPECT_EQ(m.window.calls,
            (std::vector<std::string>{"Create", "CheckSingleInstance", "CheckAdministrator", "PrepareColumns",
                                      "ProbeVirtualBoxVersion", "FinishInterruptedStarts", "Show", "Maximize", "RemoveEscapeShortcut",
                                      "Remember(0)", "RunMessageLoop"}));
  // Maximize happens because the shortcut asked for it. Since maximized_setting is false,
  // Remember(0) follows and remember_maximized stays false. escape_closes is false, so the escape
  // shortcut is removed.
  EXPECT_FALSE(m.state.remember_maximized);
}

TEST(Startup, AbortedStartsSaveNothing) {
  struct Case {
    const char* what;
    std::function<void(Machine&)> arrange;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"language loader ended the program", [](Machine& m) { m.window.create_ok = false; }, 0},
      {"visible first instance",
       [](Machine& m) {
         m.mapping.outcomes = {MappingOutcome::AlreadyExists};
         m.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 9, true);
       },
       0},
      {"not an administrator", [](Machine& m) { m.admin.member = false; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    Data data(m);  // the hidden window's place differs from the stored one: a save would write
    c.arrange(m);
    // The contents are snapshotted before the run so any change by a save shows in the comparisons
    // below.
    const auto entries = m.files.Contents(m.state.entries_file);
    const auto configuration = m.files.Contents(m.state.configuration_file);
    EXPECT_EQ(m.Run(), StartupOutcome::Aborted);
    // DisableSaving is the last step: nothing runs after a refusal.
    EXPECT_EQ(m.window.calls.back(), "DisableSaving");
    EXPECT_EQ(std::count(m.window.calls.begin(), m.window.calls.end(), "Show"), 0);
    // A second instance never touches the Start journal of the first, whose Start may be live.
    EXPECT_EQ(std::count(m.window.calls.begin(), m.window.calls.end(), "FinishInterruptedStarts"), 0);
    // Only the administrator refusal shows a box in these cases.
    EXPECT_EQ(m.user.boxes().size(), c.boxes);
    EXPECT_EQ(m.files.CountCalls(L"MakeDirectory"), 0);
    EXPECT_EQ(m.files.CountCalls(L"CreateForWriting"), 0);
    EXPECT_EQ(m.files.CountCalls(L"MoveReplacing"), 0);
    EXPECT_EQ(m.files.Contents(m.state.entries_file), entries);
    EXPECT_EQ(m.files.Contents(m.state.configuration_file), configuration);
  }

  // The same machine with a start that runs: closing writes the configuration (the entries are
  // unchanged), so the counts above are able to see a save.
  Machine m;
  Data data(m);
  EXPECT_EQ(m.Run(), StartupOutcome::Ran);
  // Trace: the configuration differs from the closing window's place and is written and moved
  // once. The entries file already holds the same single entry, so it is not rewritten.
  EXPECT_EQ(m.files.CountCalls(L"MoveReplacing"), 1);
  EXPECT_EQ(m.files.CountCalls(L"CreateForWriting"), 1);
}

TEST(Startup, EachRefusalComesAtItsPlaceAndNothingFollowsIt) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(Machine&)> arrange;
    Calls calls;
  };
  // Each expected log stops right after the failing step, followed only by DisableSaving.
  const Case cases[] = {
      {"language loader ended the program", [](Machine& m) { m.window.create_ok = false; },
       {"Create", "DisableSaving"}},
      {"visible first instance",
       [](Machine& m) {
         m.mapping.outcomes = {MappingOutcome::AlreadyExists};
         m.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 9, true);
       },
       {"Create", "CheckSingleInstance", "DisableSaving"}},
      {"not an administrator", [](Machine& m) { m.admin.member = false; },
       {"Create", "CheckSingleInstance", "CheckAdministrator", "DisableSaving"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    c.arrange(m);
    m.Run();
    EXPECT_EQ(m.window.calls, c.calls);
  }
}

TEST(Startup, CreationLoadsVirtualBoxSettings) {
  Machine m;
  m.environment.values[L"USERPROFILE"] = L"C:\\Users\\ann";
  const std::string xml = "<VirtualBox><Global><MachineRegistry/></Global></VirtualBox>";
  m.files.AddFile(L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml", {xml.begin(), xml.end()});
  // The settings file is looked for under USERPROFILE and marked available because it exists. The
  // version flags keep their starting values until the probe step runs.
  FixCreationState(m.services, m.state);
  EXPECT_EQ(m.state.virtualbox_settings.path, L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml");
  EXPECT_TRUE(m.state.virtualbox_settings.available);
  EXPECT_EQ(m.state.virtualbox_versions, (VBoxVersionFlags{true, true, std::nullopt}));  // until probed
}

TEST(Startup, CreationStateAndLocations) {
  Machine m;
  m.desktop.ok_caption = L"&Aceptar";
  m.desktop.work_area = {0, 0, 1024, 768};
  // The install path ends with a backslash, and the derived executable path still has a single
  // separator.
  m.environment.values[L"VBOX_MSI_INSTALL_PATH"] = L"C:\\VB\\";
  m.files.AddFile(L"C:\\VB\\VirtualBox.exe", {});
  m.desktop.program_file = L"E:\\Portable\\vmboot.exe";
  // The configuration folder and file take the name passed in ("vmboot"). The languages folder
  // sits beside the program file.
  FixFileLocations(m.services, L"vmboot", m.state);
  FixCreationState(m.services, m.state);
  EXPECT_EQ(m.state.configuration_file, L"C:\\Users\\ann\\AppData\\Roaming\\vmboot\\vmboot.cfg");
  EXPECT_EQ(m.state.languages_folder, L"E:\\Portable\\Languages");
  EXPECT_EQ(m.state.virtualbox_path, L"C:\\VB\\VirtualBox.exe");
  EXPECT_EQ(m.state.ok_button_text, L"Aceptar");
  // Trace: the window is centered in the 1024 by 768 work area. (1024-771)/2 = 126.5 cut to 126,
  // and (768-246)/2 = 261.
  EXPECT_EQ(m.state.default_bounds, (WindowBounds{126, 261, 771, 246, false}));
  // The last session end is set about one day before now. The check allows up to one hour past
  // that.
  const auto age = std::chrono::system_clock::now() - m.state.last_session_end;
  EXPECT_GE(age, std::chrono::hours(24));
  EXPECT_LT(age, std::chrono::hours(25));
  EXPECT_EQ(OkButtonTextFrom(std::nullopt), L"OK");
  EXPECT_EQ(OkButtonTextFrom(L""), L"OK");
  // All ampersands are dropped, including a doubled one, so "&&O&K" gives "OK". An absent or empty
  // caption falls back to "OK".
  EXPECT_EQ(OkButtonTextFrom(L"&&O&K"), L"OK");
}

}  // namespace
}  // namespace kelvane
