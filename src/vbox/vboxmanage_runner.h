#pragma once
// Running VBoxManage.exe jobs: each in its own hidden process with a time limit, its outcome
// turned into the reason text; and, for the versions that need them, the service pre-steps
// (waiting for VBoxSVC.exe to end, then starting it hidden) before the first job of a Start.
#include <span>
#include <string>

#include "vbox/vboxmanage_job.h"
#include "vbox/version_probe.h"
#include "vbox/window_watch.h"

namespace kelvane {

class ErrorTexts;
class FileSystem;
class Processes;

// The VirtualBox programs beside the configured VirtualBox.exe.
struct VirtualBoxPaths {
  std::wstring folder;      // the folder part of VirtualBoxPath, with its final "\"
  std::wstring vboxmanage;  // folder + "VBoxManage.exe"
  std::wstring service;     // folder + "VBoxSVC.exe"
  std::wstring runner;      // folder + "VirtualBoxVM.exe" (6.0 and later start VMs with it)
};
VirtualBoxPaths PathsBeside(const std::wstring& virtualbox_path);

struct JobServices {
  Processes& processes;
  const ErrorTexts& error_texts;
  const Language& language;
};

// Runs one job: `"<VBoxManage path>" <arguments>`, hidden, detached, high priority, waited for
// at most 3 s (a job still running then is left to run). True for exit code 0; otherwise
// false with `reason` set.
bool RunVBoxManageJob(const JobServices& s, const VirtualBoxPaths& paths, const VBoxManageJob& job,
                      std::wstring& reason);

// The runner of one Start.
class VBoxManageRunner : public VBoxManageJobs {
 public:
  VBoxManageRunner(const WatchServices& watch, const JobServices& jobs, const FileSystem& files,
                   const std::wstring& virtualbox_path, const VBoxVersionFlags& versions);

  bool RunHardwareVirtJob(const VBoxManageJob& job, std::wstring& reason) override;
  bool RunJobList(std::span<const VBoxManageJob> jobs, bool service_pre_steps,
                  std::wstring& reason) override;

  // The service pre-steps, at most once per Start and only for the versions that need the
  // service waits. `start_service`: the service may be started afterwards.
  void PrepareVBoxService(bool start_service);

 private:
  const WatchServices& watch_;
  const JobServices& jobs_;
  const FileSystem& files_;
  VirtualBoxPaths paths_;
  const VBoxVersionFlags& versions_;
  WindowList list_;
  bool prepared_ = false;
};

}  // namespace kelvane
