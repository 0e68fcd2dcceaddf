#include "start/launch_and_wait.h"

#include "lang/messages.h"
#include "start/hypervisor_process.h"

namespace kelvane {

HypervisorRun LaunchAndWait(StartContext& start, const std::wstring& line,
                            const std::wstring& working_folder, const LaunchTexts& texts) {
  if (line.size() > kMaxCommandLineLength) {
    // No owner: the main window is hidden.
    Tell(start.os.boxes, start.data.language, texts.line_too_long,
         {static_cast<long long>(line.size()), static_cast<long long>(kMaxCommandLineLength)}, kNoWindow);
    return {};
  }
  ProcessStartResult started =
      start.os.processes.Create(HypervisorProcessRequest(start.entry, line, working_folder));
  if (started.error != 0) {
    start.data.last_system_error = started.error;
    Tell(start.os.boxes, start.data.language, texts.not_started, {start.os.error_texts.Text(started.error)},
         kNoWindow);
    return {};
  }
  if (started.process->Wait(kWaitForever) != WaitResult::Ended) {
    started.process.reset();
    Tell(start.os.boxes, start.data.language, texts.wait_failed, {}, kNoWindow);
    return {};
  }
  HypervisorRun run{true, started.process->ExitCode()};
  started.process.reset();
  return run;
}

}  // namespace kelvane
