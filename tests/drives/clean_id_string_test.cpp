#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drives/drive_queries.h"

namespace kelvane {
namespace {

// The string at offset 4 of a buffer that starts with four bytes of something else.
std::vector<std::uint8_t> BufferWith(const std::string& text) {
  std::vector<std::uint8_t> buffer = {0xFF, 0xFF, 0xFF, 0xFF};
  buffer.insert(buffer.end(), text.begin(), text.end());
  buffer.push_back(0);
  buffer.insert(buffer.end(), {'t', 'a', 'i', 'l'});
  return buffer;
}

TEST(CleanIdString, TidiesPlainAndHexEncodedText) {
  struct Case { std::string raw; std::string clean; };
  const std::vector<Case> cases = {
      {"Acme    ", "Acme"},                        // plain text padded with blanks
      {"  Flash Drive  ", "Flash Drive"},
      {"\tAcme\r\n", ""},                          // tab and line ends are not printable
      {"41636d65", "Acme"},                        // hex-encoded, as some USB bridges report it
      {"41636D65", "Acme"},                        // upper-case digits
      {"2020416321", "Ac!"},                       // decoded blanks are trimmed as well
      {"41636d6", "Acm"},                          // odd length: the last digit is dropped
      {"4163 6d65", "4163 6d65"},                  // a blank ends the hex attempt
      {"ABCD", "ABCD"},                            // 0xAB 0xCD are not printable: plain copy
      {"4100", "A"},                               // a decoded zero ends the text
      {"41zz", "41zz"},
      {"", ""},
      {"Acme\x01", ""},                            // a non-printable byte makes it unusable
      {"Ac\xE9me", ""},
      {"0A41", "0A41"},                            // decodes to a line feed: not printable
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanIdString(BufferWith(c.raw), 4), c.clean) << '"' << c.raw << '"';
  }
}

TEST(CleanIdString, OffsetZeroMeansNoString) {
  EXPECT_EQ(CleanIdString(BufferWith("Acme"), 0), "");
}

// A descriptor from a device is input: a wild offset or a string without its terminating zero
// must not make the parser read beyond the buffer.
TEST(CleanIdString, StaysInsideTheBuffer) {
  const std::vector<std::uint8_t> unterminated = {'x', 'A', 'c', 'm', 'e'};
  EXPECT_EQ(CleanIdString(unterminated, 1), "Acme");
  EXPECT_EQ(CleanIdString(unterminated, 5), "");
  EXPECT_EQ(CleanIdString(unterminated, 0xFFFFFFFF), "");
}

}  // namespace
}  // namespace kelvane
