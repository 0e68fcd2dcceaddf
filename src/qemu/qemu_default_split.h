#pragma once
// How the default QEMU parameters are spread over a new QEMU entry's fields.
#include <cstdint>
#include <optional>
#include <string>

#include "store/vm_entry.h"

namespace kelvane {

struct QemuDefaultSplit {
  std::optional<std::uint16_t> memory;  // from "-m <digits>"; nothing when absent
  std::optional<AudioDevice> audio;     // from the sound option; nothing when absent
  std::wstring parameters;              // the rest, for ExeParams
};

// Takes "-m <digits>" (no digits: 512, at most 65535) and the sound option out of
// `defaults`, each with the blank before it; an option counts only at the start or after a
// blank. The sound option is recognised in both forms the command line writes:
// "-soundhw <card>" (the card ends at a blank, a "-" or the end; an unknown card is None),
// "-audio <back end>,model=<card>", and the PC speaker's
// "-audiodev <back end>,id=<id> -machine pcspk-audiodev=<id>".
QemuDefaultSplit SplitQemuDefaultParameters(const std::wstring& defaults);

}  // namespace kelvane
