/*
 * Tests CheckSingleInstance and CheckAdministrator over fakes. The instance check first creates a
 * named mapping. Only when the mapping already exists does it look for another window whose class
 * and title match its own exactly. A visible match is restored and brought forward, and this start
 * ends. A hidden match asks the user; Yes terminates that process and runs the check again from
 * the mapping. The administrator check shows its warning box only when the user is not an
 * administrator.
 */
#include <gtest/gtest.h>

#include "desktop/process_viewer.h"
#include "app/single_instance.h"
#include "fakes/fake_session.h"
#include "fakes/fake_window_room.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"

namespace kelvane {
namespace {

const std::wstring kAlreadyStarted =
    L"The application is already started but the interface is hidden.\r\n"
    L"Do you want to forcibly close that session (not recommended)?";

// Each Room starts with the mapping reporting an existing instance. It also holds this program's
// own hidden window in process 1, which matches the class and title exactly yet is never counted
// as another instance.
struct Room {
  fakes::FakeInstanceMapping mapping;
  fakes::FakeWindowRoom windows;
  fakes::ScriptedUser user;
  Language language;
  WindowList list;
  WindowHandle own = 0;

  Room() {
    mapping.outcomes = {MappingOutcome::AlreadyExists};
    own = windows.AddWindow(L"Kelvane 1.51", L"TApplication", 1, false);
  }
  InstanceCheck Check() { return CheckSingleInstance(mapping, windows, list, user, language, own); }
};

TEST(SingleInstance, NoOtherInstanceWhenTheMappingIsNewOrFails) {
  for (MappingOutcome outcome : {MappingOutcome::Created, MappingOutcome::Failed}) {
    Room room;
    room.mapping.outcomes = {outcome};
    room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, true);
    EXPECT_EQ(room.Check(), InstanceCheck::Continue);
    // A new or failed mapping means no other instance. There is one mapping request, named
    // Kelvane, and no window enumeration.
    EXPECT_EQ(room.mapping.names, std::vector<std::string>{"Kelvane"});
    EXPECT_EQ(room.windows.enumerations, 0);
  }
}

TEST(SingleInstance, OnlyExactClassAndTitleOfAnotherWindowMatch) {
  Room room;
  // Each window differs from the own one in a single detail: a longer class, a lowercase title, a
  // shorter version, or another class. None matches, so the comparison is exact and
  // case-sensitive.
  room.windows.AddWindow(L"Kelvane 1.51", L"TApplicationX", 2);
  room.windows.AddWindow(L"kelvane 1.51", L"TApplication", 2);
  room.windows.AddWindow(L"Kelvane 1.5", L"TApplication", 2);
  room.windows.AddWindow(L"Kelvane 1.51", L"TfrmMain", 2);
  EXPECT_EQ(room.Check(), InstanceCheck::Continue);
  EXPECT_TRUE(room.user.boxes().empty());
  EXPECT_TRUE(room.windows.brought_to_front.empty());
}

TEST(SingleInstance, VisibleInstanceIsRestoredBroughtForwardAndThisOneEnds) {
  Room room;
  const WindowHandle other = room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, true, true);
  EXPECT_EQ(room.Check(), InstanceCheck::Terminate);
  EXPECT_EQ(room.windows.restored, std::vector<WindowHandle>{other});
  EXPECT_EQ(room.windows.brought_to_front, std::vector<WindowHandle>{other});
  EXPECT_TRUE(room.user.boxes().empty());
}

TEST(SingleInstance, AShownInstanceIsAskedToRestoreAlthoughItsApplicationWindowNeverMinimizes) {
  // The main window minimizes, the application window found here does not: the restore must
  // still go out (the first instance passes it on), or a minimized first instance stays down.
  Room room;
  const WindowHandle other = room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, true, false);
  EXPECT_EQ(room.Check(), InstanceCheck::Terminate);
  EXPECT_EQ(room.windows.restored, std::vector<WindowHandle>{other});
  EXPECT_EQ(room.windows.brought_to_front, std::vector<WindowHandle>{other});

  // A hidden instance (its VM runs) is neither restored nor brought forward.
  Room hidden;
  // The last flag is set as in the restored case above, yet nothing is restored. Visibility alone
  // decides.
  hidden.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, false, true);
  hidden.user.Answer(MessageResult::No);
  EXPECT_EQ(hidden.Check(), InstanceCheck::Terminate);
  EXPECT_TRUE(hidden.windows.restored.empty());
  EXPECT_TRUE(hidden.windows.brought_to_front.empty());
}

TEST(SingleInstance, HiddenInstanceAsksAndNoEndsThisOne) {
  Room room;
  room.windows.AddProcess(2, L"Kelvane.exe");
  room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, false);
  room.user.Answer(MessageResult::No);
  EXPECT_EQ(room.Check(), InstanceCheck::Terminate);
  ASSERT_EQ(room.user.boxes().size(), 1u);
  const MessageBoxRequest& box = room.user.boxes()[0];
  EXPECT_EQ(box.text, kAlreadyStarted);
  EXPECT_EQ(box.caption, L"Warning");
  EXPECT_EQ(box.buttons, MessageButtons::YesNo);
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  // Default button 2 is No on a Yes/No box.
  EXPECT_EQ(box.default_button, 2);
  // The box is owned by this start's own window handle passed to the check.
  EXPECT_EQ(box.owner, room.own);
  EXPECT_TRUE(room.windows.terminated.empty());
}

TEST(SingleInstance, YesTerminatesTheHiddenInstanceAndChecksAgain) {
  Room room;
  room.windows.AddProcess(2, L"Kelvane.exe");
  room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, false);
  room.user.Answer(MessageResult::Yes);
  EXPECT_EQ(room.Check(), InstanceCheck::Continue);
  // After the termination the check starts over from the mapping. The second pass finds no other
  // instance, so the start continues.
  EXPECT_EQ(room.windows.terminated, (std::vector<std::pair<ProcessId, std::uint32_t>>{{2, 0}}));
  EXPECT_EQ(room.mapping.names.size(), 2u);  // the mapping is asked again after the termination
  EXPECT_EQ(room.user.boxes().size(), 1u);
}

TEST(SingleInstance, EveryHiddenMatchIsAskedAndARefusedTerminationAsksAgain) {
  Room room;
  room.windows.AddProcess(2, L"a.exe");
  room.windows.AddProcess(3, L"b.exe");
  room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 2, false);
  room.windows.AddWindow(L"Kelvane 1.51", L"TApplication", 3, false);
  // The fake keeps its windows after termination calls, so the repeated check finds them again.
  room.windows.refuse_termination = true;
  room.user.Answer(MessageResult::Yes);
  room.user.Answer(MessageResult::Yes);
  room.user.Answer(MessageResult::No);  // second round: the first window is still there
  // Round one asks about process 2 (Yes) and process 3 (Yes), and both terminations are refused.
  // Round two asks about the first window again, and No ends this start: three boxes, two
  // terminations.
  EXPECT_EQ(room.Check(), InstanceCheck::Terminate);
  EXPECT_EQ(room.user.boxes().size(), 3u);
  EXPECT_EQ(room.windows.terminated.size(), 2u);
}

TEST(AdministratorCheck, RefusalShowsTheMessageAndStops) {
  fakes::FakeAdministratorCheck admin;
  fakes::ScriptedUser user;
  Language language;
  EXPECT_TRUE(CheckAdministrator(admin, user, language, 5));
  EXPECT_TRUE(user.boxes().empty());
  admin.member = false;
  // The owner handle 5 passed in reaches the box unchanged.
  EXPECT_FALSE(CheckAdministrator(admin, user, language, 5));
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text,
            L"In order to be able to properly detect and use the computer's capabilities,\r\n"
            L"this application requires administrator privileges.\r\n"
            L"You can start it directly with \"Run as administrator\" or you can modify the "
            L"shortcut's or exe's properties.");
  EXPECT_EQ(user.boxes()[0].caption, L"Warning");
  EXPECT_EQ(user.boxes()[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(user.boxes()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(user.boxes()[0].owner, 5u);
}

}  // namespace
}  // namespace kelvane
