#pragma once
// Linux speaks UTF-8 (paths, sysfs, the terminal); the core keeps UTF-16 code units.
#include <string>
#include <string_view>

#include "lang/lang_text.h"
#include "vbox/xml_text.h"

namespace kelvane::linux_host {

inline std::string ToUtf8(std::wstring_view text) { return Utf16ToUtf8(text); }
inline std::wstring FromUtf8(std::string_view text) { return Utf8ToUtf16(text); }

}  // namespace kelvane::linux_host
