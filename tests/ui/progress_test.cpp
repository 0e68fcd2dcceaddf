#include <gtest/gtest.h>

#include "fakes/fake_progress.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "ui/model/main_messages.h"

namespace kelvane {
namespace {

using Calls = std::vector<std::string>;

TEST(ProgressWait, ShowsStepsAndClosesADialogThatWasShown) {
  fakes::FakeProgressDialog dialog;
  dialog.Flags() = {true, true};  // left over from an earlier wait
  {
    ProgressWait wait(dialog);
    EXPECT_FALSE(dialog.Flags().ProgressShown);
    EXPECT_FALSE(dialog.Flags().ProgressCancelled);
    wait.Show(L"Trying to lock volume 'E:'...", L"Cancel (unsafe)", 40);
    EXPECT_TRUE(dialog.Flags().ProgressShown);
    EXPECT_TRUE(wait.Step(1));
    EXPECT_TRUE(wait.Step(2));
  }
  EXPECT_EQ(dialog.calls(), (Calls{"Create", "SetMessage", "SetButtonCaption", "SetMaximum", "Show",
                                   "HandlePendingMessages", "SetPosition", "HandlePendingMessages",
                                   "SetPosition", "HandlePendingMessages", "Close", "Destroy"}));
  EXPECT_EQ(dialog.button(), L"Cancel (unsafe)");
  EXPECT_EQ(dialog.maximum(), 40);
  EXPECT_EQ(dialog.position(), 2);
  EXPECT_FALSE(dialog.exists());
}

TEST(ProgressWait, TheButtonCancelsAndTheCloseBoxEndsTheWaitWithoutTheFlag) {
  fakes::FakeProgressDialog pressed;
  {
    ProgressWait wait(pressed);
    pressed.OnMessages(3, [](fakes::FakeProgressDialog& d) { d.PressButton(); });
    wait.Show(L"m", L"Cancel", 10);
    EXPECT_TRUE(wait.Step(1));
    EXPECT_FALSE(wait.Step(2));
    EXPECT_TRUE(wait.Cancelled());
  }
  EXPECT_EQ(pressed.calls().back(), "Destroy");  // hidden already: destroyed, not closed again
  EXPECT_EQ(std::count(pressed.calls().begin(), pressed.calls().end(), "Close"), 0);

  fakes::FakeProgressDialog closed;
  ProgressWait wait(closed);
  closed.OnMessages(2, [](fakes::FakeProgressDialog& d) { d.CloseBox(); });
  wait.Show(L"m", L"Hide", 10);
  EXPECT_FALSE(wait.Step(1));
  EXPECT_FALSE(wait.Cancelled());
}

TEST(ProgressWait, ADialogNeverShownIsNeitherClosedNorDestroyed) {
  fakes::FakeProgressDialog dialog;
  {
    ProgressWait wait(dialog);
    EXPECT_TRUE(wait.Step(5));
  }
  EXPECT_EQ(dialog.calls(), (Calls{"Create"}));
}

TEST(Information, TextsFromTheLanguageTheOkCaptionInTheMessageAndTheCheckBoxResult) {
  Language english;  // no document: every text is its English default
  fakes::FakeInfoDialog dialog;
  EXPECT_TRUE(ShowInformation(dialog, english, LangSection::InfoMess, {"InfoStart"},
                              "Be patient.\r\n\r\nClick on %s to continue...", 77));
  ASSERT_EQ(dialog.requests().size(), 1u);
  const InfoRequest& r = dialog.requests()[0];
  EXPECT_EQ(r.caption, L"Information");
  EXPECT_EQ(r.ok_caption, L"OK");
  EXPECT_EQ(r.message, L"Be patient.\r\n\r\nClick on OK to continue...");
  EXPECT_EQ(r.check_caption, L"Don't show this next time");
  EXPECT_TRUE(r.checked);
  EXPECT_EQ(r.centre_on, 77u);
  dialog.UntickOnShow();
  EXPECT_FALSE(ShowInformation(dialog, english, LangSection::InfoMess, {"InfoStart"}, "x", 77));
}

TEST(SureDeleteEntry, AWarningQuestionWithNoAsDefault) {
  Language english;
  fakes::ScriptedUser user;
  user.Answer(MessageResult::No);
  user.Answer(MessageResult::Yes);
  EXPECT_FALSE(AskSureDeleteEntry(user, english, 5));
  EXPECT_TRUE(AskSureDeleteEntry(user, english, 5));
  const MessageBoxRequest& box = user.boxes()[0];
  EXPECT_EQ(box.text, L"Are you sure you want to delete this entry...?");
  EXPECT_EQ(box.caption, L"Warning");
  EXPECT_EQ(box.buttons, MessageButtons::YesNo);
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_EQ(box.default_button, 2);
  EXPECT_EQ(box.owner, 5u);
}

TEST(UnexpectedError, UnknownErrorWithTheExceptionsTextInAnErrorBox) {
  Language english;
  fakes::ScriptedUser user;
  ShowUnexpectedError(user, english, 5, L"the list menu has no item 999");
  ShowUnexpectedError(user, english, kNoWindow, L"");
  const std::wstring unknown =
      L"unknown error, please report it to the author\r\nwith a complete description of what you're doing.";
  EXPECT_EQ(user.boxes(),
            (std::vector<MessageBoxRequest>{
                {unknown + L"\r\n\r\nthe list menu has no item 999", L"Error", MessageButtons::Ok,
                 MessageIcon::Error, 1, 5},
                {unknown, L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}}));
}

}  // namespace
}  // namespace kelvane
