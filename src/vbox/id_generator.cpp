/*
 * Makes descriptor CIDs and image UUIDs from the text of a new GUID. When the GUID source gives
 * nothing, they come instead from a Mersenne Twister seeded once from the clock's milliseconds.
 */
#include "vbox/id_generator.h"

#include <cstdio>

#include "platform/clock.h"

namespace kelvane {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Hex(std::uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*x", digits, static_cast<unsigned>(value));
  return buffer;
}

}  // namespace

std::wstring FormatGuidRegistryForm(const Guid& g) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.data1), static_cast<unsigned>(g.data2),
                static_cast<unsigned>(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  const std::string text = buffer;
  return std::wstring(text.begin(), text.end());
}

std::optional<std::string> IdGenerator::NewGuidText() {
  const std::optional<Guid> guid = guids_.NewGuid();
  if (!guid) return std::nullopt;
  const std::wstring wide = FormatGuidRegistryForm(*guid);
  // Only the 38-character braced form is used, since fixed positions are cut from it.
  if (wide.size() != 38) return std::nullopt;
  return std::string(wide.begin(), wide.end());  // ASCII only
}

std::string IdGenerator::RandomHex(std::uint32_t limit, int digits) {
  if (!random_) {
    const auto now = clock_.Now().time_since_epoch();
    random_.emplace(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
  }
  // The modulo keeps the value below the limit: 2^24 fits 6 digits, 256 fits 2, and 65536 fits 4.
  return Hex(static_cast<std::uint32_t>((*random_)() % limit), digits);
}

std::string IdGenerator::NewDescriptorCid() {
  if (const auto text = NewGuidText()) {
    // 1-based positions 2, 6, 11, 14, 18, 22, 28 and 34 of the registry form.
    std::string cid;
    // All eight positions fall on hexadecimal digits, never on braces or hyphens, so the CID has 8
    // digits.
    for (const int position : {2, 6, 11, 14, 18, 22, 28, 34}) cid += (*text)[position - 1];
    return Lower(cid);
  }
  return RandomHex(16'777'216, 6) + RandomHex(256, 2);
}

std::string IdGenerator::NewImageUuid() {
  // Dropping the braces leaves the 36-character 8-4-4-4-12 form.
  if (const auto text = NewGuidText()) return Lower(text->substr(1, 36));
  // Groups of 6+2, 4, 4, 4 and 6+6 digits rebuild the 8-4-4-4-12 layout.
  return RandomHex(16'777'216, 6) + RandomHex(256, 2) + "-" + RandomHex(65'536, 4) + "-" +
         RandomHex(65'536, 4) + "-" + RandomHex(65'536, 4) + "-" + RandomHex(16'777'216, 6) +
         RandomHex(16'777'216, 6);
}

}  // namespace kelvane
