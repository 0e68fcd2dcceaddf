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
  std::vector<std::wstring> ScreenFontNames() const override { return names_; }

 private:
  std::vector<std::wstring> names_ = {L"Arial", L"Courier New", L"Tahoma"};
};

}  // namespace kelvane::fakes
