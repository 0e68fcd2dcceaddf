#include "drives/drive_size.h"

#include <gtest/gtest.h>

#include <limits>

#include "drives/drive_display_name.h"

namespace kelvane {
namespace {

TEST(FormatDriveSize, GivesThreeSignificantDigits) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {7.4537, "7.45"},  {14.909, "14.9"},  {1.8190, "1.82"},   {0.5, "0.500"},
      {465.76, "466"},   {1000, "1000"},    {1013.76, "1010"},  {128, "128"},
      {100, "100"},      {99.94, "99.9"},   {0.0123, "0.0123"}, {1.0, "1.00"},
      {2048.5, "2050"},  {123456, "123000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDriveSize(c.value), c.text) << c.value;
}

// A rounding carry into a fourth digit keeps the decimal point where the unrounded value had
// it; names stored in entries files depend on this form.
TEST(FormatDriveSize, KeepsThePointOnARoundingCarry) {
  EXPECT_EQ(FormatDriveSize(9.996), "1.000");
  EXPECT_EQ(FormatDriveSize(99.96), "10.00");
  EXPECT_EQ(FormatDriveSize(0.9996), "0.1000");
}

TEST(FormatDriveSize, RoundsTiesToEven) {
  EXPECT_EQ(FormatDriveSize(124.5), "124");
  EXPECT_EQ(FormatDriveSize(125.5), "126");
  EXPECT_EQ(FormatDriveSize(1.125), "1.12");  // 1125 / 10 = 112.5 exactly
}

TEST(FormatDriveSize, RefusesValuesThatAreNotPositiveAndFinite) {
  EXPECT_EQ(FormatDriveSize(0), "");
  EXPECT_EQ(FormatDriveSize(-1), "");
  EXPECT_EQ(FormatDriveSize(std::numeric_limits<double>::infinity()), "");
}

TEST(DriveSizeText, SwitchesUnitsAtOneGibAndAboveAThousandGib) {
  constexpr std::int64_t kGiB = 1'073'741'824;
  struct Case { std::int64_t length; const char* text; };
  const Case cases[] = {
      {16'008'609'792, "14.9 GB"},
      {1'000'000'000'000, "931 GB"},     // 931.3 is not above 1000
      {2'000'398'934'016, "1.82 TB"},
      {kGiB / 2, "512 MB"},
      {kGiB - 1, "1020 MB"},             // 1023.99... MB
      {kGiB, "1.00 GB"},
      {1000 * kGiB, "1000 GB"},          // the switch is above 1000, not above 1024
      {1000 * kGiB + kGiB / 2, "0.977 TB"},
      {1, "0.000000954 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveSizeText(c.length), c.text) << c.length;
  EXPECT_EQ(DriveSizeText(0), std::nullopt);
  EXPECT_EQ(DriveSizeText(-1), std::nullopt);  // a failed length query
}

TEST(DriveDisplayName, JoinsModelAndSize) {
  EXPECT_EQ(DriveDisplayName("Acme Flash", 16'008'609'792), "Acme Flash, 14.9 GB");
  EXPECT_EQ(DriveDisplayName(" Flash", 16'008'609'792), "Flash, 14.9 GB");  // no vendor: no blank in front
  EXPECT_EQ(DriveDisplayName("Acme Flash", 0), std::nullopt);
}

}  // namespace
}  // namespace kelvane
