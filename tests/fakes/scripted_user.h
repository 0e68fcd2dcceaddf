#pragma once
#include <deque>
#include <string>
#include <vector>

#include "fakes/process_life.h"
#include "platform/message_box.h"

namespace kelvane::fakes {

// Answers message boxes from a script and records every box it was shown.
// A box with no scripted answer gets the button a user pressing Enter would get:
// the default button of the box.
class ScriptedUser : public MessageBoxes {
 public:
  void Answer(MessageResult answer) { answers_.push_back(answer); }
  MessageResult Show(const MessageBoxRequest& request) override;

  const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }
  // The texts of the boxes shown, in order.
  std::vector<std::wstring> BoxTexts() const;
  std::size_t unanswered() const { return answers_.size(); }

  // A killed program shows no box (see process_life.h).
  const ProcessLife* life = nullptr;

 private:
  std::deque<MessageResult> answers_;
  std::vector<MessageBoxRequest> boxes_;
};

}  // namespace kelvane::fakes
