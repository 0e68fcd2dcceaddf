#pragma once
// The QEMU host on Windows. It calls no Windows function of its own (the version resource is
// read through FileVersions, the executable asked through ProgramOutputs), so it also builds
// natively, where the tests run the Windows road with it over the fakes.
#include <optional>

#include "platform/file_version.h"
#include "platform/program_output.h"
#include "platform/qemu_host.h"

namespace kelvane::win32 {

// Below the QEMU folder (the executable's folder with its final "\").
inline constexpr wchar_t kUefiCodeFile[] = L"share\\edk2-x86_64-code.fd";
inline constexpr wchar_t kUefiVarsTemplate[] = L"share\\edk2-i386-vars.fd";

// `line` as a batch file that runs it and then waits for a key, so that QEMU's words stay
// readable: cmd.exe would take "%" for the start of a variable, so each is doubled, and outside
// double quotes "^", "&", "|", "<" and ">" would be its own, so each gets a "^".
std::wstring BatchFileText(const std::wstring& line);

// The rules for a QEMU executable by its version. A QEMU whose version is unknown gets the
// line exactly as older versions of this program wrote it; every QEMU that reports a version
// accepts format=raw; 7.1 and later (TakesAudioOption) need the -audio form (DirectSound
// behind it).
QemuLineRules QemuRulesForVersion(const std::optional<FileVersion>& version);

class Win32QemuHost : public QemuHost {
 public:
  Win32QemuHost(const FileVersions& versions, const ProgramOutputs& outputs)
      : versions_(versions), outputs_(outputs) {}

  // "\\.\PhysicalDrive<n>" with the drive number as a signed byte, so that a missing drive the
  // user accepted (NoDrive, 255) reads -1.
  std::wstring DrivePath(DriveNumber number) const override;
  // QemuRulesForVersion of the executable's version resource, read at each call. Builds without
  // one are asked `"<path>" --version` (hidden, at most kQemuVersionQueryLimit), as QEMU 7.1
  // and later refuse the line of an unknown version.
  QemuLineRules LineRules(const std::wstring& qemu_path) const override;
  // QEMU's own files in the "share" folder beside the executable.
  UefiFirmwareFiles UefiFiles(const std::wstring& qemu_path) const override;
  // The core's paths are Windows paths already.
  std::wstring HostPath(const std::wstring& path) const override { return path; }
  // BatchFileText: the failure message tells the user to paste it into a batch file.
  std::wstring RunByHandText(const std::wstring& line) const override { return BatchFileText(line); }
  RunByHandPlace RunByHandWhere() const override { return RunByHandPlace::Clipboard; }

 private:
  const FileVersions& versions_;
  const ProgramOutputs& outputs_;
};

}  // namespace kelvane::win32
