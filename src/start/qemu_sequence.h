#pragma once
#include <optional>
#include <string>

#include "start/start_context.h"

namespace kelvane {

// The QEMU entry's road: the drives resolved and their volumes prepared, the command line built
// (asking about a missing image, CD/DVD device or medium), QEMU started and waited for, and a
// failure reported with the command line on the clipboard.
void RunQemuSequence(StartContext& start);

// The command line for the entry of `start`, with the session's drive numbers, in the forms the
// host's QEMU accepts; nothing when the user chose to stop at a question.
std::optional<std::wstring> ComposeQemuCommandLine(StartContext& start);

}  // namespace kelvane
