/*
 * Show calls Check on the shared life first, so a killed program throws before its box is
 * recorded. It then records the box and answers from the front of the queue. When the queue is
 * empty, it falls back to the box's default button.
 */
#include "fakes/scripted_user.h"

namespace kelvane::fakes {
namespace {

MessageResult DefaultAnswer(const MessageBoxRequest& request) {
  // default_button counts from 1. For YesNoCancel, 3 gives Cancel, 2 gives No, and any other value
  // (0, 1, 4) gives Yes.
  const int i = request.default_button;
  switch (request.buttons) {
    case MessageButtons::Ok: return MessageResult::Ok;
    case MessageButtons::OkCancel: return i == 2 ? MessageResult::Cancel : MessageResult::Ok;
    case MessageButtons::YesNo: return i == 2 ? MessageResult::No : MessageResult::Yes;
    case MessageButtons::YesNoCancel:
      return i == 3 ? MessageResult::Cancel : i == 2 ? MessageResult::No : MessageResult::Yes;
    case MessageButtons::RetryCancel: return i == 2 ? MessageResult::Cancel : MessageResult::Retry;
    case MessageButtons::AbortRetryIgnore:
      return i == 3 ? MessageResult::Ignore : i == 2 ? MessageResult::Retry : MessageResult::Abort;
  }
  // Reached only for a buttons value outside the cases above.
  return MessageResult::Ok;
}

}  // namespace

MessageResult ScriptedUser::Show(const MessageBoxRequest& request) {
  if (life) life->Check();
  boxes_.push_back(request);
  if (answers_.empty()) return DefaultAnswer(request);
  MessageResult answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::wstring> ScriptedUser::BoxTexts() const {
  std::vector<std::wstring> texts;
  for (const MessageBoxRequest& box : boxes_) texts.push_back(box.text);
  return texts;
}

}  // namespace kelvane::fakes
