/*
 * Recovers from a settings file's bytes what the parsed tree does not hold, the quotation mark of
 * each attribute and whether an element without content was written <X></X>, and writes a tree
 * back as UTF-8 text. ReadMarkupLayout turns the bytes into code units and hands them to
 * MarkupScanner, which jumps from one '<' to the next, passes over comments, CDATA, document
 * types, other processing instructions and end tags, and records quotes and tag forms in document
 * order. WriteMarkup walks the tree depth first, writing attribute values and text exactly as the
 * tree holds them.
 */
#include "vbox/settings_markup.h"

#include <string_view>

namespace kelvane {
namespace {

// The text as code units: every markup character is one unit in each encoding the parser reads.
std::optional<std::u32string> CodeUnits(std::span<const std::uint8_t> bytes, pugi::xml_encoding encoding) {
  // Bytes per code unit. UTF-8 and Latin-1 are read byte by byte, so a multi-byte UTF-8 character
  // becomes several units, none of which is an ASCII markup character.
  std::size_t size = 1;
  bool big_endian = false;
  switch (encoding) {
    case pugi::encoding_utf8:
    case pugi::encoding_latin1: break;
    case pugi::encoding_utf16_le: size = 2; break;
    case pugi::encoding_utf16_be: size = 2; big_endian = true; break;
    case pugi::encoding_utf32_le: size = 4; break;
    case pugi::encoding_utf32_be: size = 4; big_endian = true; break;
    // Any other encoding gives no layout.
    default: return std::nullopt;
  }
  std::u32string units;
  units.reserve(bytes.size() / size);
  // Trailing bytes too few for a whole unit are dropped. Example in UTF-16 LE: bytes 3C 00 give
  // k=0 reading byte 1 (00), then k=1 reading byte 0 (3C), so the unit is 0x3C, '<'.
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    char32_t unit = 0;
    for (std::size_t k = 0; k < size; ++k) {
      const std::size_t byte = big_endian ? at + k : at + size - 1 - k;
      unit = (unit << 8) | bytes[byte];
    }
    units.push_back(unit);
  }
  return units;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

class MarkupScanner {
 public:
  explicit MarkupScanner(std::u32string_view text) : t_(text) {}

  std::optional<MarkupLayout> Scan() {
    std::size_t i = 0;
    while ((i = t_.find(U'<', i)) != std::u32string_view::npos) {
      std::optional<std::size_t> next;
      // Longer prefixes are tested first: "<!--" and "<![CDATA[" also start with "<!", which would
      // otherwise be read as a document type.
      if (At(i, "<!--")) {
        next = After(i + 4, "-->");
      } else if (At(i, "<![CDATA[")) {
        next = After(i + 9, "]]>");
      } else if (At(i, "<!")) {
        next = AfterDocumentType(i + 2);
      } else if (At(i, "<?")) {
        next = AfterProcessingInstruction(i + 2);
      } else if (At(i, "</")) {
        next = After(i + 2, ">");
      } else {
        next = AfterStartTag(i + 1);
      }
      // A construct without its end means the bytes cannot be followed to the end, so there is no
      // layout at all.
      if (!next) return std::nullopt;
      i = *next;
    }
    return std::move(layout_);
  }

 private:
  bool At(std::size_t i, std::string_view literal) const {
    if (i + literal.size() > t_.size()) return false;
    for (std::size_t k = 0; k < literal.size(); ++k) {
      if (t_[i + k] != static_cast<char32_t>(literal[k])) return false;
    }
    return true;
  }

  // The position after the first `literal` from `i`.
  std::optional<std::size_t> After(std::size_t i, std::string_view literal) const {
    for (; i + literal.size() <= t_.size(); ++i) {
      if (At(i, literal)) return i + literal.size();
    }
    return std::nullopt;
  }

  std::size_t SkipSpace(std::size_t i) const {
    while (i < t_.size() && IsSpace(t_[i])) ++i;
    return i;
  }

  // From after a tag's name to after its end, noting each attribute's quotation mark.
  // `ended_at_once`: the tag was "/>" (or the declaration's "?>").
  std::optional<std::size_t> AfterAttributes(std::size_t i, bool declaration, bool& ended_at_once) {
    for (;;) {
      i = SkipSpace(i);
      if (i >= t_.size()) return std::nullopt;
      if (At(i, "/>") || (declaration && At(i, "?>"))) {
        ended_at_once = true;
        return i + 2;
      }
      if (t_[i] == U'>') {
        ended_at_once = false;
        return i + 1;
      }
      while (i < t_.size() && !IsSpace(t_[i]) && t_[i] != U'=' && t_[i] != U'>' && t_[i] != U'/') ++i;
      i = SkipSpace(i);
      if (i >= t_.size() || t_[i] != U'=') return std::nullopt;
      i = SkipSpace(i + 1);
      if (i >= t_.size() || (t_[i] != U'"' && t_[i] != U'\'')) return std::nullopt;
      const char32_t quote = t_[i];
      // The value ends at the next quotation mark of the same kind, so a '>' or the other mark
      // inside it is passed over.
      const std::size_t end = t_.find(quote, i + 1);
      if (end == std::u32string_view::npos) return std::nullopt;
      layout_.quotes.push_back(static_cast<char>(quote));
      i = end + 1;
    }
  }

  std::optional<std::size_t> AfterStartTag(std::size_t i) {
    while (i < t_.size() && !IsSpace(t_[i]) && t_[i] != U'/' && t_[i] != U'>') ++i;
    // The flag's index is the element's place among start tags in document order.
    const std::size_t element = layout_.start_and_end_tag.size();
    layout_.start_and_end_tag.push_back(false);
    bool ended_at_once = false;
    const std::optional<std::size_t> end = AfterAttributes(i, false, ended_at_once);
    // True only when "</" follows the '>' at once: "<A></A>" gives true, "<A> </A>" false
    // (white-space text between), "<A/>" false.
    if (end && !ended_at_once && At(*end, "</")) layout_.start_and_end_tag[element] = true;
    return end;
  }

  // The target "xml" in any letter case makes the declaration, whose attributes count.
  std::optional<std::size_t> AfterProcessingInstruction(std::size_t i) {
    std::size_t end = i;
    while (end < t_.size() && !IsSpace(t_[end]) && t_[end] != U'?') ++end;
    // Or-ing 0x20 lowers an ASCII capital, so "XML" and "xMl" match; a longer target such as
    // "xml-stylesheet" fails the length test.
    const bool declaration = end - i == 3 && (t_[i] | 0x20) == U'x' && (t_[i + 1] | 0x20) == U'm' &&
                             (t_[i + 2] | 0x20) == U'l';
    // Other processing instructions are skipped whole; their pseudo-attributes add no quotes.
    if (!declaration) return After(end, "?>");
    bool ended_at_once = false;
    return AfterAttributes(end, true, ended_at_once);
  }

  // A document type declaration, over its internal subset, quoted literals and comments.
  std::optional<std::size_t> AfterDocumentType(std::size_t i) const {
    int depth = 0;
    while (i < t_.size()) {
      const char32_t c = t_[i];
      if (At(i, "<!--")) {
        const std::optional<std::size_t> end = After(i + 4, "-->");
        if (!end) return std::nullopt;
        i = *end;
        continue;
      }
      if (c == U'"' || c == U'\'') {
        const std::size_t end = t_.find(c, i + 1);
        if (end == std::u32string_view::npos) return std::nullopt;
        i = end + 1;
        continue;
      }
      // Brackets of the internal subset are counted so a '>' inside it does not end the
      // declaration; comments and quoted literals were jumped over first, so their brackets do not
      // count.
      if (c == U'[') ++depth;
      if (c == U']') --depth;
      if (c == U'>' && depth <= 0) return i + 1;
      ++i;
    }
    return std::nullopt;
  }

  std::u32string_view t_;
  MarkupLayout layout_;
};

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

// No quotation marks are added: each value in the tree already carries its own.
void WriteAttributes(pugi::xml_node node, std::string& out) {
  for (const pugi::xml_attribute a : node.attributes()) {
    out += ' ';
    out += a.name();
    out += '=';
    out += a.value();
  }
}

}  // namespace

std::optional<MarkupLayout> ReadMarkupLayout(std::span<const std::uint8_t> bytes,
                                             pugi::xml_encoding encoding) {
  const std::optional<std::u32string> units = CodeUnits(bytes, encoding);
  // The parser ends the document at a NUL: what follows could not be written back.
  if (!units || units->find(U'\0') != std::u32string::npos) return std::nullopt;
  return MarkupScanner(*units).Scan();
}

std::string WriteMarkup(const pugi::xml_document& document) {
  std::string out;
  StringWriter writer(out);
  // Iterative: a document may nest deeper than the stack allows.
  pugi::xml_node node = document.first_child();
  while (node) {
    switch (node.type()) {
      case pugi::node_element:
        out += '<';
        out += node.name();
        WriteAttributes(node, out);
        // Any child, an empty text node included, gives a start and an end tag; an element with
        // none is closed at once as "<X/>".
        if (node.first_child()) {
          out += '>';
          node = node.first_child();
          continue;
        }
        out += "/>";
        break;
      case pugi::node_declaration:
        out += "<?";
        out += node.name();
        WriteAttributes(node, out);
        out += "?>";
        break;
      case pugi::node_pcdata:
        out += node.value();
        break;
      default:
        // Comments, CDATA and other kinds are printed by the library unformatted and unescaped, so
        // their text goes out as held.
        node.print(writer, "", pugi::format_raw | pugi::format_no_escapes, pugi::encoding_utf8);
    }
    // Climbs while a node is the last of its siblings, closing each element it leaves; reaching
    // the document node, which is not an element, ends the text.
    while (!node.next_sibling()) {
      node = node.parent();
      if (node.type() != pugi::node_element) return out;
      out += "</";
      out += node.name();
      out += '>';
    }
    node = node.next_sibling();
  }
  return out;
}

}  // namespace kelvane
