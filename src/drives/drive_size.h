#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// A drive size in its unit: value and " MB", " GB" or " TB" (with the leading blank).
struct DriveSizeUnit {
  double value = 0;
  std::string_view unit;
};

// The unit rule for a length in bytes: below 1 GiB in MB, up to 1000 GiB in GB, above in TB.
// nullopt when the length is not positive (the drive counts as unreadable).
std::optional<DriveSizeUnit> SizeUnitForLength(std::int64_t length);

// `value` (> 0) with three significant digits, rounded half to even. A carry into a fourth digit
// keeps the decimal point where the unrounded value had it (9.996 -> "1.000"): names stored in
// entries files depend on this exact form. Empty for values that are not finite and positive.
std::string FormatDriveSize(double value);

// Size text + unit of a length in bytes, as in drive display names ("14.9 GB").
std::optional<std::string> DriveSizeText(std::int64_t length);

}  // namespace kelvane
