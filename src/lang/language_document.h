#pragma once
// One parsed language document and the element rules that the lookups and the structure check
// share. Only src/lang uses this header.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "lang/language.h"

namespace kelvane {

// Larger files are not language documents; refusing them keeps memory bounded.
inline constexpr std::size_t kMaxLanguageDocumentBytes = 16 * 1024 * 1024;

class LanguageDocument {
 public:
  // Parses `bytes` (any encoding the parser recognises). A parse error leaves the document
  // empty and gives false.
  bool Load(std::span<const std::uint8_t> bytes);
  void CopyFrom(const LanguageDocument& other);
  void Clear();
  bool loaded() const { return loaded_; }

  // The element "Interface" among the top-level nodes (null when there is none), and the
  // sections below it (null when missing).
  pugi::xml_node root() const { return root_; }
  pugi::xml_node section(LangSection s) const { return sections_[static_cast<int>(s)]; }
  // The document element, whatever its name.
  pugi::xml_node document_element() const { return doc_.document_element(); }

  // The text at section/path, escapes not expanded; nothing on any failure.
  std::optional<std::wstring> RawText(LangSection s,
                                      std::initializer_list<std::string_view> path) const;

 private:
  void Resolve();

  pugi::xml_document doc_;
  bool loaded_ = false;
  pugi::xml_node root_;
  std::array<pugi::xml_node, 8> sections_{};
};

// The first child element of `parent` named exactly `name` (null when none).
pugi::xml_node FirstChildElement(pugi::xml_node parent, std::string_view name);

// The text of an element: its only text or CDATA child, or "" when it has no children;
// nothing for any other element (element children, several children, a null node).
std::optional<std::string> ElementText(pugi::xml_node element);

// Walks `path` below `start` (first child element of each name), then ElementText.
std::optional<std::wstring> TextAt(pugi::xml_node start,
                                   std::initializer_list<std::string_view> path);

// "<Language/Name>, translated by <Language/Author>" below `root` (escapes expanded);
// nothing when either text is missing or malformed.
std::optional<std::wstring> DisplayTextBelow(pugi::xml_node root);

// Same local names, same number of child nodes, every child matching the child at the same
// position; text is not compared. Non-element nodes have an empty local name.
bool SameStructure(pugi::xml_node a, pugi::xml_node b);

// The structure check of a translation: SameStructure of the two "Interface" elements, with the
// element "Additions" left out of both child lists.
bool SameTranslationStructure(pugi::xml_node translation, pugi::xml_node english);

}  // namespace kelvane
