// The kelvane command as built, with two host services replaced for the process tests that
// must not touch the build machine's mounts and devices: the mounts a Start takes off and puts
// back are the fake mount service's, over the mount table the command was given, and opening a
// file may be refused. Set by the environment:
//   KELVANE_FAKE_MOUNTS_LOG   each call, a line: "sync /media/x", "unmount /media/x", "mount /media/x"
//   KELVANE_FAKE_MOUNTS_BUSY  a mount point that never unmounts (EBUSY)
//   KELVANE_FAKE_MOUNTS_HOLD  before mounting back: FILE.ready is made and FILE awaited, so that a
//                             test can send a signal while the clean-up runs
//   KELVANE_FAKE_REFUSE_OPEN  a path whose opening is refused (EACCES)
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/device_access.h"
#include "cli/kelvane_command.h"
#include "fakes/fake_partition_mounts.h"
#include "platform/linux/environment_linux.h"

namespace {

namespace fs = std::filesystem;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class LoggedFakeMounts : public kelvane::PartitionMounts {
 public:
  LoggedFakeMounts(kelvane::PartitionMounts& host, std::string log, const std::string& busy, std::string hold)
      : log_(std::move(log)), hold_(std::move(hold)) {
    for (const kelvane::MountedPartition& mount : host.Mounted()) {
      kelvane::fakes::FakeMount& added = fake_.Add(mount);
      if (mount.mount_point == busy) added.busy_unmounts = -1;
    }
  }
  std::vector<kelvane::MountedPartition> Mounted() override { return fake_.Mounted(); }
  kelvane::DriveNumber DriveHoldingFile(const std::wstring& path) override { return fake_.DriveHoldingFile(path); }
  kelvane::DiskResult Sync(const kelvane::MountedPartition& mount) override {
    Log("sync", mount);
    return fake_.Sync(mount);
  }
  kelvane::DiskResult Unmount(const kelvane::MountedPartition& mount) override {
    Log("unmount", mount);
    return fake_.Unmount(mount);
  }
  kelvane::DiskResult Mount(const kelvane::MountedPartition& mount) override {
    if (!hold_.empty()) {
      std::ofstream(hold_ + ".ready").flush();
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!fs::exists(hold_) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    Log("mount", mount);
    return fake_.Mount(mount);
  }
  std::vector<kelvane::DrivePartition> Partitions(kelvane::DriveNumber drive) override {
    return fake_.Partitions(drive);
  }

 private:
  void Log(const char* what, const kelvane::MountedPartition& mount) const {
    if (!log_.empty()) std::ofstream(log_, std::ios::app) << what << " " << mount.mount_point << "\n";
  }

  kelvane::fakes::FakePartitionMounts fake_;
  std::string log_;
  std::string hold_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string log = Variable("KELVANE_FAKE_MOUNTS_LOG");
  const std::string busy = Variable("KELVANE_FAKE_MOUNTS_BUSY");
  const std::string hold = Variable("KELVANE_FAKE_MOUNTS_HOLD");
  const std::string refused = Variable("KELVANE_FAKE_REFUSE_OPEN");
  kelvane::cli::HostReplacements replacements;
  replacements.mounts = [&](kelvane::PartitionMounts& host) {
    return std::make_unique<LoggedFakeMounts>(host, log, busy, hold);
  };
  replacements.open_file = [&](const std::string& path, int flags) {
    return path == refused ? EACCES : kelvane::cli::OpenAndClose(path, flags);
  };
  try {
    const kelvane::linux_host::LinuxEnvironment environment;
    return kelvane::cli::RunKelvane(args, {stdout, stderr, stdin}, environment, ".", replacements);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvane: %s\n", e.what());
    return kelvane::cli::kExitFailed;
  }
}
