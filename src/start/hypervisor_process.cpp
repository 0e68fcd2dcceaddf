/*
 * Turns an entry's settings into the request that starts its hypervisor: ShowCommandFor and
 * PriorityClassFor each map one entry field through a switch, and HypervisorProcessRequest puts
 * their results together with the command line and folder.
 */
#include "start/hypervisor_process.h"

namespace kelvane {

ShowCommand ShowCommandFor(RunMode run, VMType type) {
  switch (run) {
    case RunMode::Normal: return ShowCommand::ShowNormal;
    case RunMode::Minimized: return ShowCommand::Minimize;
    case RunMode::Maximized: return ShowCommand::Maximize;
    case RunMode::FullscreenOrHidden:
      // The same run mode means two things: QEMU is hidden, any other type shows normally.
      return type == VMType::Qemu ? ShowCommand::Hide : ShowCommand::ShowNormal;
  }
  return ShowCommand::ShowNormal;
}

PriorityClass PriorityClassFor(ProcessPriority priority) {
  switch (priority) {
    case ProcessPriority::BelowNormal: return PriorityClass::BelowNormal;
    case ProcessPriority::Normal: return PriorityClass::Normal;
    case ProcessPriority::AboveNormal: return PriorityClass::AboveNormal;
    case ProcessPriority::High: return PriorityClass::High;
  }
  return PriorityClass::Normal;
}

ProcessRequest HypervisorProcessRequest(const VMentry& entry, std::wstring command_line,
                                        std::wstring working_folder) {
  ProcessRequest request;
  request.command_line = std::move(command_line);
  request.working_folder = std::move(working_folder);
  request.show = ShowCommandFor(entry.Run, entry.Type);
  // The priority class and the new-console flag share one flags word, joined by bitwise or.
  request.creation_flags = static_cast<std::uint32_t>(PriorityClassFor(entry.Priority)) |
                           kCreateNewConsole;
  // Only QEMU inherits handles, matching LaunchAndWait, which hands an error-output handle to QEMU
  // alone.
  request.inherit_handles = entry.Type == VMType::Qemu;
  return request;
}

}  // namespace kelvane
