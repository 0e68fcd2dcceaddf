#pragma once
// The QEMU command line: its options in their fixed order and spacing, in the forms the QEMU
// being started accepts (QemuLineRules, from the host).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/qemu_host.h"
#include "store/vm_entry.h"

namespace kelvane {

// QEMU's names of the sound cards, indexed by the Audio value (index 0, None, has none).
inline constexpr std::array<std::wstring_view, 9> kQemuSoundCards = {
    L"", L"sb16", L"pcspk", L"hda", L"gus", L"es1370", L"cs4231a", L"adlib", L"ac97"};

// Everything the line is made of, with the questions about missing files already answered.
struct QemuLineInput {
  std::wstring executable;                   // QemuPath
  std::wstring first_drive;                  // the first drive's file= value
  std::optional<std::wstring> second_drive;  // set when the entry names a second drive
  std::wstring parameters;                   // ExeParams, as the user wrote them
  std::wstring internal_hdd;                 // the image to add; empty: none
  bool cd_dvd_named = false;                 // CDDVDName is set (moves the image to -hdd)
  std::wstring cdrom;                        // the -cdrom argument as written; empty: none
  std::uint16_t memory = 512;
  AudioDevice audio = AudioDevice::None;
  // UEFI: the firmware code and the entry's variable store, each a read-write pflash drive
  // after the sound option (the code one read only); none for BIOS.
  std::optional<std::wstring> uefi_code;
  std::optional<std::wstring> uefi_vars;
};

// The sound option with its leading blank; empty for None or an unknown value.
std::wstring QemuAudioOption(AudioDevice audio, const QemuLineRules& rules);

// The whole command line: the executable in double quotes, two blanks, the drive options,
// a blank and the parameters, the image, the CD/DVD, -m, the sound card, the UEFI drives and the
// accelerator. The parameters are not looked at (their own "-m" stays beside the added one).
std::wstring BuildQemuCommandLine(const QemuLineInput& input, const QemuLineRules& rules);

}  // namespace kelvane
