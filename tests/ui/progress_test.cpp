/*
 * Exercises ProgressWait against a recording fake dialog and checks the exact sequence of calls.
 * Construction creates the dialog and clears flags left from an earlier wait. Show sets the text,
 * button and maximum and then shows the dialog. Each Step sets the position and pumps messages,
 * returning false once the wait ends. Leaving scope closes a dialog still shown and destroys one
 * that was shown, while a dialog that was never shown gets no further calls.
 */
#include <gtest/gtest.h>

#include "fakes/fake_progress.h"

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
    // The hook fires on the third HandlePendingMessages call: one comes from Show and one from
    // Step(1), so Step(2) is the call that sees the press.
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
  // Here the second pump, inside Step(1), hits the close box, so the wait ends while Cancelled
  // stays false.
  closed.OnMessages(2, [](fakes::FakeProgressDialog& d) { d.CloseBox(); });
  wait.Show(L"m", L"Hide", 10);
  EXPECT_FALSE(wait.Step(1));
  EXPECT_FALSE(wait.Cancelled());
}

TEST(ProgressWait, ADialogNeverShownIsNeitherClosedNorDestroyed) {
  fakes::FakeProgressDialog dialog;
  {
    ProgressWait wait(dialog);
    // Step before Show leaves the dialog untouched and still reports true.
    EXPECT_TRUE(wait.Step(5));
  }
  EXPECT_EQ(dialog.calls(), (Calls{"Create"}));
}

}  // namespace
}  // namespace kelvane
