#include "qemu/qemu_command_line.h"

namespace kelvane {
namespace {

// One physical drive's option.
std::wstring DriveOption(const std::wstring& file, int index, const QemuLineRules& rules) {
  std::wstring option = L" -drive file=" + file + L",if=ide,index=" + std::to_wstring(index) +
                        L",media=disk,snapshot=off";
  if (rules.format_raw) option += L",format=raw";
  return option;
}

// A file name as the value of a QEMU option: in double quotes against blanks, with each comma
// doubled, as QEMU reads a comma that belongs to the value (an entry name could hold
// ",file=..." and name another file otherwise).
std::wstring FileValue(const std::wstring& path) {
  std::wstring value = L"\"";
  for (const wchar_t c : path) {
    value += c;
    if (c == L',') value += L',';
  }
  return value + L"\"";
}

}  // namespace

std::wstring QemuAudioOption(AudioDevice audio, const QemuLineRules& rules) {
  const auto index = static_cast<std::size_t>(audio);
  if (index == 0 || index >= kQemuSoundCards.size()) return {};
  const std::wstring card(kQemuSoundCards[index]);
  if (rules.audio_form == QemuAudioForm::Soundhw) return L" -soundhw " + card;
  // The PC speaker is part of the machine, not a card: it is connected to a back end.
  if (audio == AudioDevice::PcSpeaker) {
    return L" -audiodev " + rules.audio_backend + L",id=snd0 -machine pcspk-audiodev=snd0";
  }
  return L" -audio " + rules.audio_backend + L",model=" + card;
}

std::wstring BuildQemuCommandLine(const QemuLineInput& input, const QemuLineRules& rules) {
  std::wstring line = L"\"" + input.executable + L"\" ";
  line += DriveOption(input.first_drive, 0, rules);
  if (input.second_drive) line += DriveOption(*input.second_drive, 1, rules);
  line += L" " + input.parameters;
  if (!input.internal_hdd.empty()) {
    const wchar_t* option = !input.second_drive ? L"-hdb" : !input.cd_dvd_named ? L"-hdc" : L"-hdd";
    line += L" " + std::wstring(option) + L" \"" + input.internal_hdd + L"\"";
  }
  if (!input.cdrom.empty()) line += L" -cdrom " + input.cdrom;
  line += L" -m " + std::to_wstring(input.memory);
  line += QemuAudioOption(input.audio, rules);
  if (input.uefi_code && input.uefi_vars) {
    line += L" -drive if=pflash,format=raw,unit=0,readonly=on,file=" + FileValue(*input.uefi_code);
    line += L" -drive if=pflash,format=raw,unit=1,file=" + FileValue(*input.uefi_vars);
  }
  if (!rules.accelerator.empty()) line += L" -accel " + rules.accelerator;
  return line;
}

}  // namespace kelvane
