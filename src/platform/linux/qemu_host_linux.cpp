/*
 * Probes the Linux host at call time for what the QEMU command line needs. It finds a sound back
 * end by trying a PulseAudio socket and then ALSA control devices, an accelerator by opening the
 * KVM device, and UEFI firmware by the first code file that exists. LinuxQemuHost holds references
 * to its disk list, version reader and environment, which must outlive it, and LineRules probes
 * afresh on each call.
 */
#include "platform/linux/qemu_host_linux.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/qemu_version.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

// True when a server accepts a connection on the Unix socket at `path`.
bool SocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // An empty path, or one leaving no room in sun_path for the closing NUL, counts as no answer
  // rather than being cut short.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answered;
}

bool PulseAnswers(const Environment& environment) {
  const std::string server = ToUtf8(environment.Get(L"PULSE_SERVER"));
  if (!server.empty()) {
    // "unix:/tmp/p" is tried at "/tmp/p"; any other server form counts as answering without a
    // check.
    if (server.rfind("unix:", 0) == 0) return SocketAnswers(server.substr(5));
    return true;
  }
  const std::string runtime = ToUtf8(environment.Get(L"XDG_RUNTIME_DIR"));
  return !runtime.empty() && SocketAnswers(runtime + "/pulse/native");
}

bool HasAlsaControl(const std::string& dev_root) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dev_root + "/snd", error), end; !error && it != end;
       it.increment(error)) {
    // There is one controlC<n> per sound card; a missing snd folder sets the error code and gives
    // false.
    if (it->path().filename().string().rfind("controlC", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::wstring LinuxAudioBackend(const Environment& environment, const std::string& dev_root) {
  if (PulseAnswers(environment)) return L"pa";
  if (HasAlsaControl(dev_root)) return L"alsa";
  return L"none";
}

std::wstring LinuxAccelerator(const std::string& dev_root) {
  // Opening the device, rather than testing that it exists, shows whether this user may read and
  // write it.
  const int fd = ::open((dev_root + "/kvm").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return L"tcg";
  ::close(fd);
  return L"kvm";
}

QemuLineRules QemuRulesForLinux(const std::optional<FileVersion>& version,
                                std::wstring audio_backend, std::wstring accelerator) {
  QemuLineRules rules;
  rules.version = version;
  rules.format_raw = true;
  // The -audio form goes to an unknown version or to one TakesAudioOption accepts; otherwise the
  // rules' default form stays.
  if (!version || TakesAudioOption(*version)) {
    rules.audio_form = QemuAudioForm::Audio;
  }
  rules.audio_backend = std::move(audio_backend);
  rules.accelerator = std::move(accelerator);
  return rules;
}

std::wstring LinuxQemuHost::DrivePath(DriveNumber number) const {
  const SysfsDisk* disk = disks_.Disk(number);
  return disk ? FromUtf8(disks_.DevicePath(disk->name)) : std::wstring();
}

QemuLineRules LinuxQemuHost::LineRules(const std::wstring& qemu_path) const {
  const std::string& dev_root = disks_.paths().dev_root;
  return QemuRulesForLinux(versions_.Read(qemu_path), LinuxAudioBackend(environment_, dev_root),
                           LinuxAccelerator(dev_root));
}

UefiFirmwareFiles LinuxQemuHost::UefiFiles(const std::wstring& qemu_path) const {
  const std::string& firmware = disks_.paths().firmware_folder;
  std::vector<std::pair<std::string, std::string>> candidates;
  const std::filesystem::path program(ToUtf8(qemu_path));
  if (program.has_parent_path()) {
    // "/opt/q/bin/qemu-system-x86_64" gives "/opt/q/share/qemu"; a bare program name has no parent
    // and adds no candidate.
    const std::string share = (program.parent_path().parent_path() / "share" / "qemu").string();
    candidates.emplace_back(share + "/edk2-x86_64-code.fd", share + "/edk2-i386-vars.fd");
  }
  candidates.emplace_back(firmware + "/OVMF_CODE_4M.fd", firmware + "/OVMF_VARS_4M.fd");
  candidates.emplace_back(firmware + "/OVMF_CODE.fd", firmware + "/OVMF_VARS.fd");
  const auto installed = std::find_if(candidates.begin(), candidates.end(), [](const auto& pair) {
    std::error_code error;
    // Only the code file is checked; its vars file is taken to sit beside it.
    return std::filesystem::is_regular_file(pair.first, error);
  });
  // The 4M pair is always second last, with or without the share candidate, so it is the fallback.
  const auto& chosen = installed != candidates.end() ? *installed : candidates[candidates.size() - 2];
  return {FromUtf8(chosen.first), FromUtf8(chosen.second)};
}

std::wstring LinuxQemuHost::HostPath(const std::wstring& path) const {
  std::wstring host_path = path;
  std::replace(host_path.begin(), host_path.end(), L'\\', L'/');
  return host_path;
}

}  // namespace kelvane::linux_host
