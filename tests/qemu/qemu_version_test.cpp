// QEMU's version as every host reads it.
#include "platform/qemu_version.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(ReportedVersion, TheNumbersAfterTheWordVersion) {
  struct Case {
    const char* text;
    std::optional<FileVersion> version;
  };
  // The digits after the first "version" are read as up to four dot-separated numbers: missing
  // ones are zero and a fifth is ignored. Text without the word, an empty text or a number as
  // large as 99999 gives no version.
  const Case cases[] = {
      {"QEMU emulator version 7.2.22 (Debian 1:7.2+dfsg-7)\nCopyright", FileVersion{7, 2, 22, 0}},
      {"QEMU emulator version 8.2.0 (v8.2.0-12045-g3d58f9b5c5)\r\nCopyright (c) 2003-2023", FileVersion{8, 2, 0, 0}},
      {"QEMU emulator version 10.0.2\n", FileVersion{10, 0, 2, 0}},
      {"version 6.1", FileVersion{6, 1, 0, 0}},
      {"version 7.", FileVersion{7, 0, 0, 0}},
      {"version 1.2.3.4.5", FileVersion{1, 2, 3, 4}},
      {"no version here", std::nullopt},
      {"version 99999.1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseReportedVersion(c.text), c.version) << c.text;
  }
}

TEST(ReportedVersion, TheAudioOptionFromTheDevelopmentOf71On) {
  struct Case {
    FileVersion version;
    bool audio;
  };
  // The switch lies at build 50 of 7.0. Version 7.0.49 comes before it, while 7.0.50 and
  // everything later takes the option.
  const Case cases[] = {
      {{6, 2, 0, 0}, false}, {{7, 0, 0, 0}, false}, {{7, 0, 49, 0}, false}, {{7, 0, 50, 0}, true},
      {{7, 0, 90, 0}, true}, {{7, 0, 99, 0}, true}, {{7, 1, 0, 0}, true},   {{8, 2, 0, 0}, true},
      {{10, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TakesAudioOption(c.version), c.audio)
        << c.version.major << "." << c.version.minor << "." << c.version.build;
  }
}

}  // namespace
}  // namespace kelvane
