// VirtualBox's windows and service as the VirtualBox road sees and waits for them: the window
// kinds of every generation, the Manager closed, VM windows waited for, the own VM refused,
// the service and the previous session waited for, with their exact schedules.
#include <gtest/gtest.h>

#include <array>
#include <cwchar>

#include "vbox/vbox_windows.h"
#include "watch_room.h"

namespace kelvane::testing {
namespace {

using namespace std::chrono_literals;

// Builds the expected request field by field, so it can be compared whole with what the scripted
// user was shown.
MessageBoxRequest Box(std::wstring text, std::wstring caption, MessageButtons buttons, MessageIcon icon) {
  MessageBoxRequest box;
  box.text = std::move(text);
  box.caption = std::move(caption);
  box.buttons = buttons;
  box.icon = icon;
  return box;
}

// These texts are compared exactly, CR-LF breaks and spacing included.
const std::wstring kVBManDetected =
    L"VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the same time "
    L"!\r\n\r\nShould I close it...? (it will take a few sec to fully close)";
const std::wstring kCouldNotClose =
    L"Could not close VirtualBox Manager automatically !\r\n\r\nPlease close it manually and click on "
    L"Continue...  (it will take a few sec to fully close)";
const std::wstring kVBVMDetected =
    L"A VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same time "
    L"!\r\n\r\nPlease close it and click on Continue... (it will take a few sec to fully close)";
const std::wstring kOutOfTime =
    L"Out of time waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...!\r\n\r\nShould I "
    L"forcibly close it...?";

// Each case puts a single window into a fresh room, so after the refresh it is items()[0]. It is
// checked against all five kinds, with XP as the own VM's name. The rows show several rules.
// Manager needs the exact Manager title. OwnVm needs exactly XP before the bracket, so XP2 and
// Office XP fail. Service needs VBoxSVC.exe's process and the VBoxPowerNotifyClass title.
TEST(VBoxWindows, KindsOfEveryGeneration) {
  struct Case {
    const wchar_t* title;
    const wchar_t* class_name;
    ProcessId process;
    bool visible;
    // VirtualBox, Manager, Vm, OwnVm ("XP"), Service
    std::array<bool, 5> kinds;
  };
  const Case cases[] = {
      {kOldManager, L"QWidget", kManagerProcess, true, {1, 1, 0, 0, 0}},
      {kOldManager, L"Qt5QWindowIcon", kManagerProcess, true, {1, 1, 0, 0, 0}},
      {kOldManager, L"Qt5151QWindowIcon", kManagerProcess, true, {1, 1, 0, 0, 0}},
      {kNewManager, L"Qt672QWindowIcon", kManagerProcess, true, {1, 1, 0, 0, 0}},
      {L"Oracle VM VirtualBox Manager - Preferences", L"QWidget", kManagerProcess, true, {1, 0, 0, 0, 0}},
      {L"XP [Running] - Oracle VM VirtualBox", L"QWidget", kManagerProcess, true, {1, 0, 1, 1, 0}},
      {L"XP [Running] - Oracle VirtualBox", L"Qt672QWindowIcon", kRunnerProcess, true, {1, 0, 1, 1, 0}},
      {L"XP [Paused] - Oracle VM VirtualBox", L"Qt5QWindowIcon", kRunnerProcess, true, {1, 0, 1, 1, 0}},
      {L"XP2 [Running] - Oracle VM VirtualBox", L"QWidget", kManagerProcess, true, {1, 0, 1, 0, 0}},
      {L"Office XP [Running] - Oracle VirtualBox", L"Qt672QWindowIcon", kRunnerProcess, true, {1, 0, 1, 0, 0}},
      // Not VirtualBox's: another program, another Qt class, a hidden window.
      {L"XP [Running] - Oracle VM VirtualBox", L"QWidget", kOtherProcess, true, {0, 0, 0, 0, 0}},
      {kOldManager, L"Qt5QWindowToolTipSaveBits", kManagerProcess, true, {0, 0, 0, 0, 0}},
      {kOldManager, L"QtQWindow", kManagerProcess, true, {0, 0, 0, 0, 0}},
      {kOldManager, L"QWidget", kManagerProcess, false, {0, 0, 0, 0, 0}},
      // The service's window, visible or not, of VBoxSVC.exe only.
      {L"VBoxPowerNotifyClass", L"VBoxPowerNotifyClass", kServiceProcess, false, {0, 0, 0, 0, 1}},
      {L"VBoxPowerNotifyClass", L"VBoxPowerNotifyClass", kOtherProcess, false, {0, 0, 0, 0, 0}},
      {L"", L"VBoxPowerNotifyClass", kServiceProcess, false, {0, 0, 0, 0, 0}},
  };
  // Same order as Case::kinds, so kinds[k] is checked against c.kinds[k].
  const VBoxWindowKind kinds[] = {VBoxWindowKind::VirtualBox, VBoxWindowKind::Manager, VBoxWindowKind::Vm,
                                  VBoxWindowKind::OwnVm, VBoxWindowKind::Service};
  for (const Case& c : cases) {
    WatchRoom r;
    r.windows.AddWindow(c.title, c.class_name, c.process, c.visible);
    r.list.RefreshWindowList(r.windows);
    for (std::size_t k = 0; k < 5; ++k) {
      // The wide title and class are narrowed one character at a time for the failure message,
      // which reads right for these ASCII strings.
      EXPECT_EQ(IsWindowOfKind(r.windows, r.list.items()[0], kinds[k], L"XP"), c.kinds[k])
          << std::string(c.title, c.title + std::wcslen(c.title)) << " / "
          << std::string(c.class_name, c.class_name + std::wcslen(c.class_name)) << " kind " << k;
    }
  }
}

// With no answers scripted, both questions let the close go ahead, and the fake windows close on
// request.
TEST(CloseVirtualBoxManager, BringsItToTheFrontAsksAndClosesEachManager) {
  WatchRoom r;
  const WindowHandle old_manager = r.Manager();
  r.windows.window(old_manager).minimized = true;
  r.Vm(L"XP");  // a VM window is not the Manager's business
  const WindowHandle new_manager = r.Manager(kNewManager, L"Qt672QWindowIcon");

  EXPECT_TRUE(CloseVirtualBoxManager(r.services, r.list));
  // Only the minimized Manager is restored. Each Manager is set topmost and then released, in the
  // order found, and the VM window gets none of this.
  EXPECT_EQ(r.windows.restored, std::vector<WindowHandle>{old_manager});
  EXPECT_EQ(r.windows.topmost_changes,
            (std::vector<std::pair<WindowHandle, bool>>{
                {old_manager, true}, {old_manager, false}, {new_manager, true}, {new_manager, false}}));
  EXPECT_EQ(r.windows.close_requests, (std::vector<WindowHandle>{old_manager, new_manager}));
  const MessageBoxRequest first = Box(kVBManDetected, L"Warning", MessageButtons::OkCancel, MessageIcon::Warning);
  MessageBoxRequest second = first;
  second.text = L"Another VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in "
                L"the same time !\r\n\r\nShould I close it...? (it will take a few sec to fully close)";
  EXPECT_EQ(r.user.boxes(), (std::vector<MessageBoxRequest>{first, second}));
  EXPECT_EQ(r.clock.sleeps(), Sleeps(2, 100ms));  // each gone at the first look
}

// A Manager that answers WM_CLOSE by changing its title (a dialog of its own, say) is no
// longer the Manager: it counts as closed, and is not asked about again.
TEST(CloseVirtualBoxManager, AManagerThatChangesItsTitleIsAskedAboutOnce) {
  WatchRoom r;
  const WindowHandle manager = r.Manager();
  r.windows.window(manager).closes_on_request = false;
  // Trace: OK sends WM_CLOSE and the fake ignores it. The first 100 ms sleep passes 50 ms and
  // fires the title change. The next look finds no Manager, so the check ends true, with the
  // Cancel answer unused and the window still present.
  r.At(50ms, [&] { r.windows.SetTitle(manager, L"VirtualBox - Preferences"); });
  r.user.Answer(MessageResult::Ok);
  r.user.Answer(MessageResult::Cancel);  // (a second question would end the check)

  EXPECT_TRUE(CloseVirtualBoxManager(r.services, r.list));
  EXPECT_EQ(r.user.boxes(),
            std::vector<MessageBoxRequest>{Box(kVBManDetected, L"Warning", MessageButtons::OkCancel, MessageIcon::Warning)});
  EXPECT_EQ(r.windows.close_requests, std::vector<WindowHandle>{manager});
  EXPECT_EQ(r.clock.sleeps(), Sleeps(1, 100ms));
  EXPECT_TRUE(r.windows.Has(manager));
}

TEST(CloseVirtualBoxManager, AManagerThatStaysIsLeftToTheUser) {
  struct Case {
    const char* name;
    std::vector<MessageResult> answers;
    std::optional<std::chrono::milliseconds> user_closes_at;
    bool goes_on;
    std::size_t boxes;
    std::size_t sleeps;
  };
  // After OK come 20 looks of 100 ms. If the Manager is still there, the Could-not-close box asks
  // the user to close it, and OK gives 20 more looks. Closed by hand at 2.5 s ends on the 25th
  // sleep. Never closed runs 40 sleeps and adds a third, OK-only error box. Cancel at either box
  // stops at once.
  const Case cases[] = {
      {"cancelled at once", {MessageResult::Cancel}, std::nullopt, false, 1, 0},
      {"closed by hand", {MessageResult::Ok, MessageResult::Ok}, 2'500ms, true, 2, 25},
      {"cancelled after the failure", {MessageResult::Ok, MessageResult::Cancel}, std::nullopt, false, 2, 20},
      {"never closed", {MessageResult::Ok, MessageResult::Ok}, std::nullopt, false, 3, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchRoom r;
    const WindowHandle manager = r.Manager();
    r.windows.window(manager).closes_on_request = false;
    for (MessageResult a : c.answers) r.user.Answer(a);
    if (c.user_closes_at) r.At(*c.user_closes_at, [&] { r.windows.RemoveWindow(manager); });

    EXPECT_EQ(CloseVirtualBoxManager(r.services, r.list), c.goes_on);
    ASSERT_EQ(r.user.boxes().size(), c.boxes);
    EXPECT_EQ(r.clock.sleeps(), Sleeps(static_cast<int>(c.sleeps), 100ms));
    // Only the first OK sends WM_CLOSE; the manual-close stage sends none.
    EXPECT_EQ(r.windows.close_requests.size(), c.answers.front() == MessageResult::Ok ? 1u : 0u);
    if (c.boxes >= 2) {
      EXPECT_EQ(r.user.boxes()[1], Box(kCouldNotClose, L"Error", MessageButtons::OkCancel, MessageIcon::Warning));
    }
    if (c.boxes == 3) {
      EXPECT_EQ(r.user.boxes()[2], Box(L"Error: VirtualBox Manager not closed !", L"Error",
                                       MessageButtons::Ok, MessageIcon::Error));
    }
  }
}

TEST(WaitForVmWindowsClosed, AsksForEachVmAndSendsItNothing) {
  WatchRoom r;
  const WindowHandle own = r.Vm(L"XP");
  const WindowHandle other = r.windows.AddWindow(L"Linux [Running] - Oracle VirtualBox", L"Qt672QWindowIcon",
                                                 kRunnerProcess);
  // Each VM gets its own question, "A" for the first and "Another" for the next. The first closes
  // at 1.5 s after 15 sleeps; the second is asked then and closes at 3 s, 15 sleeps later, 30 in
  // all. Neither gets a close request.
  r.At(1'500ms, [&] { r.windows.RemoveWindow(own); });
  r.At(3'000ms, [&] { r.windows.RemoveWindow(other); });
  // Refreshed before the call, as in each WaitForVmWindowsClosed test here.
  r.list.RefreshWindowList(r.windows);

  EXPECT_TRUE(WaitForVmWindowsClosed(r.services, r.list));
  EXPECT_EQ(r.user.BoxTexts(),
            (std::vector<std::wstring>{
                kVBVMDetected,
                L"Another VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same "
                L"time !\r\n\r\nPlease close it and click on Continue... (it will take a few sec to fully close)"}));
  EXPECT_EQ(r.user.boxes()[0].caption, L"Warning");
  EXPECT_EQ(r.user.boxes()[0].buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(r.windows.close_requests.empty());
  EXPECT_EQ(r.clock.sleeps(), Sleeps(30, 100ms));
}

TEST(WaitForVmWindowsClosed, AVmClosedTooLateOrNotAtAllStopsTheStart) {
  // Without a scripted answer, the wait runs all 20 looks and ends with the error box. Cancel at
  // the first box returns false before any sleep.
  for (const bool cancel : {false, true}) {
    WatchRoom r;
    const WindowHandle vm = r.Vm(L"XP");
    r.At(3'000ms, [&] { r.windows.RemoveWindow(vm); });  // 3 s: after the 20 tries
    if (cancel) r.user.Answer(MessageResult::Cancel);
    r.list.RefreshWindowList(r.windows);
    EXPECT_FALSE(WaitForVmWindowsClosed(r.services, r.list));
    if (cancel) {
      EXPECT_EQ(r.user.boxes().size(), 1u);
      EXPECT_TRUE(r.clock.sleeps().empty());
    } else {
      EXPECT_EQ(r.user.BoxTexts().back(), L"Error: VirtualBox VM not closed !");
      EXPECT_EQ(r.user.boxes().back().icon, MessageIcon::Error);
      EXPECT_EQ(r.clock.sleeps(), Sleeps(20, 100ms));
    }
  }
}

// The Manager and the VM named Other raise no question; only the own XP window does. Its closing
// at 500 ms, five sleeps in, is recorded as the session end at the clock's Now().
TEST(CheckVmNotRunning, OnlyTheOwnVmMattersAndItsEndIsTheSessionEnd) {
  WatchRoom r;
  r.Manager();
  r.Vm(L"Other");
  const WindowHandle own = r.windows.AddWindow(L"XP [Running] - Oracle VirtualBox", L"Qt672QWindowIcon",
                                               kRunnerProcess);
  r.At(500ms, [&] { r.windows.RemoveWindow(own); });
  auto last_session_end = std::chrono::system_clock::time_point{};

  EXPECT_TRUE(CheckVmNotRunning(r.services, r.list, L"XP", last_session_end));
  EXPECT_EQ(r.user.BoxTexts(),
            std::vector<std::wstring>{
                L"The VirtualBox VM is already started.\r\nIts configuration cannot be updated.\r\n\r\nPlease "
                L"close it and click on Continue... (it will take a few sec to fully close)"});
  EXPECT_EQ(r.user.boxes()[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(last_session_end, r.clock.Now());
  EXPECT_EQ(r.clock.sleeps(), Sleeps(5, 100ms));
  EXPECT_TRUE(r.windows.close_requests.empty());

  // A room whose own VM never closes: the check fails with the error box and leaves
  // last_session_end untouched.
  WatchRoom still;
  still.Vm(L"XP");
  const auto before = std::chrono::system_clock::time_point{};
  last_session_end = before;
  EXPECT_FALSE(CheckVmNotRunning(still.services, still.list, L"XP", last_session_end));
  EXPECT_EQ(still.user.BoxTexts().back(), L"Error: VirtualBox VM not closed !");
  EXPECT_EQ(last_session_end, before);
}

TEST(WaitForVBoxSvcExit, AServiceThatEndsByItselfEndsTheWaitAtOnce) {
  WatchRoom r;
  const WindowHandle service = r.Service();
  r.At(4'000ms, [&] { r.windows.RemoveWindow(service); });

  // Steps are 35 ms. 114 x 35 = 3990 ms falls short of 4 s, so the service is seen gone at step
  // 115. Progress then stands at 115 of 200, and one closing 100 ms sleep follows.
  EXPECT_EQ(WaitForVBoxSvcExit(r.services, r.list, ServiceWaitSteps(false), WhenServiceStays::AskToEnd),
            ServiceWait::Ended);
  std::vector<std::chrono::milliseconds> expected = Sleeps(115, 35ms);  // 115 x 35 ms passes 4 s
  expected.push_back(100ms);
  EXPECT_EQ(r.clock.sleeps(), expected);
  EXPECT_EQ(r.progress.message(), L"Waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...");
  EXPECT_EQ(r.progress.button(), L"Hide");
  // ServiceWaitSteps(false) gives a maximum of 200 here; ServiceWaitSteps(true) gives 400 in the
  // next tests.
  EXPECT_EQ(r.progress.maximum(), 200);
  EXPECT_EQ(r.progress.position(), 115);
  EXPECT_FALSE(r.progress.exists());
  EXPECT_TRUE(r.user.boxes().empty());
}

TEST(WaitForVBoxSvcExit, FollowsAnotherServiceWindowAndKeepsWaitingWhenHidden) {
  WatchRoom r;
  const WindowHandle first = r.Service();
  const WindowHandle second = r.Service();
  // The wait does not end when the first service window goes at 1 s. It follows the second until 2
  // s, where 57 steps would only reach 1995 ms. Pressing the progress button does not cut it
  // short.
  r.At(1'000ms, [&] { r.windows.RemoveWindow(first); });
  r.At(2'000ms, [&] { r.windows.RemoveWindow(second); });
  r.progress.OnMessages(3, [](fakes::FakeProgressDialog& d) { d.PressButton(); });  // only hides it

  EXPECT_EQ(WaitForVBoxSvcExit(r.services, r.list, ServiceWaitSteps(true), WhenServiceStays::AskToEnd),
            ServiceWait::Ended);
  EXPECT_EQ(r.progress.maximum(), 400);
  std::vector<std::chrono::milliseconds> expected = Sleeps(58, 35ms);  // 58 x 35 ms passes 2 s
  expected.push_back(100ms);
  EXPECT_EQ(r.clock.sleeps(), expected);
}

TEST(WaitForVBoxSvcExit, OutOfTimeTheUserMayEndIt) {
  struct Case {
    const char* name;
    MessageResult answer;
    bool termination_works;
    ServiceWait result;
    std::vector<std::chrono::milliseconds> after_wait;  // sleeps after the 400 steps
    std::size_t boxes;
  };
  // After all 400 steps with the service still there, the out-of-time question comes. OK
  // terminates VBoxSVC.exe with exit code 0 and looks again after 200 ms. Ten failed looks lead to
  // the still-opened box. Cancel stops without terminating.
  const Case cases[] = {
      {"ended on OK", MessageResult::Ok, true, ServiceWait::Ended, {200ms}, 1},
      {"cannot be ended", MessageResult::Ok, false, ServiceWait::Stop, Sleeps(10, 200ms), 2},
      {"cancelled", MessageResult::Cancel, true, ServiceWait::Stop, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchRoom r;
    r.Service();
    r.windows.refuse_termination = !c.termination_works;
    r.user.Answer(c.answer);

    EXPECT_EQ(WaitForVBoxSvcExit(r.services, r.list, ServiceWaitSteps(true), WhenServiceStays::AskToEnd), c.result);
    std::vector<std::chrono::milliseconds> expected = Sleeps(400, 35ms);
    expected.insert(expected.end(), c.after_wait.begin(), c.after_wait.end());
    EXPECT_EQ(r.clock.sleeps(), expected);
    ASSERT_EQ(r.user.boxes().size(), c.boxes);
    EXPECT_EQ(r.user.boxes()[0], Box(kOutOfTime, L"Error", MessageButtons::OkCancel, MessageIcon::Warning));
    if (c.boxes == 2) {
      EXPECT_EQ(r.user.boxes()[1], Box(L"\"VBoxSVC.exe\" is still opened !\r\n\r\nExiting...", L"Error",
                                       MessageButtons::Ok, MessageIcon::Error));
    }
    using Kills = std::vector<std::pair<ProcessId, std::uint32_t>>;
    // The termination is recorded on every OK, even when the fake refuses it.
    const Kills ended_on_ok = {{kServiceProcess, 0}};
    EXPECT_EQ(r.windows.terminated, c.answer == MessageResult::Ok ? ended_on_ok : Kills{});
    EXPECT_FALSE(r.progress.exists()) << "the dialog is gone before the question";
  }
}

TEST(WaitForVBoxSvcExit, ReportsAServiceThatStaysWhenAskedToAndIgnoresNoService) {
  WatchRoom r;
  r.Service();
  // In Report mode the same 400 steps end as Running, with no question and no termination.
  EXPECT_EQ(WaitForVBoxSvcExit(r.services, r.list, ServiceWaitSteps(true), WhenServiceStays::Report),
            ServiceWait::Running);
  EXPECT_TRUE(r.user.boxes().empty());
  EXPECT_TRUE(r.windows.terminated.empty());

  WatchRoom none;
  none.Manager();
  // With no service window at all, the wait ends at once, without opening the progress dialog or
  // sleeping; the step count is passed as the literal 200.
  EXPECT_EQ(WaitForVBoxSvcExit(none.services, none.list, 200, WhenServiceStays::AskToEnd), ServiceWait::Ended);
  EXPECT_TRUE(none.progress.calls().empty());
  EXPECT_TRUE(none.clock.sleeps().empty());
}

TEST(WaitForPreviousSession, WaitsWhatRemainsOfTheSessionsTime) {
  struct Case {
    const char* name;
    bool long_wait;
    std::chrono::milliseconds since_end;
    bool virtualbox_window;
    std::vector<std::chrono::milliseconds> sleeps;
  };
  // The remainder is the session's time less the time since the last end: 6 s short (6000 - 5000 =
  // 1000 ms, 6000 - 4600 = 1400 ms) and 11 s long (11000 - 10000 = 1000 ms). These small
  // remainders are slept in one go without the dialog. A long-past end gives a 0 ms sleep, and an
  // open Manager window also drops the wait to 0 ms.
  const Case cases[] = {
      {"first Start", false, 24h, false, {0ms}},
      {"4.2, 5 s after", false, 5'000ms, false, {1'000ms}},
      {"4.3.6, 10 s after", true, 10'000ms, false, {1'000ms}},
      {"4.2, 4.6 s after", false, 4'600ms, false, {1'400ms}},
      {"VirtualBox still open", false, 2'000ms, true, {0ms}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchRoom r;
    r.Service();
    if (c.virtualbox_window) r.Manager();
    WaitForPreviousSession(r.services, r.list, {true, c.long_wait, std::nullopt}, r.clock.Now() - c.since_end);
    EXPECT_EQ(r.clock.sleeps(), c.sleeps);
    EXPECT_TRUE(r.progress.calls().empty());
  }
}

TEST(WaitForPreviousSession, ShowsItsProgressUntilVirtualBoxIsGoneOrSkipped) {
  {
    SCOPED_TRACE("4.2, 2 s after: 4 s remain, until the service is gone");
    WatchRoom r;
    const WindowHandle service = r.Service();
    r.At(1'000ms, [&] { r.windows.RemoveWindow(service); });
    // 4 s remain and the step is the remainder divided by 100, 40 ms, under a maximum of 150. The
    // service goes at 1 s, after 25 steps. The position then reads 26, and a 100 ms sleep ends the
    // wait.
    WaitForPreviousSession(r.services, r.list, {true, false, std::nullopt}, r.clock.Now() - 2'000ms);
    std::vector<std::chrono::milliseconds> expected = Sleeps(25, 40ms);
    expected.push_back(100ms);
    EXPECT_EQ(r.clock.sleeps(), expected);
    EXPECT_EQ(r.progress.message(), L"Waiting for the previous VM session to be properly closed...");
    EXPECT_EQ(r.progress.button(), L"Skip this (unsafe)");
    EXPECT_EQ(r.progress.maximum(), 150);
    EXPECT_EQ(r.progress.position(), 26);
    EXPECT_FALSE(r.progress.exists());
  }
  {
    SCOPED_TRACE("4.3.6, just ended: skipped at the third step");
    WatchRoom r;
    r.Service();
    r.progress.OnMessages(4, [](fakes::FakeProgressDialog& d) { d.PressButton(); });
    // 11 s less 500 ms leaves 10500 ms, so steps are 105 ms. The skip pressed during the wait ends
    // it after two steps, followed by the usual 100 ms.
    WaitForPreviousSession(r.services, r.list, {true, true, std::nullopt}, r.clock.Now() - 500ms);
    EXPECT_EQ(r.clock.sleeps(), (std::vector<std::chrono::milliseconds>{105ms, 105ms, 100ms}));
  }
  {
    SCOPED_TRACE("the service stays: 150 steps, then on without a word");
    WatchRoom r;
    r.Service();
    // Just ended, so 6 s remain and steps are 60 ms. The service never goes, so all 150 steps run,
    // 9 s in all, and the start goes on with no box.
    WaitForPreviousSession(r.services, r.list, {true, false, std::nullopt}, r.clock.Now());
    EXPECT_EQ(r.clock.sleeps(), Sleeps(150, 60ms));
    EXPECT_TRUE(r.user.boxes().empty());
    EXPECT_FALSE(r.progress.exists());
  }
}

}  // namespace
}  // namespace kelvane::testing
