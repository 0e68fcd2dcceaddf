#pragma once
// Launching an entry's hypervisor and waiting for it, the same for both roads: the line's
// length checked, the process created, a failure told, the end waited for.
#include <cstdint>
#include <optional>
#include <string>

#include "lang/message_catalogue.h"
#include "start/start_context.h"

namespace kelvane {

// How a road tells that its hypervisor was not started; both are errors (OK only).
struct LaunchTexts {
  Msg line_too_long;  // formatted with the line's length and the limit
  Msg not_started;    // formatted with the system's text of the error
  Msg wait_failed;    // the wait for its end failed: the hypervisor may still run
};

struct HypervisorRun {
  bool ran = false;                        // the process was created and was seen to end
  std::optional<std::uint32_t> exit_code;  // as the ended process gave it; nothing when it could not be read
  std::string error_output;                // what QEMU wrote to its standard error, as bytes
};

// Starts the entry's hypervisor with `line` in `working_folder` (empty: the program's current
// folder) and waits without a time limit for it to end, blocking: no window message is handled
// meanwhile. A line longer than Windows accepts is told rather than cut, which would start the
// hypervisor with options missing; a process that could not be created is told with its error,
// which LastSystemError takes. A wait that fails is told too (the exit code it would read is
// STILL_ACTIVE's, no answer of the hypervisor), and the box holds the clean-up back until the
// user has closed a hypervisor that still runs. The process's handles are closed before it
// returns. The journal learns the process as soon as it runs; QEMU's standard error goes into
// the Start's log.
HypervisorRun LaunchAndWait(StartContext& start, const std::wstring& line,
                            const std::wstring& working_folder, const LaunchTexts& texts);

}  // namespace kelvane
