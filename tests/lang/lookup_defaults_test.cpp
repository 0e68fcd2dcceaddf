// The English defaults that the rest of the program passes to GetLangText/GetLangTextFmt must
// be the document's texts, or a missing translation would show a different English text than
// a complete one. The sources are read and their lookups recognised in three forms:
//   GetLangText(LangSection::S, {"Group", "Key"}, "default" or kConstant)
//   a message key followed by its default:   ShowMessage(..., "Key", "default"),
//                                            {"Key", "default"}
// Defaults held in variables are not followed; their keys are still checked to exist.
// The messages are rows of the catalogue (src/lang, not scanned here), which
// message_catalogue_test checks against the documents.
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "english_table.h"
#include "lang_test_support.h"

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

struct Token {
  enum Kind { String, Identifier, Punct } kind;
  std::string text;  // a string literal's value, escapes decoded
  int line;
};

// C++ tokens as far as these checks need them: comments and preprocessor lines are skipped,
// adjacent string literals stay separate tokens.
std::vector<Token> Tokenize(const std::string& src) {
  std::vector<Token> tokens;
  int line = 1;
  bool line_start = true;
  for (std::size_t i = 0; i < src.size();) {
    const char c = src[i];
    if (c == '\n') { ++line; ++i; line_start = true; continue; }
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (line_start && c == '#') {
      while (i < src.size() && src[i] != '\n') ++i;
      continue;
    }
    line_start = false;
    if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
      continue;
    }
    if (src.compare(i, 2, "/*") == 0) {
      const auto end = src.find("*/", i + 2);
      for (; i < std::min(end, src.size()); ++i) line += src[i] == '\n';
      i = end == std::string::npos ? src.size() : end + 2;
      continue;
    }
    if (c == '"' || (c == 'L' && i + 1 < src.size() && src[i + 1] == '"')) {
      if (c == 'L') ++i;
      std::string value;
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] != '\\' || i + 1 == src.size()) { value += src[i]; continue; }
        switch (const char e = src[++i]) {
          case 'n': value += '\n'; break;
          case 'r': value += '\r'; break;
          case 't': value += '\t'; break;
          default: value += e;
        }
      }
      ++i;
      tokens.push_back({Token::String, value, line});
      continue;
    }
    if (c == '\'') {  // character literal: skipped whole
      for (++i; i < src.size() && src[i] != '\''; ++i) if (src[i] == '\\') ++i;
      ++i;
      continue;
    }
    const auto word = [&](std::size_t k) {
      return k < src.size() && (std::isalnum(static_cast<unsigned char>(src[k])) || src[k] == '_');
    };
    if (word(i)) {
      std::size_t j = i;
      while (word(j)) ++j;
      tokens.push_back({Token::Identifier, src.substr(i, j - i), line});
      i = j;
      continue;
    }
    tokens.push_back({Token::Punct, std::string(1, c), line});
    ++i;
  }
  return tokens;
}

class SourceFile {
 public:
  explicit SourceFile(std::vector<Token> tokens) : t_(std::move(tokens)) {
    // kName[] = "..." "..."; and kName = "...";
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
      if (t_[i].kind != Token::Identifier) continue;
      std::size_t j = i + 1;
      if (Is(j, "[") && Is(j + 1, "]")) j += 2;
      if (!Is(j, "=")) continue;
      std::string value;
      if (Strings(j + 1, value) != j + 1) constants_[t_[i].text] = value;
    }
  }

  const std::vector<Token>& tokens() const { return t_; }
  bool Is(std::size_t i, const char* punct) const {
    return i < t_.size() && t_[i].kind == Token::Punct && t_[i].text == punct;
  }
  bool IsString(std::size_t i) const { return i < t_.size() && t_[i].kind == Token::String; }

  // Adjacent literals from i joined into `value`; gives the index after them (i when none).
  std::size_t Strings(std::size_t i, std::string& value) const {
    value.clear();
    while (IsString(i)) value += t_[i++].text;
    return i;
  }

  // A default at i: literals or a constant of this file.
  std::optional<std::string> Default(std::size_t i) const {
    std::string value;
    if (Strings(i, value) != i) return value;
    if (i < t_.size() && t_[i].kind == Token::Identifier) {
      if (auto it = constants_.find(t_[i].text); it != constants_.end()) return it->second;
    }
    return std::nullopt;
  }

 private:
  std::vector<Token> t_;
  std::map<std::string, std::string> constants_;
};

const std::map<std::string, LangSection> kSections = {
    {"Language", LangSection::Language}, {"Main", LangSection::Main},
    {"AddEdit", LangSection::AddEdit},   {"Options", LangSection::Options},
    {"MessagesType", LangSection::MessagesType}, {"Progress", LangSection::Progress},
    {"InfoMess", LangSection::InfoMess}, {"Additions", LangSection::Additions}};

std::string Leaf(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

TEST(LookUpDefaults, TheProgramsEnglishDefaultsAreTheDocumentsTexts) {
  // (section, path) -> text; message key -> its texts (a key can be in several sections).
  std::map<std::pair<LangSection, std::string>, std::string> texts;
  std::map<std::string, std::set<std::string>> message_texts;
  for (const EnglishText& e : kEnglishTexts) {
    texts.emplace(std::pair{e.section, std::string(e.path)}, std::string(e.text));
    if (e.path.rfind("Messages/", 0) == 0) message_texts[Leaf(e.path)].insert(std::string(e.text));
  }
  for (const EnglishText& e : kEnglishTexts) {  // the same name elsewhere may share a default
    if (auto it = message_texts.find(Leaf(e.path)); it != message_texts.end()) {
      it->second.insert(std::string(e.text));
    }
  }

  int checked = 0;
  const fs::path src = fs::path(KELVANE_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
    if (fs::relative(p, src).begin()->string() == "lang") continue;
    const SourceFile file(Tokenize(ReadSourceFile(fs::relative(p, KELVANE_SOURCE_DIR).string())));
    const auto& t = file.tokens();
    const std::string name = fs::relative(p, src).string();

    for (std::size_t i = 0; i + 4 < t.size(); ++i) {
      // LangSection::S, {"A", "B"}, default
      if (t[i].text == "LangSection" && file.Is(i + 1, ":") && file.Is(i + 2, ":") &&
          kSections.count(t[i + 3].text) && file.Is(i + 4, ",") && file.Is(i + 5, "{")) {
        std::string path;
        bool literal = true;
        std::size_t j = i + 6;
        for (;; j += 2) {
          if (!file.IsString(j)) { literal = false; break; }
          path += (path.empty() ? "" : "/") + t[j].text;
          if (!file.Is(j + 1, ",")) break;
        }
        if (!literal || !file.Is(j + 1, "}") || !file.Is(j + 2, ",")) continue;
        const auto key = std::pair{kSections.at(t[i + 3].text), path};
        SCOPED_TRACE(name + ":" + std::to_string(t[i].line) + " " + path);
        const auto it = texts.find(key);
        if (it == texts.end()) {
          ADD_FAILURE() << "the document has no such text";
          continue;
        }
        if (const auto fallback = file.Default(j + 3)) {
          EXPECT_EQ(*fallback, it->second);
          ++checked;
        }
        continue;
      }
      // "MessageKey", default
      if (file.IsString(i) && file.Is(i + 1, ",") && message_texts.count(t[i].text) &&
          !(i > 0 && file.Is(i - 1, ",") && i > 1 && file.IsString(i - 2))) {
        const auto fallback = file.Default(i + 2);
        if (!fallback) continue;
        SCOPED_TRACE(name + ":" + std::to_string(t[i].line) + " " + t[i].text);
        EXPECT_EQ(message_texts.at(t[i].text).count(*fallback), 1u) << *fallback;
        ++checked;
      }
    }
  }
  // Once callers exist, this shows that the scan still recognises their lookups.
  RecordProperty("checked_defaults", checked);
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace kelvane::testing
