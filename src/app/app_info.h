#pragma once
// Fixed names that other instances and other programs rely on.
#include <array>
#include <string_view>

#include "kelvane_version.h"

namespace kelvane {

inline constexpr std::wstring_view kApplicationTitle = L"Kelvane";
inline constexpr std::wstring_view kVersionSuffix = L" " KELVANE_VERSION_TEXT;
// The title after the main window is created: caption of the main window and the text of the
// hidden application window, by which a second instance finds the first.
inline constexpr std::wstring_view kFullTitle = L"Kelvane " KELVANE_VERSION_TEXT;
inline constexpr std::wstring_view kApplicationWindowClass = L"TApplication";
inline constexpr std::wstring_view kMainWindowClass = L"TfrmMain";
inline constexpr char kInstanceMappingName[] = "Kelvane";

// Designed size of the main window.
inline constexpr int kDesignedWidth = 771;
inline constexpr int kDesignedHeight = 246;

// The help page: a primary address and a fallback. Also opened by F1 and by the support item of
// the system menu.
inline constexpr std::array<const wchar_t*, 2> kHelpPageAddresses{
    L"https://kelvane.org/help/", L"https://kelvane.org/mirror/help/"};

// Items appended to the main window's system menu: identifier, caption (ANSI, not translated),
// and the page it opens (a primary address and a fallback).
struct SystemMenuItem {
  unsigned id;
  const char* caption;
  std::array<const wchar_t*, 2> addresses;
};
inline constexpr std::array<SystemMenuItem, 4> kSystemMenuItems{{
    {1025, "Designed by the Kelvane developers",
     {L"https://kelvane.org/about/team", L"https://kelvane.org/mirror/about/team"}},
    {1026, "Tested and improved with our users' ideas",
     {L"https://kelvane.org/about/thanks", L"https://kelvane.org/mirror/about/thanks"}},
    {1027, "Latest version and news",
     {L"https://kelvane.org/download", L"https://kelvane.org/mirror/download"}},
    {1028, "Support forum", kHelpPageAddresses},
}};

}  // namespace kelvane
