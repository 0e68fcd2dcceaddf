/*
 * Maps each stored enumeration of an entry to its word in the entries file. Every lookup goes
 * through one bounds-checked helper, so a value past the end of its word table gives that field's
 * fallback word instead of reading outside the array.
 */
#include "store/vm_entry.h"

namespace kelvane {
namespace {

template <std::size_t N>
std::wstring_view WordOr(const std::array<std::wstring_view, N>& words, std::uint8_t value,
                         std::wstring_view fallback) {
  return value < N ? words[value] : fallback;
}

}  // namespace

std::wstring_view LoadModeWord(LoadMode mode) {
  return WordOr(kLoadModeWords, static_cast<std::uint8_t>(mode), kLoadModeWords[0]);
}

std::wstring_view CpuVirtualizationWord(CpuVirtualization value) {
  return WordOr(kCpuVirtualizationWords, static_cast<std::uint8_t>(value),
                kCpuVirtualizationWords[0]);
}

std::wstring_view AudioWord(AudioDevice audio) {
  return WordOr(kAudioWords, static_cast<std::uint8_t>(audio), kAudioWords[0]);
}

std::wstring_view RunWord(RunMode run, VMType type) {
  // Checked before the table lookup because kRunWords stops at index 2; without this check, 3
  // would fall back to "Normal" for both hypervisors.
  if (run == RunMode::FullscreenOrHidden) {
    return type == VMType::Qemu ? kRunHiddenWord : kRunFullscreenWord;
  }
  return WordOr(kRunWords, static_cast<std::uint8_t>(run), kRunWords[0]);
}

std::wstring_view PriorityWord(ProcessPriority priority) {
  // Index 1 is "Normal", the priority fallback; the other fields fall back to index 0.
  return WordOr(kPriorityWords, static_cast<std::uint8_t>(priority), kPriorityWords[1]);
}

}  // namespace kelvane
