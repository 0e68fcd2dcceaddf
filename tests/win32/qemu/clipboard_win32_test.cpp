#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <future>
#include <thread>

#include "platform/win32/clipboard_win32.h"

namespace kelvane {
namespace {

// What the clipboard holds in one format, as bytes (up to the terminating zero).
std::string ClipboardBytes(UINT format, std::size_t unit) {
  if (!::OpenClipboard(nullptr)) return "<not opened>";
  std::string bytes;
  if (HANDLE data = ::GetClipboardData(format)) {
    const char* p = static_cast<const char*>(::GlobalLock(data));
    if (p) {
      const std::size_t size = ::GlobalSize(data);
      for (std::size_t i = 0; i + unit <= size; i += unit) {
        if (std::memcmp(p + i, "\0\0", unit) == 0) break;
        bytes.append(p + i, unit);
      }
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return bytes;
}

TEST(Win32Clipboard, PutsTheSameTextInBothFormats) {
  win32::Win32Clipboard clipboard;
  const std::wstring unicode = L"\"C:\\Q\\qemu.exe\"  -name \"B\u00fcro\" -m 512\r\npause";
  const std::string ansi = "\"C:\\Q\\qemu.exe\"  -name \"B\xfcro\" -m 512\r\npause";
  ASSERT_TRUE(clipboard.SetText(ansi, unicode));
  EXPECT_EQ(ClipboardBytes(CF_TEXT, 1), ansi);
  const std::string wide = ClipboardBytes(CF_UNICODETEXT, 2);
  EXPECT_EQ(wide, std::string(reinterpret_cast<const char*>(unicode.data()), unicode.size() * 2));
  // A second text replaces the first in both formats.
  ASSERT_TRUE(clipboard.SetText("x", L"y"));
  EXPECT_EQ(ClipboardBytes(CF_TEXT, 1), "x");
  EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT, 2), std::string("y\0", 2));
}

// While another program keeps the clipboard open, nothing can be put on it, and the service
// says so rather than claiming the text was placed.
TEST(Win32Clipboard, SaysSoWhileAnotherHoldsIt) {
  win32::Win32Clipboard clipboard;
  ASSERT_TRUE(clipboard.SetText("before", L"before"));
  std::promise<bool> opened;
  std::promise<void> release;
  std::thread holder([&] {
    opened.set_value(::OpenClipboard(nullptr) != FALSE);
    release.get_future().wait();
    ::CloseClipboard();
  });
  const bool held = opened.get_future().get();
  const bool placed = clipboard.SetText("line", L"line");
  release.set_value();
  holder.join();
  ASSERT_TRUE(held);
  EXPECT_FALSE(placed);
  EXPECT_EQ(ClipboardBytes(CF_TEXT, 1), "before");
  EXPECT_TRUE(clipboard.SetText("line", L"line")) << "free again";
}

}  // namespace
}  // namespace kelvane
