/*
 * Gives each caption one access key in turn. `used` holds every key chosen so far, case-folded and
 * seeded from `taken`, so a later caption never reuses an earlier key. Two passes look first at
 * word starts, then at any letter or digit. Literal ampersands are doubled so they are not read as
 * markers, and WithoutAccessKey reverses this for display.
 */
#include "ui/model/access_keys.h"

#include <optional>

namespace kelvane {
namespace {

// Only ASCII letters and digits: they are on every keyboard, whatever the language.
bool Keyable(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'); }

// Folds ASCII capitals only; every other character is compared as it is.
wchar_t Folded(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// After a blank or an ASCII sign; a letter outside ASCII ("ü") belongs to the word.
bool StartsWord(const std::wstring& text, std::size_t i) {
  // The character before must be ASCII and not a letter or digit, so a word start follows a blank,
  // a sign or the start of the text.
  return i == 0 || (text[i - 1] < 0x80 && !Keyable(text[i - 1]));
}

}  // namespace

std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& captions, const std::wstring& taken) {
  std::wstring used;
  for (wchar_t c : taken) used += Folded(c);
  const auto free = [&](wchar_t c) { return Keyable(c) && used.find(Folded(c)) == std::wstring::npos; };
  std::vector<std::wstring> out;
  for (const std::wstring& caption : captions) {
    std::optional<std::size_t> key;
    // The `!key` test stops each pass at its first hit. The second pass runs only when no word
    // start was free.
    for (std::size_t i = 0; i < caption.size() && !key; ++i) {
      if (StartsWord(caption, i) && free(caption[i])) key = i;
    }
    for (std::size_t i = 0; i < caption.size() && !key; ++i) {
      if (free(caption[i])) key = i;
    }
    std::wstring shown;
    // For example, {"Name", "New path"} gives "&Name". In "New path" the N is then taken, so the
    // next word start p is used: "New &path".
    for (std::size_t i = 0; i < caption.size(); ++i) {
      if (key && *key == i) {
        shown += L'&';
        used += Folded(caption[i]);
      }
      shown += caption[i];
      if (caption[i] == L'&') shown += L'&';
    }
    out.push_back(std::move(shown));
  }
  return out;
}

std::wstring WithoutAccessKey(const std::wstring& caption) {
  std::wstring shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "&x" shows as "x" and "&&" as "&". A lone "&" at the end is kept.
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace kelvane
