/*
 * The Windows side of the QEMU host: drive paths, command-line rules chosen by QEMU version,
 * firmware paths beside the executable, and batch text for running a line by hand. LineRules asks
 * the version resource first and runs the executable only when that resource is missing.
 */
#include "platform/win32/qemu_host_win32.h"

#include <cstdint>
#include <string_view>

#include "platform/qemu_version.h"

namespace kelvane::win32 {

std::wstring BatchFileText(const std::wstring& line) {
  constexpr std::wstring_view kCmdOwn = L"^&|<>";
  std::wstring text;
  bool quoted = false;  // cmd.exe's view: every double quote opens or closes
  for (const wchar_t c : line) {
    if (c == L'"') quoted = !quoted;
    // Example: x & "a&b" %y becomes x ^& "a&b" %%y. The quoted "&" stays as it is, the bare one
    // gets "^", and the "%" is doubled.
    if (c == L'%') {
      text += L'%';
    } else if (!quoted && kCmdOwn.find(c) != std::wstring_view::npos) {
      text += L'^';
    }
    text += c;
  }
  return text + L"\r\npause";
}

QemuLineRules QemuRulesForVersion(const std::optional<FileVersion>& version) {
  QemuLineRules rules;
  rules.version = version;
  if (!version) return rules;
  rules.format_raw = true;
  if (TakesAudioOption(*version)) rules.audio_form = QemuAudioForm::Audio;
  return rules;
}

std::wstring Win32QemuHost::DrivePath(DriveNumber number) const {
  return L"\\\\.\\PhysicalDrive" + std::to_wstring(static_cast<std::int8_t>(number.value()));
}

QemuLineRules Win32QemuHost::LineRules(const std::wstring& qemu_path) const {
  std::optional<FileVersion> version = versions_.Read(qemu_path);
  if (!version) {
    // The path is quoted so that one with spaces stays a single argument. A failed run or a
    // nonzero exit leaves the version unknown.
    const ProgramOutput reported = outputs_.Run(L"\"" + qemu_path + L"\" --version", kQemuVersionQueryLimit);
    if (reported.ok) version = ParseReportedVersion(reported.output);
  }
  return QemuRulesForVersion(version);
}

UefiFirmwareFiles Win32QemuHost::UefiFiles(const std::wstring& qemu_path) const {
  // The folder part up to and including the last "\"; none for a bare file name.
  const std::size_t slash = qemu_path.rfind(L'\\');
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : qemu_path.substr(0, slash + 1);
  return {folder + kUefiCodeFile, folder + kUefiVarsTemplate};
}

}  // namespace kelvane::win32
