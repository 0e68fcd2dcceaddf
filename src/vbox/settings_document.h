#pragma once
// A VM settings file (.vbox) as an editable XML document that is written back faithfully: every
// byte the program does not change stays as it was (declaration, comments, attribute order and
// quoting of values, references, indentation, line ends, byte-order mark and encoding). Added
// elements take their parent's namespace prefix and the indentation of their siblings;
// removed elements take their indentation with them.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kelvane {

class SettingsDocument {
 public:
  struct LoadResult;

  // Parses a whole file; nullptr and the parser's message when it is not one XML document.
  static LoadResult Load(std::span<const std::uint8_t> bytes);

  SettingsDocument(const SettingsDocument&) = delete;
  SettingsDocument& operator=(const SettingsDocument&) = delete;

  // The document's bytes, in the encoding (and with the byte-order mark) it was read in.
  std::vector<std::uint8_t> Save() const;
  // An independent copy (the comparison copy).
  std::unique_ptr<SettingsDocument> Clone() const;

  // The first top-level element of that name.
  pugi::xml_node TopLevel(std::string_view name) const;
  // The top-level element.
  pugi::xml_node Root() const;

 private:
  SettingsDocument() = default;

  pugi::xml_document document_;
  pugi::xml_encoding encoding_ = pugi::encoding_utf8;
  bool byte_order_mark_ = false;
};

struct SettingsDocument::LoadResult {
  std::unique_ptr<SettingsDocument> document;
  std::wstring error;  // why it did not load
};

// --- Elements and attributes, as the settings-file editing reads and changes them. ---

// The first child element named `name` in the parent's namespace prefix; null when none.
pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view name);
// The child elements in order (text, comments and the like are not counted).
std::vector<pugi::xml_node> ChildElements(pugi::xml_node parent);
bool HasChildElements(pugi::xml_node parent);
// The element's name without its namespace prefix.
std::string_view LocalName(pugi::xml_node element);

// An attribute's value as an XML reader gives it; nullopt when absent.
std::optional<std::wstring> AttributeValue(pugi::xml_node element, std::string_view name);
bool HasAttribute(pugi::xml_node element, std::string_view name);
// Sets the value of an existing attribute in place, or adds the attribute at the end.
void SetAttributeValue(pugi::xml_node element, std::string_view name, std::wstring_view value);

// A new child element after the last child element, in the parent's prefix and indentation.
pugi::xml_node AppendChildElement(pugi::xml_node parent, std::string_view name);
// A new child element before `before` (a child element of `parent`), or at the end when null.
pugi::xml_node InsertChildElement(pugi::xml_node parent, std::string_view name, pugi::xml_node before);
// Removes an element with the line it stood on; a parent left without child elements loses
// its remaining white space, so that it is written as an empty element again.
void RemoveElement(pugi::xml_node element);

// Whether the element holds nothing but white-space text (or nothing at all).
bool HoldsOnlyWhiteSpace(pugi::xml_node element);
// For an element that holds only white space: that text (perhaps none, written <X></X>), or
// nullopt when it holds no node at all (written <X/>).
std::optional<std::string> WhiteSpaceContent(pugi::xml_node element);
// Gives an element that holds only white space this content (nullopt: none, written <X/>).
void SetWhiteSpaceContent(pugi::xml_node element, const std::optional<std::string>& text);

// Position-by-position comparison: the elements differ in their number of attributes, an
// attribute value at the same position, their number of child nodes, or a pair of children at
// the same position by the same test. Names and text are not compared.
bool DocumentsDiffer(pugi::xml_node a, pugi::xml_node b);

}  // namespace kelvane
