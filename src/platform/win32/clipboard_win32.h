#pragma once
#include "platform/clipboard.h"

namespace kelvane::win32 {

// The clipboard through OpenClipboard, EmptyClipboard and SetClipboardData.
class Win32Clipboard : public Clipboard {
 public:
  bool SetText(const std::string& ansi, const std::wstring& unicode) override;
};

}  // namespace kelvane::win32
