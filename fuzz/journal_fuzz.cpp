// Any text as a Start journal, which the program acts on at its next start (it mounts
// partitions, edits a VM's settings file and deletes files by what the journal says). Nothing
// may crash or read out of bounds, and a journal that is read is written back the same: what
// the next Start's record saves is what this one read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "start/start_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file's UTF-16 code units, as the data file reader hands them over.
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  const std::optional<kelvane::StartJournal> journal = kelvane::ParseJournal(text);
  if (!journal) return 0;
  const std::optional<kelvane::StartJournal> again = kelvane::ParseJournal(kelvane::JournalText(*journal));
  if (!again || !(*again == *journal)) __builtin_trap();
  return 0;
}
