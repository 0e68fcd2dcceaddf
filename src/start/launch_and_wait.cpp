#include "start/launch_and_wait.h"

#include "start/hypervisor_process.h"

namespace kelvane {
namespace {

// An error with OK only and no owner (the main window is hidden).
void TellError(StartContext& start, std::wstring text) {
  MessageBoxRequest request;
  request.text = std::move(text);
  request.caption = start.data.language.GetLangText(LangSection::MessagesType, {"Error"}, "Error");
  request.buttons = MessageButtons::Ok;
  request.icon = MessageIcon::Error;
  start.os.boxes.Show(request);
}

}  // namespace

HypervisorRun LaunchAndWait(StartContext& start, const std::wstring& line,
                            const std::wstring& working_folder, const LaunchTexts& texts) {
  if (line.size() > kMaxCommandLineLength) {
    TellError(start, texts.line_too_long(static_cast<long long>(line.size()),
                                         static_cast<long long>(kMaxCommandLineLength)));
    return {};
  }
  ProcessStartResult started =
      start.os.processes.Create(HypervisorProcessRequest(start.entry, line, working_folder));
  if (started.error != 0) {
    start.data.last_system_error = started.error;
    TellError(start, texts.not_started(start.os.error_texts.Text(started.error)));
    return {};
  }
  if (started.process->Wait(kWaitForever) != WaitResult::Ended) {
    started.process.reset();
    TellError(start, texts.wait_failed());
    return {};
  }
  HypervisorRun run{true, started.process->ExitCode()};
  started.process.reset();
  return run;
}

}  // namespace kelvane
