/*
 * Turns a drive length into the size text of display names by picking a unit and then formatting
 * three significant digits.
 */
#include "drives/drive_size.h"

#include <cmath>

namespace kelvane {
namespace {

// Bytes in one GiB; the same binary factor 1024 turns GiB into MB and TB.
constexpr double kGiB = 1073741824.0;

// Ties go to the even whole number (2.5 gives 2, 3.5 gives 4); anything above .5 rounds up.
long long RoundHalfToEven(double v) {
  const double floor = std::floor(v);
  const double fraction = v - floor;
  auto whole = static_cast<long long>(floor);
  if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
  return whole;
}

}  // namespace

// 16,000,000,000 bytes is about 14.90 GiB, so GB. 500 MiB is 0.488 GiB, so g * 1024 gives 500 MB.
std::optional<DriveSizeUnit> SizeUnitForLength(std::int64_t length) {
  const double g = static_cast<double>(length) / kGiB;
  if (g <= 0) return std::nullopt;
  if (g < 1) return DriveSizeUnit{g * 1024, " MB"};
  if (g <= 1000) return DriveSizeUnit{g, " GB"};
  return DriveSizeUnit{g / 1024, " TB"};
}

std::string FormatDriveSize(double v) {
  if (!std::isfinite(v) || v <= 0) return {};
  // Scales v to 1000 or more while counting the steps n, then rounds v / 10 to three digits. For
  // 14.9012: n=2, 149 and point 4-2=2 give "14.9". For 9.996: n=3, 9996/10 rounds to 1000 and
  // point 1 gives "1.000". For 0.5: n=4, 500 is padded to "0500" and gives "0.500".
  if (v < 100) {
    int n = 0;
    while (v < 1000) {
      v *= 10;
      ++n;
    }
    std::string digits = std::to_string(RoundHalfToEven(v / 10));
    std::size_t point = 1;
    if (n - 1 > 2) {  // below 1: leading zeros, point after the first
      digits = std::string(static_cast<std::size_t>(n - 3), '0') + digits;
    } else {
      point = static_cast<std::size_t>(4 - n);
    }
    return digits.substr(0, point) + "." + digits.substr(point);
  }
  // 1010 becomes 10.1 after n=2 steps, and round(101) plus one zero gives "1010".
  if (v > 1000) {
    int n = 0;
    while (v > 100) {
      v /= 10;
      ++n;
    }
    return std::to_string(RoundHalfToEven(v * 10)) +
           std::string(static_cast<std::size_t>(n - 1), '0');
  }
  // Values from 100 to 1000 round to a whole number: 465.7 gives "466".
  return std::to_string(RoundHalfToEven(v));
}

std::optional<std::string> DriveSizeText(std::int64_t length) {
  const auto size = SizeUnitForLength(length);
  if (!size) return std::nullopt;
  return FormatDriveSize(size->value) + std::string(size->unit);
}

}  // namespace kelvane
