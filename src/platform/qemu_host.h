#pragma once
// What the QEMU road asks of the host about the QEMU it starts: how a drive is named on the
// command line, which forms of the line that QEMU accepts, where its UEFI firmware lies, how
// it reads a path of the core and how a user runs its line by hand. Windows answers from \\.\PhysicalDrive<n> and the executable's
// version resource (win32/qemu_host_win32.h), Linux from its device files and `--version`
// (linux/qemu_host_linux.h); the road never asks which system it runs on.
#include <string>

#include <optional>

#include "platform/disk.h"
#include "platform/file_version.h"

namespace kelvane {

// How the sound card is asked for.
enum class QemuAudioForm {
  Soundhw,  // " -soundhw <card>": QEMU before 7.1 (7.1 removed the option)
  Audio,    // " -audio <back end>,model=<card>"; the PC speaker through -audiodev and -machine
};

// Where the line of a QEMU that failed reaches the user, to run it again by hand.
enum class RunByHandPlace {
  Clipboard,  // copied, to paste into a batch file (Windows)
  Terminal,   // printed where the command runs (Linux)
};

// What the QEMU being started accepts.
struct QemuLineRules {
  // ",format=raw" after each physical drive's options. Without it QEMU guesses the format and
  // then refuses writes to block 0, so a guest could not write its own boot sector.
  bool format_raw = false;
  QemuAudioForm audio_form = QemuAudioForm::Soundhw;
  std::wstring audio_backend = L"dsound";  // the -audio form's back end
  // " -accel <name>" after the sound option; empty adds nothing (QEMU's own choice).
  std::wstring accelerator = {};
  // The version the rules follow (for the Start's log); nothing when it could not be read.
  std::optional<FileVersion> version = {};
};

// The UEFI firmware as QEMU's installation (or the host) has it: the code and the template of
// a variable store.
struct UefiFirmwareFiles {
  std::wstring code;
  std::wstring vars_template;
};

class QemuHost {
 public:
  virtual ~QemuHost() = default;
  // The file= value for drive `number`. For NoDrive (a missing drive the user chose to go on
  // without) a value that QEMU refuses, so that the failure is reported.
  virtual std::wstring DrivePath(DriveNumber number) const = 0;
  // The forms of the line for the QEMU at `qemu_path`.
  virtual QemuLineRules LineRules(const std::wstring& qemu_path) const = 0;
  // The UEFI firmware for the QEMU at `qemu_path`, also when none is installed (the files
  // then named are the ones reported missing).
  virtual UefiFirmwareFiles UefiFiles(const std::wstring& qemu_path) const = 0;
  // A path of the core (folders joined by "\") as QEMU on this host reads it.
  virtual std::wstring HostPath(const std::wstring& path) const = 0;
  // What the user gets to run a line that failed again by hand (the QEMU road puts it on the
  // clipboard): the text that, pasted where this host runs commands, starts QEMU with exactly
  // the arguments `line` gave it.
  virtual std::wstring RunByHandText(const std::wstring& line) const = 0;
  virtual RunByHandPlace RunByHandWhere() const = 0;
};

}  // namespace kelvane
