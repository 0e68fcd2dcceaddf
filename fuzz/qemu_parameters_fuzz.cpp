// Any text as the default QEMU parameters: the split takes options out and never puts anything
// in, and the command line built from the rest keeps it whole. Nothing may crash or read out of
// bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win32/qemu_host_win32.h"
#include "qemu/qemu_command_line.h"
#include "qemu/qemu_default_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes per character, as the configuration file stores its texts.
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  }
  const kelvane::QemuDefaultSplit split = kelvane::SplitQemuDefaultParameters(text);
  if (split.parameters.size() > text.size()) std::abort();
  if (split.audio && static_cast<std::size_t>(*split.audio) >= kelvane::kQemuSoundCards.size()) {
    std::abort();
  }

  kelvane::QemuLineInput input;
  input.executable = L"C:\\Q\\qemu.exe";
  input.first_drive = L"\\\\.\\PhysicalDrive-1";  // a missing drive the user accepted
  input.parameters = split.parameters;
  input.memory = split.memory.value_or(512);
  input.audio = split.audio.value_or(kelvane::AudioDevice::None);
  for (const bool today : {false, true}) {
    const std::optional<kelvane::FileVersion> version =
        today ? std::optional<kelvane::FileVersion>({7, 2, 0, 0}) : std::nullopt;
    const std::wstring line =
        kelvane::BuildQemuCommandLine(input, kelvane::win32::QemuRulesForVersion(version));
    if (line.find(split.parameters) == std::wstring::npos) std::abort();
  }
  return 0;
}
