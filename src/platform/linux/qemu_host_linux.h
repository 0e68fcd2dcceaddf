#pragma once
// The QEMU road's host facts on Linux: drives are device files, the sound goes to the desktop's
// sound server when one answers, and KVM is used when the user may open it.
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_version.h"
#include "platform/linux/disk_linux.h"
#include "platform/qemu_host.h"

namespace kelvane::linux_host {

// "pa" when a PulseAudio server (PipeWire's included) accepts a connection on its socket
// (PULSE_SERVER's "unix:" path, else $XDG_RUNTIME_DIR/pulse/native; any other PULSE_SERVER is
// trusted as set), else "alsa" when <dev_root>/snd has a control device, else "none".
std::wstring LinuxAudioBackend(const Environment& environment, const std::string& dev_root);

// "kvm" when <dev_root>/kvm can be opened for reading and writing, else "tcg".
std::wstring LinuxAccelerator(const std::string& dev_root);

// The rules for the version QEMU reports (nothing: it could not be asked), the sound back end
// the host offers and the accelerator it can use. format=raw always; the -audio form from 7.1
// on (TakesAudioOption) and for a QEMU that did not say, since distributions ship recent ones.
QemuLineRules QemuRulesForLinux(const std::optional<FileVersion>& version,
                                std::wstring audio_backend, std::wstring accelerator);

class LinuxQemuHost : public QemuHost {
 public:
  LinuxQemuHost(const LinuxDisks& disks, const FileVersions& versions, const Environment& environment)
      : disks_(disks), versions_(versions), environment_(environment) {}

  // <dev_root>/<disk>; empty for NoDrive, which QEMU refuses ("file=" names no file).
  std::wstring DrivePath(DriveNumber number) const override;
  // The version from `qemu_path --version`, the sound back end and the accelerator of now.
  QemuLineRules LineRules(const std::wstring& qemu_path) const override;
  // The first installed of: QEMU's own share folder (<prefix>/share/qemu for
  // <prefix>/bin/qemu-system-x86_64: edk2-x86_64-code.fd, edk2-i386-vars.fd), then the
  // firmware folder's (LinuxHostPaths) OVMF_CODE_4M.fd with OVMF_VARS_4M.fd and OVMF_CODE.fd with OVMF_VARS.fd.
  // The 4M pair when none is installed: it is what the distribution's package installs.
  UefiFirmwareFiles UefiFiles(const std::wstring& qemu_path) const override;
  // Folders joined by "\" are joined by "/".
  std::wstring HostPath(const std::wstring& path) const override;
  // The line as it is: the terminal prints it for the user to read or copy.
  std::wstring RunByHandText(const std::wstring& line) const override { return line; }
  RunByHandPlace RunByHandWhere() const override { return RunByHandPlace::Terminal; }

 private:
  const LinuxDisks& disks_;
  const FileVersions& versions_;
  const Environment& environment_;
};

}  // namespace kelvane::linux_host
