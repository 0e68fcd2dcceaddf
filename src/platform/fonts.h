#pragma once
#include <string>
#include <vector>

namespace kelvane {

// The font families installed for the screen (EnumFontFamiliesExW on the screen's device
// context, every character set), each name once.
class Fonts {
 public:
  virtual ~Fonts() = default;
  virtual std::vector<std::wstring> ScreenFontNames() const = 0;
};

}  // namespace kelvane
