#pragma once
// What each command does once its arguments were checked and the data loaded; each returns the
// command's exit code.
#include <string>
#include <vector>

#include "cli/program.h"

namespace kelvane::cli {

int List(Program& p);
int Drives(Program& p);
int AddQemu(Program& p);
int Remove(Program& p);
int Start(Program& p);
int Log(Program& p);

// A Start that was interrupted (the command killed, a power cut) is cleaned up first.
void FinishLeftStarts(Program& p);

// A drive an entry can use, as "kelvane drives" lists it.
struct AttachedDrive {
  std::string name;    // "Acme Flash, 14.9 GB"
  std::string device;  // "/dev/sdb"
  std::vector<std::string> mount_points;
};
std::vector<AttachedDrive> AttachedDrives(Program& p);

}  // namespace kelvane::cli
