#pragma once
#include <string>

#include "platform/clipboard.h"

namespace kelvane::fakes {

// The clipboard as two texts; `fails` makes the clipboard unavailable.
class FakeClipboard : public Clipboard {
 public:
  bool SetText(const std::string& ansi, const std::wstring& unicode) override {
    ++sets;
    if (fails) return false;
    text = ansi;
    unicode_text = unicode;
    return true;
  }

  bool fails = false;
  int sets = 0;
  std::string text;           // CF_TEXT
  std::wstring unicode_text;  // CF_UNICODETEXT
};

}  // namespace kelvane::fakes
