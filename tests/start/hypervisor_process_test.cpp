/*
 * Checks that HypervisorProcessRequest turns a VM entry's type, run mode and priority into a
 * process request's window state, creation flags and handle inheritance, and passes the command
 * line and working folder through as given.
 */
#include "start/hypervisor_process.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(HypervisorProcess, WindowStateAndPriorityFollowTheEntry) {
  struct Case {
    VMType type;
    RunMode run;
    ProcessPriority priority;
    ShowCommand show;
    std::uint32_t flags;
    bool inherit;
  };
  // The expected flags follow the priority alone: Normal gives 0x30 for either hypervisor and High
  // gives 0x90. A run mode or priority outside the tables falls back to a normal window and the
  // Normal flags. Only QEMU inherits handles.
  const Case cases[] = {
      {VMType::Qemu, RunMode::Normal, ProcessPriority::BelowNormal, ShowCommand::ShowNormal, 0x4010, true},
      {VMType::Qemu, RunMode::Minimized, ProcessPriority::Normal, ShowCommand::Minimize, 0x30, true},
      {VMType::Qemu, RunMode::Maximized, ProcessPriority::AboveNormal, ShowCommand::Maximize, 0x8010, true},
      {VMType::Qemu, RunMode::FullscreenOrHidden, ProcessPriority::High, ShowCommand::Hide, 0x90, true},
      // VirtualBox asks for full screen on its command line; its window starts normal.
      {VMType::VirtualBox, RunMode::FullscreenOrHidden, ProcessPriority::Normal, ShowCommand::ShowNormal, 0x30, false},
      {VMType::VirtualBox, RunMode::Minimized, ProcessPriority::High, ShowCommand::Minimize, 0x90, false},
      // Values outside the tables.
      {VMType::Qemu, static_cast<RunMode>(7), static_cast<ProcessPriority>(9), ShowCommand::ShowNormal, 0x30, true},
  };
  for (const Case& c : cases) {
    VMentry entry;
    entry.Type = c.type;
    entry.Run = c.run;
    entry.Priority = c.priority;
    const ProcessRequest request = HypervisorProcessRequest(entry, L"\"q.exe\"", L"C:\\Q\\");
    EXPECT_EQ(request.show, c.show);
    EXPECT_EQ(request.creation_flags, c.flags);
    EXPECT_EQ(request.inherit_handles, c.inherit);
    EXPECT_EQ(request.command_line, L"\"q.exe\"");
    EXPECT_EQ(request.working_folder, L"C:\\Q\\");
  }
}

}  // namespace
}  // namespace kelvane
