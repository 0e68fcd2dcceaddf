#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/progress.h"

namespace kelvane::fakes {

// The progress dialog without a window: records what the wait asked, in order, and lets the
// test press the button or close the dialog when messages are handled.
class FakeProgressDialog : public ProgressDialog {
 public:
  // Runs on the `n`-th HandlePendingMessages (1-based), as the user acting while the wait runs.
  void OnMessages(int n, std::function<void(FakeProgressDialog&)> action) {
    actions_.push_back({n, std::move(action)});
  }
  // What the user's button and the close box do.
  void PressButton() {
    flags_.ProgressCancelled = true;
    visible_ = false;
  }
  void CloseBox() { visible_ = false; }

  ProgressFlags& Flags() override { return flags_; }
  void Create() override;
  void SetMessage(const std::wstring& text) override { message_ = text, log("SetMessage"); }
  void SetButtonCaption(const std::wstring& caption) override { button_ = caption, log("SetButtonCaption"); }
  void SetMaximum(int maximum) override { maximum_ = maximum, log("SetMaximum"); }
  void SetPosition(int position) override { position_ = position, log("SetPosition"); }
  void Show() override { visible_ = true, log("Show"); }
  void HandlePendingMessages() override;
  bool IsVisible() const override { return exists_ && visible_; }
  void Close() override { visible_ = false, log("Close"); }
  void Destroy() override { exists_ = false, visible_ = false, log("Destroy"); }

  const std::vector<std::string>& calls() const { return calls_; }
  bool exists() const { return exists_; }
  const std::wstring& message() const { return message_; }
  const std::wstring& button() const { return button_; }
  int maximum() const { return maximum_; }
  int position() const { return position_; }

 private:
  void log(const char* call) { calls_.emplace_back(call); }

  ProgressFlags flags_;
  bool exists_ = false;
  bool visible_ = false;
  std::wstring message_;
  std::wstring button_;
  int maximum_ = 0;
  int position_ = 0;
  int handled_ = 0;
  std::vector<std::pair<int, std::function<void(FakeProgressDialog&)>>> actions_;
  std::vector<std::string> calls_;
};

// The information dialog without a window: records the request and answers with the check
// box state the test chose (or leaves it as shown).
class FakeInfoDialog : public InfoDialog {
 public:
  void UntickOnShow() { untick_ = true; }
  bool ShowModal(const InfoRequest& request) override {
    requests_.push_back(request);
    return untick_ ? false : request.checked;
  }
  const std::vector<InfoRequest>& requests() const { return requests_; }

 private:
  bool untick_ = false;
  std::vector<InfoRequest> requests_;
};

}  // namespace kelvane::fakes
