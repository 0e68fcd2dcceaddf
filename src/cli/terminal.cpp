#include "cli/terminal.h"

#include <poll.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cwctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/trim.h"
#include "text/utf.h"

namespace kelvane::cli {
namespace {

// The bar's width in characters between the brackets.
constexpr int kBarWidth = 40;

// The buttons of a box, in order, with the letter that answers each.
struct Answer {
  MessageResult result;
  char letter;
};

// The first answer is the affirmative one that --yes and "yes" choose, and the second is the one
// "no" chooses. The return after the switch covers values it does not list.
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
std::wstring Trimmed(std::string_view line) {
  std::wstring text = FromUtf8(TrimWhiteSpace(line));
  // Each wide character is lowered separately.
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
  return text;
}

// These results make the box count as refused.
bool Refuses(MessageResult result) {
  return result == MessageResult::No || result == MessageResult::Cancel || result == MessageResult::Abort;
}

// The answer that stops what asks: No, else Cancel, else Abort.
std::size_t StoppingAnswer(const std::vector<Answer>& answers) {
  for (const MessageResult wanted : {MessageResult::No, MessageResult::Cancel, MessageResult::Abort}) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i].result == wanted) return i;
    }
  }
  // With no refusing button, as for Ok alone, the last button is the stopping one.
  return answers.size() - 1;
}

}  // namespace

std::string SignalName(int number) {
  // sigabbrev_np gives the name without "SIG", or null when the number is unknown. For example, 15
  // gives "SIGTERM" and an unknown 99 gives "signal 99".
  const char* name = ::sigabbrev_np(number);
  return name ? std::string("SIG") + name : "signal " + std::to_string(number);
}

void TerminalMessageBoxes::AcceptYesWord(const std::wstring& caption) {
  // The caption goes through UTF-8 so it is trimmed and lowered exactly as answers are; a blank
  // caption adds no word.
  const std::wstring word = Trimmed(ToUtf8(caption));
  if (!word.empty()) yes_words_.push_back(word);
}

std::optional<std::string> TerminalMessageBoxes::ReadLine() {
  const int fd = ::fileno(in_);
  char buffer[512];
  while (true) {
    // A complete line already buffered is returned before anything more is read.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (end_of_input_) {
      if (pending_.empty()) return std::nullopt;
      // At the end of input, the last bytes without a newline still form a line.
      return std::exchange(pending_, std::string());
    }
    pollfd watch[2] = {{fd, POLLIN, 0}, {stops_.fd(), POLLIN, 0}};
    // The stop signals' descriptor is watched only while the signals are held; -1 waits with no
    // time limit.
    const int ready = ::poll(watch, stops_.held() ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      // A poll failure other than EINTR is treated as the end of input.
      end_of_input_ = true;
      continue;
    }
    // A stop signal wins over input that is ready at the same time.
    if (stops_.held() && (watch[1].revents & POLLIN)) return std::nullopt;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      end_of_input_ = true;
    }
  }
}

// Turns CRLF into LF and keeps a lone CR. For example, "a\r\nb" becomes "a\nb".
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
  // No newline is written, so the choices and the answer follow on the same line.
  std::fprintf(out_, "%s: %s", TerminalText(request.caption).c_str(),
               TerminalText(request.text).c_str());
  // A single-button box returns without reading anything.
  if (answers.size() == 1) {
    std::fputc('\n', out_);
    std::fflush(out_);
    return answers.front().result;
  }
  // default_button counts from 1, and a value out of range falls back to the first button. For
  // example, 2 on YesNo gives index 1, shown as "y/N".
  const std::size_t fallback =
      request.default_button >= 1 && static_cast<std::size_t>(request.default_button) <= answers.size()
          ? static_cast<std::size_t>(request.default_button) - 1
          : 0;
  const std::size_t stopping = StoppingAnswer(answers);
  std::string choices;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) choices += '/';
    choices += static_cast<char>(i == fallback ? std::toupper(answers[i].letter) : answers[i].letter);
  }
  std::fprintf(out_, " [%s] ", choices.c_str());
  // An answer given for the user, with why.
  const auto answered = [&](std::size_t index, const std::string& why) {
    std::fprintf(out_, "%c%s\n", answers[index].letter, why.c_str());
    std::fflush(out_);
    refused_ = refused_ || Refuses(answers[index].result);
    return answers[index].result;
  };
  const auto stopped = [&] { return answered(stopping, " (stopping: " + SignalName(stops_.Received()) + ")"); };
  // A signal received before this box answers it with the stopping button without reading.
  if (stops_.Received() != 0) return stopped();
  // Where the host and the guest could write the same disk, --yes alone refuses; only --force lets
  // it answer Yes.
  if (policy_.yes && request.yes_shares_disk && !policy_.force) {
    return answered(stopping, " (--yes does not answer Yes here: the host and the guest could write the "
                              "same disk; --force does)");
  }
  if (policy_.yes) return answered(0, "");
  std::fflush(out_);
  const std::optional<std::string> line = ReadLine();
  // Input ended by a stop signal is reported as a stop, not as an empty answer.
  if (!line && stops_.Received() != 0) return stopped();
  if (!line) {
    std::fputc('\n', out_);
    std::fflush(out_);
    // At the end of input the default button is taken.
    refused_ = refused_ || Refuses(answers[fallback].result);
    return answers[fallback].result;
  }
  // An answer from a pipe or file was not echoed by a terminal: write it, so the next message
  // begins on a line of its own and a log shows what was answered.
  if (::isatty(::fileno(in_)) != 1) {
    std::fprintf(out_, "%s\n", line->c_str());
    std::fflush(out_);
  }
  const std::wstring answer = Trimmed(*line);
  std::size_t chosen = fallback;
  // "yes" or the language's word chooses the first button and "no" the second. Otherwise a single
  // matching letter decides, and anything else keeps the default.
  if (answer == L"yes" || std::find(yes_words_.begin(), yes_words_.end(), answer) != yes_words_.end()) {
    chosen = 0;
  } else if (answer == L"no" && answers.size() > 1) {
    chosen = 1;
  } else {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      // Within one box the letters differ, so at most one button matches.
      if (answer.size() == 1 && answer[0] == static_cast<wchar_t>(answers[i].letter)) chosen = i;
    }
  }
  refused_ = refused_ || Refuses(answers[chosen].result);
  return answers[chosen].result;
}

TerminalProgress::TerminalProgress(std::FILE* out, linux_host::StopSignals& stops)
    : out_(out), stops_(stops), tty_(::isatty(::fileno(out)) == 1) {}

void TerminalProgress::HandlePendingMessages() {
  // A received signal sets ProgressCancelled for the code that drives the progress.
  if (stops_.Received() != 0) flags_.ProgressCancelled = true;
  std::fflush(out_);
}

void TerminalProgress::Show() {
  visible_ = true;
  std::fprintf(out_, "%s\n", TerminalText(message_).c_str());
  std::fflush(out_);
}

void TerminalProgress::SetPosition(int position) {
  // The bar is drawn only after Show and only when the output is a terminal.
  if (!visible_ || !tty_) return;
  // For example, maximum 200 and position 50 give 10 '#' and 30 '.'. The clamp keeps out-of-range
  // positions within the bar.
  const int filled = position * kBarWidth / maximum_;
  std::string bar(static_cast<std::size_t>(std::clamp(filled, 0, kBarWidth)), '#');
  bar.resize(kBarWidth, '.');
  // The carriage return redraws the bar over the same line.
  std::fprintf(out_, "\r[%s]", bar.c_str());
}

void TerminalProgress::Close() {
  // A newline ends the bar's line so that later text starts fresh.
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
