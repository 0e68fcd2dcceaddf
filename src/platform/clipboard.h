#pragma once
#include <string>

namespace kelvane {

// The system clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empties the clipboard and puts one text on it in two formats: `ansi` (system code page) as
  // CF_TEXT and `unicode` as CF_UNICODETEXT. False when the clipboard could not be opened or a
  // format could not be placed.
  virtual bool SetText(const std::string& ansi, const std::wstring& unicode) = 0;
};

}  // namespace kelvane
