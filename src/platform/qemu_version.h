#pragma once
// QEMU's version as every host reads it: the text `--version` prints, and which forms of the
// line a version takes. The Windows host asks an executable without a version resource, the
// Linux host asks every one.
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/file_version.h"

namespace kelvane {

// How long a QEMU may take to say its version before it is given up (and ended).
inline constexpr std::chrono::milliseconds kQemuVersionQueryLimit{3000};

// The numbers after the first "version " of `text` ("QEMU emulator version 7.2.22 (Debian
// ...)"): major.minor[.build[.revision]]; nothing when no such word is followed by a number.
std::optional<FileVersion> ParseReportedVersion(std::string_view text);

// True for a QEMU that has no -soundhw and takes -audio: 7.1 and later, and the development
// versions on the way to 7.1, which QEMU numbers 7.0.50 and up (its release candidates 7.0.90
// and up).
bool TakesAudioOption(const FileVersion& version);

}  // namespace kelvane
