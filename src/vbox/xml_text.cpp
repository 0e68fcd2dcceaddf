/*
 * Converts attribute values between a settings file's raw UTF-8 text and wide strings. Decoding
 * replaces the five named entities and numeric references, and encoding turns what would end or
 * break the attribute into references.
 */
#include "vbox/xml_text.h"

#include <cstdint>
#include <optional>

#include "text/utf.h"

namespace kelvane {
namespace {

// "&#123;" or "&#x7B;" (without "&" and ";"): the character, when valid.
std::optional<std::uint32_t> CharacterReference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  // Only a lowercase x marks hex, so "#X41" fails because X is no decimal digit.
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  // Eight digits at most keep the value within 32 bits: 99,999,999 in decimal, 0xFFFFFFFF in hex.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char d : digits) {
    int v = -1;
    if (d >= '0' && d <= '9') v = d - '0';
    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
    if (v < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
  }
  // Zero, values beyond Unicode and surrogate halves are refused: "#x41" gives 65, but "#xD800"
  // gives nothing.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return value;
}

}  // namespace

std::wstring DecodeRawAttribute(std::string_view raw) {
  std::string utf8;
  utf8.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      utf8 += ' ';
      // A CR LF pair becomes one space, as does a lone CR.
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '\n' || c == '\t') {
      utf8 += ' ';
      continue;
    }
    if (c != '&') {
      utf8 += c;
      continue;
    }
    // With no ';', or an unknown or invalid reference, the '&' stays literal and scanning resumes
    // right after it.
    const std::size_t end = raw.find(';', i + 1);
    if (end == std::string_view::npos) {
      utf8 += c;
      continue;
    }
    const std::string_view body = raw.substr(i + 1, end - i - 1);
    std::optional<std::uint32_t> value;
    if (body == "lt") value = '<';
    else if (body == "gt") value = '>';
    else if (body == "amp") value = '&';
    else if (body == "quot") value = '"';
    else if (body == "apos") value = '\'';
    else value = CharacterReference(body);
    if (!value) {
      utf8 += c;
      continue;
    }
    AppendUtf8(utf8, *value);
    // Jumping to the ';' lets the loop's increment resume after the reference.
    i = end;
  }
  return FromUtf8(utf8);
}

std::string EncodeRawAttribute(std::wstring_view value, char quote) {
  std::string out;
  for (const char c : ToUtf8(value)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (c == quote) {
          out += c == '"' ? "&quot;" : "&apos;";
        } else if (static_cast<unsigned char>(c) < 0x20) {
          out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace kelvane
