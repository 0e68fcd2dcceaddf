#pragma once
// A VBoxManage.exe job as data: its arguments and its translated name. The settings-file editing
// builds the job list; the runner (VBoxManage jobs) runs it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/vm_entry.h"

namespace kelvane {

class Language;

// How the VM's settings file is changed at this Start: by saving the edited document, or by
// VBoxManage.exe jobs.
enum class VmUpdateMethod { Direct, VBoxManage };

// `text` in double quotes, written so that CommandLineToArgvW gives back exactly `text`:
// backslashes before a double quote (also the closing one) are doubled, a double quote is
// escaped. Text without either is simply enclosed.
std::wstring QuoteArgument(const std::wstring& text);

struct JobArgument {
  std::wstring text;
  bool quoted = false;  // always written in double quotes (a controller name, a path)
  friend bool operator==(const JobArgument&, const JobArgument&) = default;
};

struct VBoxManageJob {
  std::vector<JobArgument> arguments;
  std::wstring name;  // the job's translated description

  // The command line after the program's path: the arguments separated by single blanks. A
  // quoted argument, and any argument that holds a blank, a tab or a double quote or is empty,
  // is written in double quotes by the rules the program's argument parser undoes, so that no
  // value taken from a file can add or split an argument.
  std::wstring Arguments() const;
  friend bool operator==(const VBoxManageJob&, const VBoxManageJob&) = default;
};

// "modifyvm <vm_id> --hwvirtex on|off" when the entry's choice changes the VM's current
// hardware-virtualization state; nothing otherwise.
std::optional<VBoxManageJob> HardwareVirtJob(const std::wstring& vm_id, CpuVirtualization choice,
                                             bool current_state, const Language& language);
// The state the entry's choice asks for, when it changes the current one.
std::optional<bool> NewHardwareVirtState(CpuVirtualization choice, bool current_state);

// What the settings-file editing needs from the runner of VBoxManage jobs.
class VBoxManageJobs {
 public:
  virtual ~VBoxManageJobs() = default;
  // The hardware-virtualization job at the start (VBoxManage method), before the document is
  // compared with its copy; false with the reason text on failure.
  virtual bool RunHardwareVirtJob(const VBoxManageJob& job, std::wstring& reason) = 0;
  // Runs the jobs in order, stopping at the first failure. `service_pre_steps`: at the start,
  // the service pre-steps come first (not after the VM).
  virtual bool RunJobList(std::span<const VBoxManageJob> jobs, bool service_pre_steps,
                          std::wstring& reason) = 0;
};

}  // namespace kelvane
