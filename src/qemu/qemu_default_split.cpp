/*
 * Takes the memory size and the sound card out of the default QEMU parameters so they can fill a
 * new entry's fields. The remaining text is kept as the entry's parameters.
 * SplitQemuDefaultParameters copies the text and lets each Take function edit it in place. Each
 * Take function finds its option with FindOption, reads its value and cuts it out with
 * RemoveOption. Memory is taken first. The sound forms are tried in the order -soundhw, -audio,
 * then the PC speaker pair, stopping at the first one found.
 */
#include "qemu/qemu_default_split.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "qemu/qemu_command_line.h"

namespace kelvane {
namespace {

constexpr std::size_t npos = std::wstring::npos;

// The first `option` in `s`, when it starts the text or follows a blank.
std::size_t FindOption(const std::wstring& s, std::wstring_view option) {
  const std::size_t at = s.find(option);
  if (at == npos || (at != 0 && s[at - 1] != L' ')) return npos;
  return at;
}

// Removes s[at, end) together with the blank before it.
void RemoveOption(std::wstring& s, std::size_t at, std::size_t end) {
  // For "a -m 5", at=2 and end=6, and erasing from 1 leaves "a". At the start of the text no blank
  // precedes, so the blank after the option stays.
  const std::size_t from = at == 0 ? 0 : at - 1;
  s.erase(from, end - from);
}

std::size_t ArgumentEnd(const std::wstring& s, std::size_t from) {
  const std::size_t end = s.find(L' ', from);
  // An argument ends at the next blank or at the end of the text.
  return end == npos ? s.size() : end;
}

AudioDevice CardByName(std::wstring_view name) {
  // The search starts at 1, so the empty name of None never matches; an unknown name gives None.
  for (std::size_t i = 1; i < kQemuSoundCards.size(); ++i) {
    if (kQemuSoundCards[i] == name) return static_cast<AudioDevice>(i);
  }
  return AudioDevice::None;
}

// The value of `key=` among the comma-separated properties of `argument`, if present.
std::optional<std::wstring_view> Property(std::wstring_view argument, std::wstring_view key) {
  while (!argument.empty()) {
    const std::size_t comma = argument.find(L',');
    const std::wstring_view item = argument.substr(0, comma);
    // The key must be followed directly by '=': "id=snd0" gives "snd0" for "id", while "idx=1"
    // does not match.
    if (item.size() > key.size() && item.substr(0, key.size()) == key &&
        item[key.size()] == L'=') {
      return item.substr(key.size() + 1);
    }
    if (comma == npos) break;
    argument.remove_prefix(comma + 1);
  }
  return std::nullopt;
}

std::optional<std::uint16_t> TakeMemory(std::wstring& s) {
  constexpr std::wstring_view kOption = L"-m ";
  const std::size_t at = FindOption(s, kOption);
  if (at == npos) return std::nullopt;
  std::size_t end = at + kOption.size();
  unsigned long value = 0;
  bool digits = false;
  while (end < s.size() && s[end] >= L'0' && s[end] <= L'9') {
    // The value is clamped at each digit, so "-m 99999" gives 65535 and the sum never grows past
    // it.
    value = std::min(value * 10 + static_cast<unsigned long>(s[end] - L'0'), 65535ul);
    digits = true;
    ++end;
  }
  // Without digits only "-m " is removed: "-m x" leaves "x" and memory becomes 512.
  RemoveOption(s, at, end);
  return digits ? static_cast<std::uint16_t>(value) : std::uint16_t{512};
}

std::optional<AudioDevice> TakeSoundhw(std::wstring& s) {
  constexpr std::wstring_view kOption = L"-soundhw ";
  const std::size_t at = FindOption(s, kOption);
  if (at == npos) return std::nullopt;
  const std::size_t from = at + kOption.size();
  std::size_t end = from;
  while (end < s.size() && s[end] != L' ' && s[end] != L'-') ++end;
  const AudioDevice card = CardByName(std::wstring_view(s).substr(from, end - from));
  RemoveOption(s, at, end);
  return card;
}

std::optional<AudioDevice> TakeAudio(std::wstring& s) {
  constexpr std::wstring_view kOption = L"-audio ";
  const std::size_t at = FindOption(s, kOption);
  if (at == npos) return std::nullopt;
  const std::size_t from = at + kOption.size();
  const std::size_t end = ArgumentEnd(s, from);
  const auto model = Property(std::wstring_view(s).substr(from, end - from), L"model");
  // Without a model= property the option stays in the text and no card is taken.
  if (!model) return std::nullopt;
  const AudioDevice card = CardByName(*model);
  RemoveOption(s, at, end);
  return card;
}

// "-machine pcspk-audiodev=<id>" together with the "-audiodev ...,id=<id>" it names.
std::optional<AudioDevice> TakePcSpeaker(std::wstring& s) {
  constexpr std::wstring_view kMachine = L"-machine pcspk-audiodev=";
  const std::size_t machine = FindOption(s, kMachine);
  if (machine == npos) return std::nullopt;
  const std::size_t id_from = machine + kMachine.size();
  const std::size_t machine_end = ArgumentEnd(s, id_from);
  const std::wstring id = s.substr(id_from, machine_end - id_from);
  // A comma means more machine properties follow; then both options stay.
  if (id.empty() || id.find(L',') != npos) return std::nullopt;  // other machine properties

  constexpr std::wstring_view kAudiodev = L"-audiodev ";
  const std::size_t audiodev = FindOption(s, kAudiodev);
  if (audiodev == npos) return std::nullopt;
  const std::size_t argument = audiodev + kAudiodev.size();
  const std::size_t audiodev_end = ArgumentEnd(s, argument);
  const auto named = Property(std::wstring_view(s).substr(argument, audiodev_end - argument), L"id");
  // Only the first -audiodev is compared, and its id must equal the machine's exactly.
  if (!named || *named != id) return std::nullopt;

  // The later option first, so that the earlier one's position still holds.
  if (machine > audiodev) {
    RemoveOption(s, machine, machine_end);
    RemoveOption(s, audiodev, audiodev_end);
  } else {
    RemoveOption(s, audiodev, audiodev_end);
    RemoveOption(s, machine, machine_end);
  }
  return AudioDevice::PcSpeaker;
}

}  // namespace

QemuDefaultSplit SplitQemuDefaultParameters(const std::wstring& defaults) {
  QemuDefaultSplit split;
  split.parameters = defaults;
  split.memory = TakeMemory(split.parameters);
  split.audio = TakeSoundhw(split.parameters);
  // A -soundhw with an unknown card still yields a value (None), so the later forms are not tried.
  if (!split.audio) split.audio = TakeAudio(split.parameters);
  if (!split.audio) split.audio = TakePcSpeaker(split.parameters);
  return split;
}

}  // namespace kelvane
