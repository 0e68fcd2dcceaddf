#include "vbox/vboxmanage_runner.h"

#include <chrono>

#include "lang/messages.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "text/paths.h"
#include "vbox/vbox_windows.h"

namespace kelvane {
namespace {

constexpr auto kJobTimeLimit = std::chrono::milliseconds(3000);
// What the exit code counts as when it could not be read.
constexpr std::uint32_t kNoExitCode = 9999;

}  // namespace

VirtualBoxPaths PathsBeside(const std::wstring& virtualbox_path) {
  VirtualBoxPaths paths;
  paths.folder = FolderWithSeparatorOf(virtualbox_path, kBackslash);
  paths.vboxmanage = paths.folder + L"VBoxManage.exe";
  paths.service = paths.folder + L"VBoxSVC.exe";
  paths.runner = paths.folder + L"VirtualBoxVM.exe";
  return paths;
}

bool RunVBoxManageJob(const JobServices& s, const VirtualBoxPaths& paths, const VBoxManageJob& job,
                      std::wstring& reason) {
  const std::wstring arguments = job.Arguments();
  ProcessRequest request;
  // The whole line: a line cut short would run another job than the one named.
  request.command_line = L"\"" + paths.vboxmanage + L"\" " + arguments;
  request.working_folder = paths.folder;
  request.show = ShowCommand::Hide;
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::High) | kDetachedProcess;
  request.inherit_handles = false;
  ProcessStartResult started = s.processes.Create(request);
  if (started.error != 0) {
    reason = MessageText(s.language, Msg::VBManUnableLaunch, {s.error_texts.Text(started.error)});
    return false;
  }
  if (started.process->Wait(kJobTimeLimit) == WaitResult::TimedOut) {
    // The job keeps running on its own; only our handles are closed.
    reason = MessageText(s.language, Msg::ErrorVBMan, {job.name, arguments});
    return false;
  }
  const std::uint32_t code = started.process->ExitCode().value_or(kNoExitCode);
  started.process.reset();
  if (code == 0) return true;
  if (code == kNoExitCode) {
    reason = MessageText(s.language, Msg::VBManExitError, {job.name, arguments});
  } else {
    reason = MessageText(s.language, Msg::VBManErrorCode,
                         {static_cast<long long>(code), job.name, arguments});
  }
  return false;
}

VBoxManageRunner::VBoxManageRunner(const WatchServices& watch, const JobServices& jobs,
                                   const FileSystem& files, const std::wstring& virtualbox_path,
                                   const VBoxVersionFlags& versions)
    : watch_(watch), jobs_(jobs), files_(files), paths_(PathsBeside(virtualbox_path)), versions_(versions) {}

bool VBoxManageRunner::RunHardwareVirtJob(const VBoxManageJob& job, std::wstring& reason) {
  PrepareVBoxService(/*start_service=*/true);
  return RunVBoxManageJob(jobs_, paths_, job, reason);
}

bool VBoxManageRunner::RunJobList(std::span<const VBoxManageJob> jobs, bool service_pre_steps,
                                  std::wstring& reason) {
  if (service_pre_steps) PrepareVBoxService(/*start_service=*/!jobs.empty());
  for (const VBoxManageJob& job : jobs) {
    if (!RunVBoxManageJob(jobs_, paths_, job, reason)) return false;
  }
  return true;
}

void VBoxManageRunner::PrepareVBoxService(bool start_service) {
  if (!versions_.VBoxSvcWait || prepared_) return;
  prepared_ = true;
  const TopLevelWindows& windows = watch_.windows;

  // A service that is about to end would take the jobs' changes with it: let it end first,
  // unless a VirtualBox program keeps it alive anyway.
  list_.RefreshWindowList(windows);
  const auto service = FindWindowOfKind(windows, list_, VBoxWindowKind::Service);
  if (service && !FindWindowOfKind(windows, list_, VBoxWindowKind::VirtualBox)) {
    // Running out of steps is not reported: the jobs run anyway.
    WaitForServiceWindowsGone(watch_, list_, service->handle, ServiceWaitSteps(versions_.VBoxSvcLongWait));
  }

  if (!start_service || !files_.FileExists(paths_.service)) return;
  list_.RefreshWindowList(windows);
  if (FindWindowOfKind(windows, list_, VBoxWindowKind::Service) ||
      FindWindowOfKind(windows, list_, VBoxWindowKind::VirtualBox)) {
    return;
  }
  ProcessRequest request;
  request.command_line = L"\"" + paths_.service + L"\"";
  request.working_folder = paths_.folder;
  request.show = ShowCommand::Hide;
  request.creation_flags = static_cast<std::uint32_t>(PriorityClass::Normal) | kDetachedProcess;
  // Not waited for, and a failed start is ignored: the handles close at once.
  jobs_.processes.Create(request);
}

}  // namespace kelvane
