#pragma once
// Two shades of one colour for the list's drawing: the columns' text halves and the
// alternating rows.
#include <cstdint>
#include <functional>
#include <utility>

namespace kelvane {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The same hue and saturation at two values `amount` apart around the colour's value (integer
// HSV); the first is the one further from the middle grey.
std::pair<Rgb, Rgb> SplitColour(Rgb colour, int amount);

// A colour as the settings store it: 0x00BBGGRR, or a system colour (the high byte set, the
// low byte the system colour index) resolved by `system_colour` (GetSysColor, 0x00BBGGRR).
Rgb ResolveColour(std::int32_t colour, const std::function<std::uint32_t(int)>& system_colour);

// The system's window-text colour as the settings store it: the automatic font's colour.
inline constexpr std::int32_t kWindowTextColour = -16777208;

// Text colour amount and row shade amount.
inline constexpr int kTextSplitAmount = 40;
inline constexpr int kRowSplitAmount = 8;

// Column `sub_item` (1-based: column 1 is sub-item 1) of `sub_items`: true for the first
// half (up to the ceiling of half the count).
bool InFirstHalf(int sub_item, int sub_items);

}  // namespace kelvane
