// kelvane: the command on a Linux host.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/kelvane_command.h"
#include "platform/linux/environment_linux.h"

int main(int argc, char** argv) {
  // argv[0] is dropped, since RunKelvane takes the arguments without the program's name.
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code error;
  // Taking the folder from /proc/self/exe finds the Languages folder even through a symlink; if
  // the link cannot be read, "." is used.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  try {
    const kelvane::linux_host::LinuxEnvironment environment;
    return kelvane::cli::RunKelvane(args, {stdout, stderr, stdin}, environment,
                                    error ? std::string(".") : self.parent_path().string());
  } catch (const std::exception& e) {
    // Any exception escaping the run becomes one line on stderr and exit 1.
    std::fprintf(stderr, "kelvane: %s\n", e.what());
    return kelvane::cli::kExitFailed;
  }
}
