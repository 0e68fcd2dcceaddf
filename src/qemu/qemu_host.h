#pragma once
// What the QEMU road asks of a host whose drives are device files (Linux). Windows has no such
// object: its drives are \\.\PhysicalDrive<n> and the line's forms follow the QEMU executable's
// version resource.
#include <string>

#include "platform/disk.h"
#include "qemu/qemu_command_line.h"
#include "qemu/uefi_firmware.h"

namespace kelvane {

class QemuHost {
 public:
  virtual ~QemuHost() = default;
  // The file= value for drive `number`. For NoDrive (a missing drive the user chose to go on
  // without) a value that QEMU refuses, so that the failure is reported as on Windows.
  virtual std::wstring DrivePath(DriveNumber number) const = 0;
  // The forms of the line for the QEMU at `qemu_path`.
  virtual QemuLineRules LineRules(const std::wstring& qemu_path) const = 0;
  // The UEFI firmware for the QEMU at `qemu_path`, also when none is installed (the files
  // then named are the ones reported missing).
  virtual UefiFirmwareFiles UefiFiles(const std::wstring& qemu_path) const = 0;
  // A path of the core (folders joined by "\") as QEMU on this host reads it.
  virtual std::wstring HostPath(const std::wstring& path) const = 0;
};

}  // namespace kelvane
