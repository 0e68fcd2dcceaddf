#include "platform/win32/qemu_host_win32.h"

#include <cstdint>

namespace kelvane::win32 {
namespace {

constexpr FileVersion kFirstWithoutSoundhw{7, 1, 0, 0};

}  // namespace

QemuLineRules QemuRulesForVersion(const std::optional<FileVersion>& version) {
  QemuLineRules rules;
  rules.version = version;
  if (!version) return rules;
  rules.format_raw = true;
  const FileVersion release{version->major, version->minor, 0, 0};
  if (release >= kFirstWithoutSoundhw) rules.audio_form = QemuAudioForm::Audio;
  return rules;
}

std::wstring Win32QemuHost::DrivePath(DriveNumber number) const {
  return L"\\\\.\\PhysicalDrive" + std::to_wstring(static_cast<std::int8_t>(number.value()));
}

QemuLineRules Win32QemuHost::LineRules(const std::wstring& qemu_path) const {
  return QemuRulesForVersion(versions_.Read(qemu_path));
}

UefiFirmwareFiles Win32QemuHost::UefiFiles(const std::wstring& qemu_path) const {
  // The folder part up to and including the last "\"; none for a bare file name.
  const std::size_t slash = qemu_path.rfind(L'\\');
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : qemu_path.substr(0, slash + 1);
  return {folder + kUefiCodeFile, folder + kUefiVarsTemplate};
}

}  // namespace kelvane::win32
