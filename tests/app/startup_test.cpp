#include <gtest/gtest.h>

#include "app/startup.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_session.h"
#include "fakes/fake_window_room.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"

namespace kelvane {
namespace {

// Records what start-up asks of the main window, in order.
class RecordingWindow : public MainWindowPort {
 public:
  std::vector<std::string> calls;
  bool create_ok = true;
  bool maximized_setting = false;
  bool escape_closes = true;
  WindowHandle app_window = 0;
  Language language;

  bool Create(StartupState&) override { return log("Create"), create_ok; }
  WindowHandle ApplicationWindow() const override { return app_window; }
  const Language& CurrentLanguage() const override { return language; }
  bool MaximizedSetting() const override { return maximized_setting; }
  bool EscapeKeyClosesMain() const override { return escape_closes; }
  void DisableSaving() override { log("DisableSaving"); }
  void PrepareColumns(bool loaded) override { log(loaded ? "PrepareColumns(loaded)" : "PrepareColumns"); }
  void ProbeVirtualBoxVersion() override { log("ProbeVirtualBoxVersion"); }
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
  StartupServices services{environment, files, desktop, mapping, admin, windows, user};
  StartupState state;
  WindowList list;
  RecordingWindow window;

  Machine() {
    mapping.calls = &window.calls;
    admin.calls = &window.calls;
  }
  StartupOutcome Run() {
    int code = 0;
    return RunStartup(services, window, state, list, code);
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
                                      "ProbeVirtualBoxVersion", "Show", "Maximize", "RemoveEscapeShortcut",
                                      "Remember(0)", "RunMessageLoop"}));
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
    c.arrange(m);
    EXPECT_EQ(m.Run(), StartupOutcome::Aborted);
    EXPECT_EQ(m.window.calls.back(), "DisableSaving");
    EXPECT_EQ(std::count(m.window.calls.begin(), m.window.calls.end(), "Show"), 0);
    EXPECT_EQ(m.user.boxes().size(), c.boxes);
    EXPECT_EQ(m.files.CountCalls(L"MakeDirectory"), 0);
    EXPECT_EQ(m.files.CountCalls(L"CreateForWriting"), 0);
  }
}

TEST(Startup, EachRefusalComesAtItsPlaceAndNothingFollowsIt) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(Machine&)> arrange;
    Calls calls;
  };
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

TEST(Startup, CreationStateAndLocations) {
  Machine m;
  m.desktop.ok_caption = L"&Aceptar";
  m.desktop.work_area = {0, 0, 1024, 768};
  m.environment.values[L"VBOX_MSI_INSTALL_PATH"] = L"C:\\VB\\";
  m.files.AddFile(L"C:\\VB\\VirtualBox.exe", {});
  FixFileLocations(m.services, L"D:\\k\\vmboot.exe", m.state);
  FixCreationState(m.services, m.state);
  EXPECT_EQ(m.state.configuration_file, L"C:\\Users\\ann\\AppData\\Roaming\\vmboot\\vmboot.cfg");
  EXPECT_EQ(m.state.languages_folder, L"D:\\k\\Languages");
  EXPECT_EQ(m.state.virtualbox_path, L"C:\\VB\\VirtualBox.exe");
  EXPECT_EQ(m.state.ok_button_text, L"Aceptar");
  EXPECT_EQ(m.state.default_bounds, (WindowBounds{126, 261, 771, 246, false}));
  const auto age = std::chrono::system_clock::now() - m.state.last_session_end;
  EXPECT_GE(age, std::chrono::hours(24));
  EXPECT_LT(age, std::chrono::hours(25));
  EXPECT_EQ(OkButtonTextFrom(std::nullopt), L"OK");
  EXPECT_EQ(OkButtonTextFrom(L""), L"OK");
  EXPECT_EQ(OkButtonTextFrom(L"&&O&K"), L"OK");
}

}  // namespace
}  // namespace kelvane
