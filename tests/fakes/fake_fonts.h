#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace kelvane::fakes {

// A screen with the fonts the test installs (Tahoma, Arial and Courier New unless set).
class FakeFonts : public Fonts {
 public:
  void SetInstalled(std::vector<std::wstring> names) { names_ = std::move(names); }
  std::vector<std::wstring> ScreenFontNames() const override {
    ++enumerations_;
    return names_;
  }
  // How often the fonts were enumerated.
  int enumerations() const { return enumerations_; }

 private:
  std::vector<std::wstring> names_ = {L"Arial", L"Courier New", L"Tahoma"};
  mutable int enumerations_ = 0;
};

}  // namespace kelvane::fakes
