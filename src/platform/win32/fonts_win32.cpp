/*
 * Lists the font family names known to the screen device context, each name once and without
 * vertical variants.
 */
#include "platform/win32/fonts_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

void ReleaseScreenDc(HDC dc) { ::ReleaseDC(nullptr, dc); }
using UniqueScreenDc = UniqueHandle<HDC, ReleaseScreenDc>;

// EnumFontFamiliesExW calls this once per font, and `context` is the caller's name vector.
// Returning 1 keeps the enumeration going.
int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
  auto& names = *reinterpret_cast<std::vector<std::wstring>*>(context);
  std::wstring name(font->lfFaceName);
  // Vertical variants ("@Font") are not screen fonts a list can use by name.
  if (!name.empty() && name[0] != L'@' &&
      std::find(names.begin(), names.end(), name) == names.end()) {
    names.push_back(std::move(name));
  }
  return 1;
}

}  // namespace

std::vector<std::wstring> Win32Fonts::ScreenFontNames() const {
  std::vector<std::wstring> names;
  UniqueScreenDc screen(::GetDC(nullptr));
  if (!screen) return names;
  LOGFONTW wanted = {};
  // DEFAULT_CHARSET with an empty face name asks for every family in every character set, so one
  // family can arrive several times; AddFamily drops the repeats.
  wanted.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExW(screen.get(), &wanted, AddFamily, reinterpret_cast<LPARAM>(&names), 0);
  return names;
}

}  // namespace kelvane::win32
