#pragma once
// The QEMU command line: its options in their fixed order and spacing, and the forms that
// depend on the QEMU being started.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "platform/file_version.h"
#include "store/vm_entry.h"

namespace kelvane {

// How the sound card is asked for.
enum class QemuAudioForm {
  Soundhw,  // " -soundhw <card>": QEMU before 7.1 (7.1 removed the option)
  Audio,    // " -audio <back end>,model=<card>"; the PC speaker through -audiodev and -machine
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
};

// The rules for a QEMU executable on Windows by its version resource. A QEMU whose version
// cannot be read gets the line exactly as older versions of this program wrote it; every QEMU
// that reports a version accepts format=raw; 7.1 and later need the -audio form.
QemuLineRules QemuRulesForVersion(const std::optional<FileVersion>& version);

// The rules on Linux, for the version QEMU reports (nothing: it could not be asked), the sound
// back end the host offers and the accelerator it can use. format=raw always; the -audio form
// from 7.1 on and for a QEMU that did not say, since distributions ship recent ones.
QemuLineRules QemuRulesForLinux(const std::optional<FileVersion>& version,
                                std::wstring audio_backend, std::wstring accelerator);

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

// "\\.\PhysicalDrive<n>" with the drive number as a signed byte, so that a missing drive the
// user accepted (NoDrive, 255) reads -1.
std::wstring PhysicalDrivePath(DriveNumber number);

// The sound option with its leading blank; empty for None or an unknown value.
std::wstring QemuAudioOption(AudioDevice audio, const QemuLineRules& rules);

// The whole command line: the executable in double quotes, two blanks, the drive options,
// a blank and the parameters, the image, the CD/DVD, -m, the sound card, the UEFI drives and the
// accelerator. The parameters are not looked at (their own "-m" stays beside the added one).
std::wstring BuildQemuCommandLine(const QemuLineInput& input, const QemuLineRules& rules);

}  // namespace kelvane
