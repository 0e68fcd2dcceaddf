#pragma once
// The program's boxes, progress dialog and clipboard on a terminal: messages go to stderr,
// questions read an answer from stdin.
#include <cstdio>
#include <string>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/progress.h"

namespace kelvane::cli {

// UTF-8 for the terminal, with CR LF line ends made LF.
std::string TerminalText(const std::wstring& text);

// A box is its caption and text. A question (Yes/No, OK/Cancel, ...) ends in "[y/N]" (the
// default button's letter in upper case) and reads one line: "y" or "yes" answers the first
// button, "n" or "no" the second, an empty line or the end of the input the default. With
// `answer_yes` the first button is answered without reading. An answer not typed on a terminal
// is echoed.
class TerminalMessageBoxes : public MessageBoxes {
 public:
  TerminalMessageBoxes(std::FILE* out, std::FILE* in, bool answer_yes)
      : out_(out), in_(in), answer_yes_(answer_yes) {}
  MessageResult Show(const MessageBoxRequest& request) override;

 private:
  std::FILE* out_;
  std::FILE* in_;
  bool answer_yes_;
};

// The progress dialog as a line: its message when shown, then (on a terminal) a bar that
// fills in place. The terminal has no button, so a wait is never cancelled.
class TerminalProgress : public ProgressDialog {
 public:
  explicit TerminalProgress(std::FILE* out);
  ProgressFlags& Flags() override { return flags_; }
  void Create() override {}
  void SetMessage(const std::wstring& text) override { message_ = text; }
  void SetButtonCaption(const std::wstring&) override {}
  void SetMaximum(int maximum) override { maximum_ = maximum > 0 ? maximum : 1; }
  void SetPosition(int position) override;
  void Show() override;
  void HandlePendingMessages() override { std::fflush(out_); }
  bool IsVisible() const override { return visible_; }
  void Close() override;
  void Destroy() override {}

 private:
  std::FILE* out_;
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
