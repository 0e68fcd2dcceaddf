#pragma once
// The program's boxes, progress dialog and clipboard on a terminal: messages go to stderr,
// questions read an answer from stdin.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/linux/stop_signals.h"
#include "platform/message_box.h"
#include "platform/progress.h"

namespace kelvane::cli {

// UTF-8 for the terminal, with CR LF line ends made LF.
std::string TerminalText(const std::wstring& text);

// Who answers the questions: the user, or --yes (with --force).
struct AnswerPolicy {
  bool yes = false;    // Yes where it cannot make host and guest write the same disk
  bool force = false;  // with yes: Yes everywhere
};

// A box is its caption and text. A question (Yes/No, OK/Cancel, ...) ends in "[y/N]" (the
// default button's letter in upper case) and reads one line: "y", "yes" or the language's word
// for Yes answers the first button, "n" or "no" the second, an empty line or the end of the
// input the default. --yes answers the first button without reading, except where Yes would
// let the host and the guest write the same disk (unless --force). Once a stop signal came,
// and when one comes while an answer is awaited, the answer is the one that stops (No, Cancel).
// An answer not typed on a terminal is echoed.
class TerminalMessageBoxes : public MessageBoxes {
 public:
  TerminalMessageBoxes(std::FILE* out, std::FILE* in, AnswerPolicy policy, linux_host::StopSignals& stops)
      : out_(out), in_(in), policy_(policy), stops_(stops) {}
  MessageResult Show(const MessageBoxRequest& request) override;

  // The language's caption of the Yes button, accepted as an answer besides y and yes.
  void AcceptYesWord(const std::wstring& caption);
  // A question was answered with No, Cancel or Abort.
  bool refused() const { return refused_; }

 private:
  // The next line of the input; nothing at its end or when a stop signal came first.
  std::optional<std::string> ReadLine();

  std::FILE* out_;
  std::FILE* in_;
  AnswerPolicy policy_;
  linux_host::StopSignals& stops_;
  std::vector<std::wstring> yes_words_;
  std::string pending_;  // read but not yet answered
  bool end_of_input_ = false;
  bool refused_ = false;
};

// "SIGINT" for 2.
std::string SignalName(int number);

// The progress dialog as a line: its message when shown, then (on a terminal) a bar that
// fills in place. The terminal has no button, so a wait is never cancelled.
// A stop signal cancels the wait, as the dialog's button would.
class TerminalProgress : public ProgressDialog {
 public:
  TerminalProgress(std::FILE* out, linux_host::StopSignals& stops);
  ProgressFlags& Flags() override { return flags_; }
  void Create() override {}
  void SetMessage(const std::wstring& text) override { message_ = text; }
  void SetButtonCaption(const std::wstring&) override {}
  void SetMaximum(int maximum) override { maximum_ = maximum > 0 ? maximum : 1; }
  void SetPosition(int position) override;
  void Show() override;
  void HandlePendingMessages() override;
  bool IsVisible() const override { return visible_; }
  void Close() override;
  void Destroy() override {}

 private:
  std::FILE* out_;
  linux_host::StopSignals& stops_;
  bool tty_;
  ProgressFlags flags_;
  std::wstring message_;
  int maximum_ = 1;
  bool visible_ = false;
};

// What the program would put on the clipboard, written out under a heading instead: a terminal
// has no clipboard the program can rely on.
class TerminalClipboard : public Clipboard {
 public:
  explicit TerminalClipboard(std::FILE* out) : out_(out) {}
  bool SetText(const std::string& ansi, const std::wstring& unicode) override;

 private:
  std::FILE* out_;
};

}  // namespace kelvane::cli
