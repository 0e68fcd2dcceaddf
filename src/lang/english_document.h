#pragma once
// The built-in English document compiled into the program, for hosts without a resource section
// (the kelvane command on Linux). The Windows program carries it as resource Languages/ENGLISH.
#include <cstdint>
#include <span>

namespace kelvane {

// The bytes of src/lang/English.xml.
std::span<const std::uint8_t> EmbeddedEnglishDocument();

}  // namespace kelvane
