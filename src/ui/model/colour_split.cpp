/*
 * Works on colours in integer HSV for the list's custom drawing. SplitColour converts a colour to
 * HSV, moves its value up and down by the same amount within 0–255, and converts both results back
 * with hue and saturation unchanged. ResolveColour decodes a stored setting into RGB, and
 * InFirstHalf picks which of the two shades a column gets.
 */
#include "ui/model/colour_split.h"

#include <algorithm>
#include <cstdlib>

namespace kelvane {
namespace {

// h runs 0–359 degrees; s and v run 0–255.
struct Hsv {
  int h = 0;
  int s = 0;
  int v = 0;
};

Hsv ToHsv(Rgb c) {
  Hsv out;
  out.v = std::max({c.r, c.g, c.b});
  const int m = std::min({c.r, c.g, c.b});
  const int delta = out.v - m;
  // For example, (200, 100, 50) gives v = 200, delta = 150, s = 255*150/200 = 191, and h =
  // (100-50)*60/150 = 20.
  out.s = out.v == 0 ? 0 : 255 * delta / out.v;
  if (out.s != 0) {
    if (c.r == out.v) out.h = (c.g - c.b) * 60 / delta;
    else if (c.g == out.v) out.h = (c.b - c.r) * 60 / delta + 120;
    else out.h = (c.r - c.g) * 60 / delta + 240;
    if (out.h < 0) out.h += 360;
  }
  return out;
}

Rgb FromHsv(int h, int s, int v) {
  if (s == 0) return {v, v, v};
  // 360 maps to red's sector 0 instead of an out-of-range sector 6.
  if (h == 360) h = 0;
  const int sector = h / 60;
  const int f = h % 60;
  const int p = v - s * v / 255;
  // 15300 is 255*60, scaling s by 0–255 and f by 0–59 in one integer division.
  const int q = v - s * v * f / 15300;
  const int t = v - s * v * (60 - f) / 15300;
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

}  // namespace

std::pair<Rgb, Rgb> SplitColour(Rgb colour, int amount) {
  const Hsv hsv = ToHsv(colour);
  int first = 0;
  int second = 0;
  // The split is clamped at the end it would cross. At v = 200 with amount 40, the values are 240
  // and 160. At v = 230 they are 255 and 175. At v = 20 they are 0 and 80.
  if (hsv.v > 127) {
    if (hsv.v + amount <= 255) first = hsv.v + amount, second = hsv.v - amount;
    else first = 255, second = 255 - 2 * amount;
  } else {
    if (hsv.v >= amount) first = hsv.v - amount, second = hsv.v + amount;
    else first = 0, second = 2 * amount;
  }
  // Twice the distance from the middle grey 127.5, kept in integers.
  if (std::abs(2 * second - 255) > std::abs(2 * first - 255)) std::swap(first, second);
  return {FromHsv(hsv.h, hsv.s, first), FromHsv(hsv.h, hsv.s, second)};
}

Rgb ResolveColour(std::int32_t colour, const std::function<std::uint32_t(int)>& system_colour) {
  std::uint32_t value = static_cast<std::uint32_t>(colour);
  // A negative value has its high bit set: its low byte is the index passed to system_colour.
  if (colour < 0) value = system_colour(static_cast<int>(value & 0xFF));
  // The low byte is red. For example, 0x00336699 gives r 0x99, g 0x66, b 0x33.
  return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>((value >> 16) & 0xFF)};
}

// For example, with 5 columns, sub-items 1–3 are the first half. With 4 columns, sub-items 1–2
// are.
bool InFirstHalf(int sub_item, int sub_items) { return sub_item <= (sub_items + 1) / 2; }

}  // namespace kelvane
