// The choice between editing the settings file directly and VBoxManage, at the start and after
// the VM.
#include <gtest/gtest.h>

#include "vbox/update_method.h"
#include "watch_room.h"

namespace kelvane::testing {
namespace {

using namespace std::chrono_literals;

// Each case builds a room, then asks for the start method for the VM named XP under all three
// settings; only Autodetect looks at the windows, and a hidden Manager window counts as nothing
// open.
TEST(ChooseStartMethod, AnyVirtualBoxWindowButTheVmsOwnAsksForVBoxManage) {
  struct Case {
    const char* name;
    // Fills the room's windows before the call; the empty lambda leaves nothing open.
    void (*arrange)(WatchRoom&);
    VmUpdateMethod autodetected;
  };
  const Case cases[] = {
      {"nothing open", [](WatchRoom&) {}, VmUpdateMethod::Direct},
      {"only the VM's own window", [](WatchRoom& r) { r.Vm(L"XP"); }, VmUpdateMethod::Direct},
      {"its own window of 7.1",
       [](WatchRoom& r) {
         // The title is the VM's own, but the window class is the 7.1 one; it is still treated as
         // the VM's own window, so the result stays Direct.
         r.windows.AddWindow(L"XP [Running] - Oracle VirtualBox", L"Qt672QWindowIcon", kRunnerProcess);
       },
       VmUpdateMethod::Direct},
      {"the service only", [](WatchRoom& r) { r.Service(); }, VmUpdateMethod::Direct},
      {"a hidden Manager", [](WatchRoom& r) { r.windows.window(r.Manager()).visible = false; },
       VmUpdateMethod::Direct},
      {"the Manager", [](WatchRoom& r) { r.Manager(); }, VmUpdateMethod::VBoxManage},
      {"the Manager of 6.1", [](WatchRoom& r) { r.Manager(kOldManager, L"Qt5QWindowIcon"); },
       VmUpdateMethod::VBoxManage},
      {"the Manager of 7.1", [](WatchRoom& r) { r.Manager(kNewManager, L"Qt672QWindowIcon"); },
       VmUpdateMethod::VBoxManage},
      {"another VM", [](WatchRoom& r) { r.Vm(L"XP2"); }, VmUpdateMethod::VBoxManage},
      {"another VM of 6.1 behind the own one",
       [](WatchRoom& r) {
         // The own window alone gives Direct, so the VBoxManage result here comes from the second
         // VM's window only.
         r.Vm(L"XP");
         r.Vm(L"Linux", L"Qt5QWindowIcon", kRunnerProcess);
       },
       VmUpdateMethod::VBoxManage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh room for each case keeps windows from earlier cases out of the next one.
    WatchRoom r;
    c.arrange(r);
    EXPECT_EQ(ChooseStartMethod(UpdateMethod::Autodetect, r.windows, r.list, L"XP"), c.autodetected);
    // Explicit settings come back as given, whatever windows are open.
    EXPECT_EQ(ChooseStartMethod(UpdateMethod::Direct, r.windows, r.list, L"XP"), VmUpdateMethod::Direct);
    EXPECT_EQ(ChooseStartMethod(UpdateMethod::VBoxManage, r.windows, r.list, L"XP"), VmUpdateMethod::VBoxManage);
  }
}

TEST(ChooseAfterVmMethod, DirectOnlyOnceOldVirtualBoxHasLetGo) {
  // Only v4_2 sets the first flag, and only v4_2 cases can give Direct; 4.3.12 and 7.1 give
  // VBoxManage even with nothing open 60 s after the end.
  const VBoxVersionFlags v4_2{true, false, FileVersion{4, 2, 18, 0}};
  const VBoxVersionFlags v4_3_12{false, false, FileVersion{4, 3, 12, 0}};
  const VBoxVersionFlags v7_1{false, false, FileVersion{7, 1, 4, 0}};
  struct Case {
    const char* name;
    VBoxVersionFlags versions;
    std::chrono::milliseconds since_end;
    bool service, manager;
    VmUpdateMethod autodetected;
  };
  // The service boundary is inclusive: 4,999 ms after the end still gives VBoxManage, and 5,000 ms
  // gives Direct; with no service open, 2 s already gives Direct.
  const Case cases[] = {
      {"4.3.12, nothing open", v4_3_12, 60'000ms, false, false, VmUpdateMethod::VBoxManage},
      {"7.1, nothing open", v7_1, 60'000ms, false, false, VmUpdateMethod::VBoxManage},
      {"4.2, nothing open", v4_2, 2'000ms, false, false, VmUpdateMethod::Direct},
      {"4.2, service 2 s after", v4_2, 2'000ms, true, false, VmUpdateMethod::VBoxManage},
      {"4.2, service just under 5 s after", v4_2, 4'999ms, true, false, VmUpdateMethod::VBoxManage},
      {"4.2, service 5 s after", v4_2, 5'000ms, true, false, VmUpdateMethod::Direct},
      {"4.2, service 6 s after", v4_2, 6'000ms, true, false, VmUpdateMethod::Direct},
      {"4.2, Manager open", v4_2, 60'000ms, false, true, VmUpdateMethod::VBoxManage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchRoom r;
    if (c.service) r.Service();
    if (c.manager) r.Manager();
    // The VM's end time passed last is now minus since_end, so 5,000 ms puts the end five seconds
    // before now.
    const auto now = r.clock.Now();
    EXPECT_EQ(ChooseAfterVmMethod(UpdateMethod::Autodetect, r.windows, r.list, c.versions, now, now - c.since_end),
              c.autodetected);
    EXPECT_EQ(ChooseAfterVmMethod(UpdateMethod::Direct, r.windows, r.list, c.versions, now, now - c.since_end),
              VmUpdateMethod::Direct);
  }
  // The VM's own window counts after the VM (its session has not ended).
  WatchRoom r;
  // At the start the own window alone gives Direct, but here it forces VBoxManage, even for 4.2 a
  // full minute after the end.
  r.Vm(L"XP");
  EXPECT_EQ(ChooseAfterVmMethod(UpdateMethod::Autodetect, r.windows, r.list, v4_2, r.clock.Now(),
                                r.clock.Now() - 60s),
            VmUpdateMethod::VBoxManage);
}

}  // namespace
}  // namespace kelvane::testing
