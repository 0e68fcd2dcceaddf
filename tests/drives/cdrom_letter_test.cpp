#include "drives/cdrom_letter.h"

#include <gtest/gtest.h>

#include "fakes/fake_cdrom_drives.h"

namespace kelvane {
namespace {

TEST(FindCdromLetter, FindsTheFirstDeviceWithExactlyThatCaption) {
  fakes::FakeCdromDrives wmi;
  wmi.Add("D:", "Acme DVD");
  wmi.Add("", "Lost DVD");         // WMI gave no letter
  wmi.Add("F:", "Acme DVD-RW");
  wmi.Add("G:", "Acme DVD");       // the same model twice: the first one wins
  wmi.Add("h:", "Lower DVD");      // only upper-case letters count
  wmi.Add("K:\\", "Rooted DVD");   // exactly two characters
  struct Case {
    const char* caption;
    char letter;
  };
  const Case cases[] = {{"Acme DVD", 'D'}, {"Acme DVD-RW", 'F'}, {"acme dvd", '0'}, {"Lost DVD", '0'},
                        {"Lower DVD", '0'}, {"Rooted DVD", '0'}, {"Nothing", '0'}, {"", '0'}};
  for (const Case& c : cases) EXPECT_EQ(FindCdromLetter(wmi, c.caption), c.letter) << c.caption;
}

TEST(FindCdromLetter, MatchesTheTwoQueriesByPosition) {
  // A device whose letter changed between two starts is found by its caption.
  fakes::FakeCdromDrives wmi;
  wmi.Add("E:", "Other DVD");
  wmi.Add("F:", "Acme DVD");
  EXPECT_EQ(FindCdromLetter(wmi, "Acme DVD"), 'F');
  EXPECT_EQ(wmi.queries, (std::vector<std::string>{"Caption", "Drive"}));
  // A Drive query that stopped early has no letter for the later devices.
  wmi.values["Drive"].pop_back();
  EXPECT_EQ(FindCdromLetter(wmi, "Acme DVD"), '0');
  // Without WMI nothing is found.
  EXPECT_EQ(FindCdromLetter(*std::make_unique<fakes::FakeCdromDrives>(), "Acme DVD"), '0');
}

}  // namespace
}  // namespace kelvane
