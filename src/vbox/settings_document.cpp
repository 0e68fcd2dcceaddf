/*
 * Loads a VirtualBox settings file into a pugixml tree that keeps its bytes as they stand, lets it
 * be edited, and writes it back in its own encoding. Load parses without decoding references or
 * line ends, checks what stands outside the root element, and records the encoding and byte order
 * mark. It then uses the MarkupLayout read from the raw bytes to store each attribute's quotation
 * marks inside its value and to keep <X></X> forms. The free helpers read and change elements and
 * attributes, copying the surrounding indentation and line ends so that edits keep the file's
 * layout. Save writes the tree back as raw text.
 */
#include "vbox/settings_document.h"

#include <algorithm>
#include <string>

#include "lang/lang_text.h"
#include "text/utf.h"
#include "vbox/settings_markup.h"
#include "vbox/xml_text.h"

namespace kelvane {
namespace {

// Everything is kept as it stands in the file: references, line ends and attribute white
// space are not replaced, white space between elements is kept as text, and nodes before and
// after the top-level element (declaration, comments, line breaks) stay in the document.
constexpr unsigned kParseFaithfully =
    (pugi::parse_full | pugi::parse_ws_pcdata | pugi::parse_fragment) &
    ~(pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute | pugi::parse_wnorm_attribute);
// The carrier's text is already finished markup, so it must be written verbatim, without escaping
// or an added declaration.
constexpr unsigned kWriteText = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;
constexpr std::string_view kDefaultIndentStep = "  ";

// Collects pugixml's save output into a byte vector, appending each chunk in order.
class ByteWriter : public pugi::xml_writer {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Recognises the UTF-8, UTF-16 little- and big-endian, and UTF-32 big-endian marks, so that Save
// can write one back.
bool HasByteOrderMark(std::span<const std::uint8_t> b) {
  return (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ||
         (b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) ||
         (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF);
}

bool IsWhiteSpaceText(pugi::xml_node node) {
  if (node.type() != pugi::node_pcdata) return false;
  const std::string_view text = node.value();
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// What may stand beside the top-level element: a declaration first, comments, processing
// instructions, a document type and white space. Empty when the document is well formed.
std::wstring CheckTopLevel(const pugi::xml_document& document) {
  // parse_fragment accepts several elements and loose text at the top level, so these limits are
  // checked here instead.
  int elements = 0;
  bool first = true;
  for (const pugi::xml_node node : document.children()) {
    switch (node.type()) {
      case pugi::node_element: ++elements; break;
      case pugi::node_declaration:
        // Only a declaration that is the very first node passes; even white space before it fails.
        if (!first) return L"XML declaration not at the start of the document";
        break;
      case pugi::node_pcdata:
        if (!IsWhiteSpaceText(node)) return L"Text outside the document element";
        break;
      case pugi::node_comment:
      case pugi::node_pi:
      case pugi::node_doctype:
        break;
      default:
        return L"Unexpected content outside the document element";
    }
    first = false;
  }
  if (elements == 0) return L"No document element";
  if (elements > 1) return L"More than one document element";
  return {};
}

// A raw value between quotation marks, as the tree holds it: the file's own marks when they
// can enclose it (they can unless the layout was not read), otherwise marks that can.
std::string Enclosed(std::string_view raw, char quote) {
  // With quote '"', raw a"b has no apostrophe, so it is enclosed as 'a"b'. Raw text holding both
  // marks falls back to double quotes, and each '"' becomes &quot;.
  if (raw.find(quote) != std::string_view::npos) {
    const char other = quote == '"' ? '\'' : '"';
    quote = raw.find(other) == std::string_view::npos ? other : '"';
  }
  std::string enclosed(1, quote);
  for (const char c : raw) enclosed += c == quote ? std::string("&quot;") : std::string(1, c);
  enclosed += quote;
  return enclosed;
}

// What the tree does not keep by itself: each attribute value's quotation marks go into the
// value, and an element written as <X></X> gets an empty text so that it is written so again.
class KeepLayout : public pugi::xml_tree_walker {
 public:
  // Collects the attributes of elements and declarations, and the elements, in document order. The
  // layout lists quotes and tag forms in that same order, and Apply pairs them by index.
  bool for_each(pugi::xml_node& node) override {
    if (node.type() == pugi::node_element || node.type() == pugi::node_declaration) {
      for (const pugi::xml_attribute a : node.attributes()) attributes_.push_back(a);
    }
    if (node.type() == pugi::node_element) elements_.push_back(node);
    return true;
  }

  // A layout that does not fit the tree (markup read otherwise than the parser did) is not
  // used: values then get double quotes and empty elements "/>".
  void Apply(const MarkupLayout& layout) {
    const bool fits = layout.quotes.size() == attributes_.size() &&
                      layout.start_and_end_tag.size() == elements_.size();
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
      // Every value gets marks even when the layout does not fit, because RawValue and QuoteOf
      // expect them.
      attributes_[i].set_value(Enclosed(attributes_[i].value(), fits ? layout.quotes[i] : '"').c_str());
    }
    if (!fits) return;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (layout.start_and_end_tag[i] && !elements_[i].first_child()) {
        elements_[i].append_child(pugi::node_pcdata);
      }
    }
  }

 private:
  std::vector<pugi::xml_attribute> attributes_;
  std::vector<pugi::xml_node> elements_;
};

// The raw value inside the marks, and the marks.
std::string_view RawValue(pugi::xml_attribute a) {
  const std::string_view value = a.value();
  // A value shorter than two characters has no marks and gives empty text.
  return value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string_view();
}

// Anything but an apostrophe, an empty value included, is read as a double quote.
char QuoteOf(pugi::xml_attribute a) { return a.value()[0] == '\'' ? '\'' : '"'; }

std::string_view PrefixOf(pugi::xml_node element) {
  const std::string_view name = element.name();
  const std::size_t colon = name.find(':');
  // vbox:Machine gives vbox: with the colon; an unprefixed name gives empty text.
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1);
}

// New and looked-up children take the parent's prefix, so callers give names without one.
std::string QualifiedName(pugi::xml_node parent, std::string_view name) {
  std::string full(PrefixOf(parent));
  full += name;
  return full;
}

// The white space that starts an element's line (the text node before it), or null.
pugi::xml_node LeadingSpace(pugi::xml_node element) {
  const pugi::xml_node before = element.previous_sibling();
  return IsWhiteSpaceText(before) ? before : pugi::xml_node();
}

std::string_view IndentOf(std::string_view space) {
  const std::size_t newline = space.rfind('\n');
  // Only text after the last line break counts: a line break followed by four spaces gives four
  // spaces, and text with no break gives none.
  return newline == std::string_view::npos ? std::string_view() : space.substr(newline + 1);
}

std::string_view LineEndOf(std::string_view space) {
  return space.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

// One level of indentation, from the element's and its parent's lines (the top-level element
// stands at the line's start).
std::string IndentStep(pugi::xml_node element) {
  const pugi::xml_node own = LeadingSpace(element);
  const pugi::xml_node parent = element.parent();
  const pugi::xml_node outer = LeadingSpace(parent);
  const bool parent_at_top = parent.type() == pugi::node_element &&
                             parent.parent().type() == pugi::node_document;
  // Example: own leading space of a break plus six spaces, parent's of a break plus four, gives a
  // step of two spaces. If the own indent does not extend the parent's, the default two spaces are
  // used.
  if (own && (outer || parent_at_top)) {
    const std::string_view inner = IndentOf(own.value());
    const std::string_view above = outer ? IndentOf(outer.value()) : std::string_view();
    if (inner.size() > above.size() && inner.substr(0, above.size()) == above) {
      return std::string(inner.substr(above.size()));
    }
  }
  return std::string(kDefaultIndentStep);
}

pugi::xml_node NewElement(pugi::xml_node parent, std::string_view name, pugi::xml_node before) {
  pugi::xml_node node = before ? parent.insert_child_before(pugi::node_element, before)
                               : parent.append_child(pugi::node_element);
  node.set_name(QualifiedName(parent, name).c_str());
  return node;
}

void RemoveAllChildren(pugi::xml_node parent) {
  while (pugi::xml_node child = parent.first_child()) parent.remove_child(child);
}

}  // namespace

// The steps run in order: parse, reject misplaced top-level content, record encoding and mark,
// read the layout from the same bytes, then store the marks in the tree. Any failure returns only
// an error text.
SettingsDocument::LoadResult SettingsDocument::Load(std::span<const std::uint8_t> bytes) {
  LoadResult result;
  std::unique_ptr<SettingsDocument> doc(new SettingsDocument);
  const pugi::xml_parse_result parsed =
      doc->document_.load_buffer(bytes.data(), bytes.size(), kParseFaithfully, pugi::encoding_auto);
  if (!parsed) {
    result.error = FromUtf8(parsed.description()) + L" at offset " +
                   std::to_wstring(static_cast<long long>(parsed.offset));
    return result;
  }
  if (std::wstring problem = CheckTopLevel(doc->document_); !problem.empty()) {
    result.error = std::move(problem);
    return result;
  }
  doc->encoding_ = parsed.encoding;
  doc->byte_order_mark_ = HasByteOrderMark(bytes);
  // The layout is read from the raw bytes because the tree keeps neither quotation marks nor how
  // empty elements were written.
  const std::optional<MarkupLayout> layout = ReadMarkupLayout(bytes, parsed.encoding);
  if (!layout) {
    result.error = L"Markup cut short, or text after a NUL character";
    return result;
  }
  KeepLayout keep;
  doc->document_.traverse(keep);
  keep.Apply(*layout);
  result.document = std::move(doc);
  return result;
}

std::vector<std::uint8_t> SettingsDocument::Save() const {
  // The text goes back into the file's encoding through the library's own conversion.
  pugi::xml_document carrier;
  // Holding the whole markup in one text node lets pugixml's save convert it to encoding_ and
  // otherwise leave it unchanged.
  carrier.append_child(pugi::node_pcdata).set_value(WriteMarkup(document_).c_str());
  std::vector<std::uint8_t> bytes;
  ByteWriter writer(bytes);
  // A byte order mark is written only if the loaded file had one.
  const unsigned flags = kWriteText | (byte_order_mark_ ? pugi::format_write_bom : 0u);
  carrier.save(writer, "", flags, encoding_);
  return bytes;
}

std::unique_ptr<SettingsDocument> SettingsDocument::Clone() const {
  std::unique_ptr<SettingsDocument> copy(new SettingsDocument);
  // Resetting from another document copies the whole tree, so edits to the clone leave this
  // document alone.
  copy->document_.reset(document_);
  copy->encoding_ = encoding_;
  copy->byte_order_mark_ = byte_order_mark_;
  return copy;
}

// Unlike Root, which is simply the first element, this searches the top-level elements by full
// name.
pugi::xml_node SettingsDocument::TopLevel(std::string_view name) const {
  for (const pugi::xml_node node : document_.children()) {
    if (node.type() == pugi::node_element && name == node.name()) return node;
  }
  return {};
}

pugi::xml_node SettingsDocument::Root() const { return document_.document_element(); }

pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view name) {
  const std::string full = QualifiedName(parent, name);
  for (const pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && full == child.name()) return child;
  }
  return {};
}

std::vector<pugi::xml_node> ChildElements(pugi::xml_node parent) {
  std::vector<pugi::xml_node> elements;
  for (const pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) elements.push_back(child);
  }
  return elements;
}

bool HasChildElements(pugi::xml_node parent) {
  for (const pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

std::string_view LocalName(pugi::xml_node element) {
  const std::string_view name = element.name();
  return name.substr(PrefixOf(element).size());
}

// The name is matched in full, prefix included, unlike ChildElement; the raw text between the
// marks is decoded.
std::optional<std::wstring> AttributeValue(pugi::xml_node element, std::string_view name) {
  for (const pugi::xml_attribute a : element.attributes()) {
    if (name == a.name()) return DecodeRawAttribute(RawValue(a));
  }
  return std::nullopt;
}

bool HasAttribute(pugi::xml_node element, std::string_view name) {
  return AttributeValue(element, name).has_value();
}

void SetAttributeValue(pugi::xml_node element, std::string_view name, std::wstring_view value) {
  for (pugi::xml_attribute a : element.attributes()) {
    if (name == a.name()) {
      const char quote = QuoteOf(a);
      // An existing attribute keeps its quotation mark, and the value is encoded for that mark; a
      // new attribute is appended with double quotes.
      a.set_value(Enclosed(EncodeRawAttribute(value, quote), quote).c_str());
      return;
    }
  }
  element.append_attribute(std::string(name).c_str()).set_value(Enclosed(EncodeRawAttribute(value), '"').c_str());
}

// Example: if the last child element stands after a break and four spaces, the new one goes right
// after it with a copy of that text before it, so both share one indentation.
pugi::xml_node AppendChildElement(pugi::xml_node parent, std::string_view name) {
  const std::vector<pugi::xml_node> elements = ChildElements(parent);
  if (!elements.empty()) {
    const pugi::xml_node last = elements.back();
    const pugi::xml_node space = LeadingSpace(last);
    const pugi::xml_node node = NewElement(parent, name, last.next_sibling());
    if (space) parent.insert_child_before(pugi::node_pcdata, node).set_value(space.value());
    return node;
  }
  // A parent holding only white space is emptied first, so it is treated like an element without
  // content.
  if (HoldsOnlyWhiteSpace(parent)) RemoveAllChildren(parent);
  const bool empty = !parent.first_child();
  const pugi::xml_node node = NewElement(parent, name, pugi::xml_node());
  const pugi::xml_node outer = LeadingSpace(parent);
  // Only a parent on its own line gets layout. With indent "  " and step "  ", the child goes on a
  // line indented four spaces, and the closing tag returns to two.
  if (empty && outer && std::string_view(outer.value()).find('\n') != std::string_view::npos) {
    const std::string_view line_end = LineEndOf(outer.value());
    const std::string indent(IndentOf(outer.value()));
    parent.insert_child_before(pugi::node_pcdata, node)
        .set_value((std::string(line_end) + indent + IndentStep(parent)).c_str());
    parent.append_child(pugi::node_pcdata).set_value((std::string(line_end) + indent).c_str());
  }
  return node;
}

pugi::xml_node InsertChildElement(pugi::xml_node parent, std::string_view name, pugi::xml_node before) {
  if (!before) return AppendChildElement(parent, name);
  const pugi::xml_node space = LeadingSpace(before);
  const pugi::xml_node node = NewElement(parent, name, before);
  // The new element takes over before's leading line, and a copy of it goes between them, so both
  // keep the same indentation.
  if (space) parent.insert_child_before(pugi::node_pcdata, before).set_value(space.value());
  return node;
}

void RemoveElement(pugi::xml_node element) {
  pugi::xml_node parent = element.parent();
  // Dropping the leading space leaves no blank line behind. A parent left holding only white space
  // loses it, like an element that never had children.
  if (const pugi::xml_node space = LeadingSpace(element)) parent.remove_child(space);
  parent.remove_child(element);
  if (HoldsOnlyWhiteSpace(parent)) RemoveAllChildren(parent);
}

// An element with no children counts as holding only white space.
bool HoldsOnlyWhiteSpace(pugi::xml_node element) {
  for (const pugi::xml_node child : element.children()) {
    if (!IsWhiteSpaceText(child)) return false;
  }
  return true;
}

std::optional<std::string> WhiteSpaceContent(pugi::xml_node element) {
  // Nullopt for no children and empty text for empty text nodes stay distinct, so
  // SetWhiteSpaceContent can restore either.
  if (!element.first_child()) return std::nullopt;
  std::string text;
  for (const pugi::xml_node child : element.children()) text += child.value();
  return text;
}

void SetWhiteSpaceContent(pugi::xml_node element, const std::optional<std::string>& text) {
  // Content holding any element or non-blank text is left untouched.
  if (!HoldsOnlyWhiteSpace(element)) return;
  RemoveAllChildren(element);
  if (text) element.append_child(pugi::node_pcdata).set_value(text->c_str());
}

bool DocumentsDiffer(pugi::xml_node a, pugi::xml_node b) {
  // An explicit stack replaces recursion, so deep trees need no call depth.
  std::vector<std::pair<pugi::xml_node, pugi::xml_node>> pending{{a, b}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    auto attribute_x = x.first_attribute();
    auto attribute_y = y.first_attribute();
    for (; attribute_x && attribute_y;
         attribute_x = attribute_x.next_attribute(), attribute_y = attribute_y.next_attribute()) {
      // Attributes are compared by value in order. In documents from Load those values hold their
      // marks, so a change of mark counts as a difference.
      if (std::string_view(attribute_x.value()) != attribute_y.value()) return true;
    }
    if (attribute_x || attribute_y) return true;
    auto child_x = x.first_child();
    auto child_y = y.first_child();
    for (; child_x && child_y; child_x = child_x.next_sibling(), child_y = child_y.next_sibling()) {
      pending.emplace_back(child_x, child_y);
    }
    // A different number of attributes or children reports a difference at once.
    if (child_x || child_y) return true;
  }
  return false;
}

}  // namespace kelvane
