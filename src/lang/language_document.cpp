/*
 * Holds one parsed XML language document and the rules by which texts are found in it and a
 * translation is compared with the English document. Load, CopyFrom and Clear each end in Resolve,
 * which re-reads the cached "Interface" and section nodes from the current tree, so those nodes
 * never point into a tree that was replaced. Lookups match element names exactly, while the
 * structure check compares local names, ignoring any namespace prefix.
 */
#include "lang/language_document.h"

#include <vector>

#include "lang/lang_text.h"
#include "text/utf.h"

namespace kelvane {
namespace {

// Every node kind counts as a child node (comments and processing instructions too), so the
// structure check sees all that a file holds; whitespace-only text between elements is dropped.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration |
                                 pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;

// Indexed by LangSection, so this order must follow the enum's order and the count must equal the
// size of sections_.
constexpr const char* kSectionNames[] = {"Language",     "Main",     "AddEdit",  "Options",
                                         "MessagesType", "Progress", "InfoMess", "Additions"};

std::string_view LocalName(pugi::xml_node node) {
  // Every non-element node gets the same empty name, so in SameStructure a comment and a text node
  // match each other.
  if (node.type() != pugi::node_element) return {};
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::size_t ChildCount(pugi::xml_node node) {
  std::size_t n = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) ++n;
  return n;
}

// The child nodes of an "Interface" element that the structure check compares.
std::vector<pugi::xml_node> ComparedChildren(pugi::xml_node root) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (LocalName(child) != "Additions") children.push_back(child);
  }
  return children;
}

}  // namespace

bool LanguageDocument::Load(std::span<const std::uint8_t> bytes) {
  // Cleared first so that a failed parse cannot leave the previous document or its cached nodes
  // behind.
  Clear();
  const pugi::xml_parse_result result =
      doc_.load_buffer(bytes.data(), bytes.size(), kParseFlags, pugi::encoding_auto);
  if (!result || !doc_.document_element()) {
    Clear();
    return false;
  }
  loaded_ = true;
  Resolve();
  return true;
}

void LanguageDocument::CopyFrom(const LanguageDocument& other) {
  // Copies the whole tree; the Resolve that follows points root_ and the sections into this copy
  // rather than into `other`.
  doc_.reset(other.doc_);
  loaded_ = other.loaded_;
  Resolve();
}

void LanguageDocument::Clear() {
  doc_.reset();
  loaded_ = false;
  Resolve();
}

void LanguageDocument::Resolve() {
  // Searching from the document node looks only at top-level nodes; on an empty tree every cached
  // node becomes null.
  root_ = FirstChildElement(doc_, "Interface");
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    sections_[i] = FirstChildElement(root_, kSectionNames[i]);
  }
}

std::optional<std::wstring> LanguageDocument::RawText(
    LangSection s, std::initializer_list<std::string_view> path) const {
  return TextAt(section(s), path);
}

pugi::xml_node FirstChildElement(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && name == child.name()) return child;
  }
  return {};
}

std::optional<std::string> ElementText(pugi::xml_node element) {
  if (element.type() != pugi::node_element) return std::nullopt;
  const pugi::xml_node only = element.first_child();
  if (!only) return std::string();
  // Comments count as children under kParseFlags, so a comment beside the text makes the element
  // unreadable.
  if (only.next_sibling()) return std::nullopt;
  if (only.type() != pugi::node_pcdata && only.type() != pugi::node_cdata) return std::nullopt;
  return std::string(only.value());
}

std::optional<std::wstring> TextAt(pugi::xml_node start,
                                   std::initializer_list<std::string_view> path) {
  pugi::xml_node node = start;
  for (std::string_view name : path) {
    // A missing element anywhere along the path ends the walk; an empty path reads `start` itself.
    if (!node) return std::nullopt;
    node = FirstChildElement(node, name);
  }
  const std::optional<std::string> text = ElementText(node);
  if (!text) return std::nullopt;
  return FromUtf8(*text);
}

std::optional<std::wstring> DisplayTextBelow(pugi::xml_node root) {
  const auto name = TextAt(root, {"Language", "Name"});
  const auto author = TextAt(root, {"Language", "Author"});
  if (!name || !author) return std::nullopt;
  return ExpandEscapes(*name) + L", translated by " + ExpandEscapes(*author);
}

bool SameStructure(pugi::xml_node a, pugi::xml_node b) {
  if (!a || !b) return false;
  if (LocalName(a) != LocalName(b)) return false;
  // Text nodes count too: English <Start>Start</Start> has one child, so a translated <Start/>
  // with none fails the check.
  if (ChildCount(a) != ChildCount(b)) return false;
  // The recursion is as deep as the shallower tree, and the English one is shallow.
  for (pugi::xml_node x = a.first_child(), y = b.first_child(); x && y;
       x = x.next_sibling(), y = y.next_sibling()) {
    if (!SameStructure(x, y)) return false;
  }
  return true;
}

bool SameTranslationStructure(pugi::xml_node translation, pugi::xml_node english) {
  if (!translation || !english) return false;
  if (LocalName(translation) != LocalName(english)) return false;
  // Additions is dropped wherever it stands, but only among the Interface element's own children,
  // not deeper.
  const std::vector<pugi::xml_node> a = ComparedChildren(translation);
  const std::vector<pugi::xml_node> b = ComparedChildren(english);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameStructure(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace kelvane
