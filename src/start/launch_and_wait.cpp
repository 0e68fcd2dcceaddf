/*
 * Runs a hypervisor to its end: the line's length is checked, the process is created from
 * HypervisorProcessRequest, its id and start time go to the record, and the call blocks until it
 * ends. For QEMU the record's capture begins before Create and is ended on every path after it.
 */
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
  StartRecord& record = start.record;
  ProcessRequest request = HypervisorProcessRequest(start.entry, line, working_folder);
  // QEMU says why it stopped on its standard error; VirtualBox shows it in its own windows.
  if (start.entry.Type == VMType::Qemu) request.error_output = record.BeginCapture();
  ProcessStartResult started = start.os.processes.Create(request);
  if (started.error != 0) {
    // Closes the capture begun above, with no heading, since no process wrote to it.
    record.EndCapture({});
    start.data.last_system_error = started.error;
    Tell(start.os.boxes, start.data.language, texts.not_started, {start.os.error_texts.Text(started.error)},
         kNoWindow);
    return {};
  }
  const std::uint32_t id = started.process->Id();
  // The id and start time let a later run tell whether this same process still lives; 0 when its
  // start time can't be read.
  record.HypervisorStarted({id, start.os.processes.RunningSince(id).value_or(0)});
  const WaitResult waited = started.process->Wait(kWaitForever);
  // Ended before the wait's result is checked, so a failed wait still closes the capture.
  std::string error_output = record.EndCapture(L"What it wrote to its standard error:");
  if (waited != WaitResult::Ended) {
    started.process.reset();
    Tell(start.os.boxes, start.data.language, texts.wait_failed, {}, kNoWindow);
    return {};
  }
  // The exit code is read while the handle is still held; reset then closes it.
  HypervisorRun run{true, started.process->ExitCode(), std::move(error_output)};
  started.process.reset();
  return run;
}

}  // namespace kelvane
