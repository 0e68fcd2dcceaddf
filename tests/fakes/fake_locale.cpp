#include "fakes/fake_locale.h"

namespace kelvane::fakes {
namespace {

wchar_t Upper(wchar_t c) {
  if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
    return static_cast<wchar_t>(c - 32);
  }
  return c;
}

}  // namespace

std::wstring FakeLocale::FromCodePage(const std::string& text) const {
  std::wstring wide;
  wide.reserve(text.size());
  for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

std::string FakeLocale::ToCodePage(const std::wstring& text) const {
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text) narrow += static_cast<char>(c <= 0xFF ? c : L'?');
  return narrow;
}

bool FakeLocale::SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

}  // namespace kelvane::fakes
