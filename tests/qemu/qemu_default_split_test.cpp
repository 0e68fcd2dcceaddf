#include "qemu/qemu_default_split.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(QemuDefaultSplit, TakesMemoryAndSoundOutOfTheDefaults) {
  struct Case {
    const wchar_t* defaults;
    std::optional<std::uint16_t> memory;
    std::optional<AudioDevice> audio;
    const wchar_t* rest;
  };
  using enum AudioDevice;
  const Case cases[] = {
      // The shipped default.
      {L"-name \"Kelvane Test\" -boot c -m 512 -soundhw sb16", 512, SoundBlaster16, L"-name \"Kelvane Test\" -boot c"},
      {L"-m 256 -boot c", 256, std::nullopt, L" -boot c"},
      {L"-boot c -m  -soundhw hda", 512, IntelHdAudio, L"-boot c"},  // no digits: 512
      {L"-m 99999", 65535, std::nullopt, L""},
      {L"-m 0", 0, std::nullopt, L""},
      {L"-boot c-m 64", std::nullopt, std::nullopt, L"-boot c-m 64"},  // not after a blank
      {L"-soundhw pcspk-m 64", std::nullopt, PcSpeaker, L"-m 64"},    // the card ends at "-"
      {L"-soundhw all -boot c", std::nullopt, None, L" -boot c"},      // unknown card
      {L"-soundhw ac97", std::nullopt, Ac97, L""},
      // Today's forms, as the command line writes them for QEMU 7.1 and later.
      {L"-boot c -m 512 -audio dsound,model=sb16", 512, SoundBlaster16, L"-boot c"},
      {L"-audio driver=dsound,model=es1370 -boot c", std::nullopt, EnsoniqEs1370, L" -boot c"},
      {L"-audio dsound -boot c", std::nullopt, std::nullopt, L"-audio dsound -boot c"},  // no card
      {L"-boot c -audiodev dsound,id=snd0 -machine pcspk-audiodev=snd0 -m 128", 128, PcSpeaker, L"-boot c"},
      {L"-machine pcspk-audiodev=a -audiodev dsound,id=a", std::nullopt, PcSpeaker, L""},
      // A speaker without its back end, or a machine with more properties, stays the user's.
      {L"-machine pcspk-audiodev=snd0", std::nullopt, std::nullopt, L"-machine pcspk-audiodev=snd0"},
      {L"-audiodev dsound,id=x -machine pcspk-audiodev=x,accel=tcg", std::nullopt, std::nullopt,
       L"-audiodev dsound,id=x -machine pcspk-audiodev=x,accel=tcg"},
      {L"", std::nullopt, std::nullopt, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.defaults)));
    const QemuDefaultSplit split = SplitQemuDefaultParameters(c.defaults);
    EXPECT_EQ(split.memory, c.memory);
    EXPECT_EQ(split.audio, c.audio);
    EXPECT_EQ(split.parameters, c.rest);
  }
}

}  // namespace
}  // namespace kelvane
