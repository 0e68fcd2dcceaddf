/*
 * Checks that ScriptedUser answers from its queue of scripted results first, then with the
 * request's default button, and records every box. Default 2 on a Yes/No box gives No; default 1
 * on an OK/Cancel box gives Ok.
 */
#include <gtest/gtest.h>

#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

TEST(ScriptedUser, ScriptedAnswersFirstThenTheDefaultButton) {
  fakes::ScriptedUser user;
  user.Answer(MessageResult::Yes);
  MessageBoxRequest yes_no{L"t", L"c", MessageButtons::YesNo, MessageIcon::Warning, 2};
  EXPECT_EQ(user.Show(yes_no), MessageResult::Yes);
  EXPECT_EQ(user.Show(yes_no), MessageResult::No);
  MessageBoxRequest ok_cancel{L"t", L"c", MessageButtons::OkCancel, MessageIcon::Warning, 1};
  EXPECT_EQ(user.Show(ok_cancel), MessageResult::Ok);
  EXPECT_EQ(user.boxes().size(), 3u);
}

}  // namespace
}  // namespace kelvane
