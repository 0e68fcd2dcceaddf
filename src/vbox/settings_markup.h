#pragma once
// What a settings file's markup says beyond its tree, and the tree written back with it: the
// quotation mark around each attribute value, and which elements without content were written
// as a start and an end tag (<X></X>) rather than as one empty-element tag (<X/>).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace kelvane {

struct MarkupLayout {
  // Per attribute in document order (the declaration's first): '"' or '\''.
  std::vector<char> quotes;
  // Per element in document order: written as <X></X>.
  std::vector<bool> start_and_end_tag;
};

// Reads the layout from the file's bytes in the encoding the parser found. nullopt when the
// bytes cannot be followed to their end (a NUL character, markup that ends early).
std::optional<MarkupLayout> ReadMarkupLayout(std::span<const std::uint8_t> bytes,
                                             pugi::xml_encoding encoding);

// The document as UTF-8 text. Attribute values are written as they stand in the tree, which
// holds each one raw and with its quotation marks ("a" or 'a'); every other node is written as
// the parser read it, and an element with children (an empty text counts) gets an end tag.
std::string WriteMarkup(const pugi::xml_document& document);

}  // namespace kelvane
