/*
 * Tests the window-binding helpers and SpeedButton against real Win32 windows. Faults joins a
 * Language, a RecordedBoxes that keeps every requested message box and answers Ok, and a
 * FaultReport built over both. Its Box method gives the exact request a report should make for an
 * exception's text. Thrower and Edit are handlers that throw on kThrow and give a fixed reply to
 * kAnswer, bound as a registered window class or as a subclass of an EDIT control. The tests check
 * three things. An exception is turned into one reported box while the message gets a default
 * reply. The binding destroys or unhooks its window when it goes. SpeedButton destroys the icon it
 * was handed even when its button cannot be created.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lang/language.h"
#include "ui/speed_button.h"
#include "ui/window_binding.h"

namespace kelvane {
namespace {

// Both lie in the WM_APP range, so no system message shares their values.
constexpr UINT kThrow = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;

struct RecordedBoxes : MessageBoxes {
  std::vector<MessageBoxRequest> shown;
  MessageResult Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    return MessageResult::Ok;
  }
};

// `english` and `boxes` are declared before `report`, which is built from them, so they exist when
// it is constructed.
struct Faults {
  Language english;
  RecordedBoxes boxes;
  FaultReport report{boxes, english};
  std::wstring Unknown(const std::wstring& detail) const {
    return L"unknown error, please report it to the author\r\nwith a complete description of what you're "
           L"doing.\r\n\r\n" + detail;
  }
  MessageBoxRequest Box(const std::wstring& detail) const {
    return {Unknown(detail), L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow};
  }
};

// A window of ours whose handler throws on request, at creation or on kThrow.
struct Thrower {
  bool throw_at_create = false;
  int answers = 0;
  // `answers` is pre-incremented, so the first kAnswer replies 1.
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE && throw_at_create) throw std::runtime_error("no controls");
    if (msg == kThrow) throw std::runtime_error("boom");
    if (msg == kAnswer) return ++answers;
    return ::DefWindowProcW(w, msg, wp, lp);
  }
};
using ThrowerWindow = BoundWindow<Thrower, &Thrower::HandleMessage>;
constexpr wchar_t kThrowerClass[] = L"KelvaneTestThrower";

// A second procedure, so registering the same class name with it can be told apart from repeating
// the first registration.
LRESULT CALLBACK OtherProcedure(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(w, msg, wp, lp); }

TEST(WindowBinding, OneCheckedRegistrationThatMayBeRepeated) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  // Registering again with the same procedure still succeeds.
  EXPECT_TRUE(ThrowerWindow::Register(instance, {.name = kThrowerClass}));
  EXPECT_TRUE(ThrowerWindow::Register(instance, {.name = kThrowerClass}));
  // The same name for another procedure is a clash, not a success.
  EXPECT_FALSE(RegisterWindowClass(instance, {.name = kThrowerClass}, &OtherProcedure));
}

TEST(WindowBinding, AnExceptionInTheHandlerIsReportedAndTheWindowGoesOn) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  ASSERT_TRUE(ThrowerWindow::Register(instance, {.name = kThrowerClass}));
  Faults f;
  Thrower thrower;
  HWND w = nullptr;
  {
    ThrowerWindow window(thrower, f.report);
    // A popup style needs no parent window.
    w = window.Create(instance, kThrowerClass, {.style = WS_POPUP});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window.get(), w);
    EXPECT_EQ(::SendMessageW(w, kThrow, 0, 0), 0);  // the default answer
    EXPECT_EQ(f.boxes.shown, std::vector<MessageBoxRequest>{f.Box(L"boom")});
    EXPECT_EQ(::SendMessageW(w, kAnswer, 0, 0), 1);  // still bound, still answering
  }
  EXPECT_FALSE(::IsWindow(w));  // the binding owned the window

  // A failing creation fails the creation.
  thrower.throw_at_create = true;
  // The same Thrower is reused, now throwing from WM_CREATE, so the window's creation itself
  // fails.
  ThrowerWindow window(thrower, f.report);
  EXPECT_EQ(window.Create(instance, kThrowerClass, {.style = WS_POPUP}), nullptr);
  EXPECT_FALSE(window);
  // back(), because the box from the earlier kThrow is still recorded first.
  EXPECT_EQ(f.boxes.shown.back(), f.Box(L"no controls"));
}

// A subclassed system control whose handler throws on kThrow.
struct Edit {
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kThrow) throw std::logic_error("edit fault");
    if (msg == kAnswer) return 7;
    // Messages it does not take go on to the next procedure in the subclass chain, here the EDIT
    // class's own.
    return ::DefSubclassProc(w, msg, wp, lp);
  }
};

TEST(WindowBinding, ASubclassedControlReportsItsFaultsAndFallsBackToTheControl) {
  Faults f;
  Edit edit;
  // The text "four" gives WM_GETTEXTLENGTH the known answer 4 used below.
  HWND control = ::CreateWindowExW(0, L"EDIT", L"four", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  {
    SubclassedControl<Edit, &Edit::HandleMessage> subclass(edit, f.report);
    ASSERT_TRUE(subclass.Install(control));
    EXPECT_FALSE(subclass.Install(control));  // once
    EXPECT_EQ(::SendMessageW(control, kAnswer, 0, 0), 7);
    ::SendMessageW(control, kThrow, 0, 0);
    EXPECT_EQ(f.boxes.shown, std::vector<MessageBoxRequest>{f.Box(L"edit fault")});
    // After the reported throw, ordinary messages still reach the edit control: its text length is
    // 4.
    EXPECT_EQ(::SendMessageW(control, WM_GETTEXTLENGTH, 0, 0), 4);
  }
  EXPECT_NE(::SendMessageW(control, kAnswer, 0, 0), 7);  // removed with its owner
  ::DestroyWindow(control);
}

TEST(SpeedButton, OwnsItsGlyphAlsoWhenTheButtonCannotBeMade) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  ASSERT_TRUE(SpeedButton::Register(instance));
  Faults f;
  // A 32 by 32 monochrome mask needs 32 rows of 4 bytes (32 bits), 128 bytes in all; all zeros
  // gives a blank glyph.
  const BYTE and_mask[32 * 4] = {};
  const BYTE xor_mask[32 * 4] = {};
  HICON glyph = ::CreateIcon(instance, 32, 32, 1, 1, and_mask, xor_mask);
  ASSERT_NE(glyph, nullptr);
  {
    SpeedButton button(f.report);
    HWND no_parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xDEAD0));
    // The icon is handed over as a UniqueIcon, so the button holds it from here even though
    // Create, given this parent handle, is expected to fail.
    EXPECT_FALSE(button.Create(no_parent, 101, L"Start", win32::UniqueIcon(glyph), 32, instance));
  }
  ICONINFO info{};
  // GetIconInfo fails on a handle that has been destroyed.
  EXPECT_FALSE(::GetIconInfo(glyph, &info));  // destroyed with the button
}

}  // namespace
}  // namespace kelvane
