#include "cli/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/trim.h"
#include "text/utf.h"

namespace kelvane::cli {
namespace {

constexpr int kBarWidth = 40;

// The buttons of a box, in order, with the letter that answers each.
struct Answer {
  MessageResult result;
  char letter;
};

std::vector<Answer> AnswersOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return {{MessageResult::Ok, 'o'}};
    case MessageButtons::OkCancel: return {{MessageResult::Ok, 'y'}, {MessageResult::Cancel, 'n'}};
    case MessageButtons::YesNo: return {{MessageResult::Yes, 'y'}, {MessageResult::No, 'n'}};
    case MessageButtons::YesNoCancel:
      return {{MessageResult::Yes, 'y'}, {MessageResult::No, 'n'}, {MessageResult::Cancel, 'c'}};
    case MessageButtons::RetryCancel:
      return {{MessageResult::Retry, 'r'}, {MessageResult::Cancel, 'c'}};
    case MessageButtons::AbortRetryIgnore:
      return {{MessageResult::Abort, 'a'}, {MessageResult::Retry, 'r'}, {MessageResult::Ignore, 'i'}};
  }
  return {{MessageResult::Ok, 'o'}};
}

// The answer without white space around it, in lower case.
std::string Trimmed(std::string_view line) {
  std::string text(TrimWhiteSpace(line));
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> ReadLine(std::FILE* in) {
  std::string line;
  int c = 0;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return std::nullopt;
  return line;
}

}  // namespace

std::string TerminalText(const std::wstring& text) {
  std::string out = ToUtf8(text);
  std::string lf;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    lf += out[i];
  }
  return lf;
}

MessageResult TerminalMessageBoxes::Show(const MessageBoxRequest& request) {
  const std::vector<Answer> answers = AnswersOf(request.buttons);
  std::fprintf(out_, "%s: %s", TerminalText(request.caption).c_str(),
               TerminalText(request.text).c_str());
  if (answers.size() == 1) {
    std::fputc('\n', out_);
    std::fflush(out_);
    return answers.front().result;
  }
  const std::size_t fallback =
      request.default_button >= 1 && static_cast<std::size_t>(request.default_button) <= answers.size()
          ? static_cast<std::size_t>(request.default_button) - 1
          : 0;
  std::string choices;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) choices += '/';
    choices += static_cast<char>(i == fallback ? std::toupper(answers[i].letter) : answers[i].letter);
  }
  std::fprintf(out_, " [%s] ", choices.c_str());
  if (answer_yes_) {
    std::fprintf(out_, "%c\n", answers.front().letter);
    std::fflush(out_);
    return answers.front().result;
  }
  std::fflush(out_);
  const std::optional<std::string> line = ReadLine(in_);
  if (!line) {
    std::fputc('\n', out_);
    std::fflush(out_);
    return answers[fallback].result;
  }
  // An answer from a pipe or file was not echoed by a terminal: write it, so the next message
  // begins on a line of its own and a log shows what was answered.
  if (::isatty(::fileno(in_)) != 1) {
    std::fprintf(out_, "%s\n", line->c_str());
    std::fflush(out_);
  }
  const std::string answer = Trimmed(*line);
  if (answer == "yes") return answers.front().result;
  if (answer == "no" && answers.size() > 1) return answers[1].result;
  for (const Answer& a : answers) {
    if (answer.size() == 1 && answer[0] == a.letter) return a.result;
  }
  return answers[fallback].result;
}

TerminalProgress::TerminalProgress(std::FILE* out) : out_(out), tty_(::isatty(::fileno(out)) == 1) {}

void TerminalProgress::Show() {
  visible_ = true;
  std::fprintf(out_, "%s\n", TerminalText(message_).c_str());
  std::fflush(out_);
}

void TerminalProgress::SetPosition(int position) {
  if (!visible_ || !tty_) return;
  const int filled = position * kBarWidth / maximum_;
  std::string bar(static_cast<std::size_t>(std::clamp(filled, 0, kBarWidth)), '#');
  bar.resize(kBarWidth, '.');
  std::fprintf(out_, "\r[%s]", bar.c_str());
}

void TerminalProgress::Close() {
  if (visible_ && tty_) std::fputc('\n', out_);
  visible_ = false;
  std::fflush(out_);
}

bool TerminalClipboard::SetText(const std::string&, const std::wstring& unicode) {
  // The Linux QEMU host hands over the line as it is (no batch file around it).
  const std::string text = TerminalText(unicode);
  std::fprintf(out_, "The command line, to run it by hand:\n%s\n", text.c_str());
  std::fflush(out_);
  return true;
}

}  // namespace kelvane::cli
