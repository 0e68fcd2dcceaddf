// What a screen reader finds, read through oleacc as a client reads it: the side buttons and the
// editor's type buttons as push buttons with their captions, a default action that presses them
// and (for the side buttons) a description naming their key; the list's rows with their type
// and drive marks in words; every field named by its label. Wine's oleacc names an edit field
// after its label but answers nothing for combo boxes: for those the test reads what the
// control shows a client (the label just before it, as oleacc on Windows takes it).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "gui_test_kit.h"
#include "ui/entry_editor_form.h"
#include "ui/menu_keys.h"
#include "ui/model/access_keys.h"
#include "ui/options_form.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::TenEntries;
using testing_ui::UiProgram;

std::wstring TextOf(HWND w) {
  wchar_t text[512] = {};
  ::GetWindowTextW(w, text, 512);
  return text;
}

// The accessible object of `window`, as a screen reader gets it.
class Accessible {
 public:
  explicit Accessible(HWND window) {
    ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object_));
  }
  ~Accessible() {
    if (object_) object_->Release();
  }
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;
  explicit operator bool() const { return object_ != nullptr; }

  std::wstring Name(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accName, child); }
  std::wstring Description(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accDescription, child); }
  std::wstring DefaultAction(long child = CHILDID_SELF) const {
    return Text(&IAccessible::get_accDefaultAction, child);
  }
  std::wstring Shortcut(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accKeyboardShortcut, child); }
  long Role(long child = CHILDID_SELF) const { return Number(&IAccessible::get_accRole, child); }
  long State(long child = CHILDID_SELF) const { return Number(&IAccessible::get_accState, child); }
  HRESULT DoDefaultAction(long child = CHILDID_SELF) const { return object_->accDoDefaultAction(Child(child)); }

 private:
  static VARIANT Child(long child) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
  }
  template <typename Get>
  std::wstring Text(Get get, long child) const {
    BSTR text = nullptr;
    if ((object_->*get)(Child(child), &text) != S_OK || !text) return L"(none)";
    std::wstring out(text, ::SysStringLen(text));
    ::SysFreeString(text);
    return out;
  }
  template <typename Get>
  long Number(Get get, long child) const {
    VARIANT v;
    ::VariantInit(&v);
    if ((object_->*get)(Child(child), &v) != S_OK || v.vt != VT_I4) return -1;
    return v.lVal;
  }

  IAccessible* object_ = nullptr;
};


TEST(ScreenReader, SideButtonsArePushButtonsThatPressAndNameTheirKeys) {
  UiProgram p(TenEntries());
  ASSERT_TRUE(::IsWindow(p.main()));
  const struct {
    MainCommand button;
    Shortcut key;
  } buttons[] = {{kIdStart, Shortcut::Enter},  {kIdAdd, Shortcut::Insert},  {kIdEdit, Shortcut::E},
                 {kIdDelete, Shortcut::Delete}, {kIdOptions, Shortcut::CtrlP}, {kIdExit, Shortcut::Esc}};
  for (const auto& b : buttons) {
    const Accessible button(p.form.button(b.button));
    ASSERT_TRUE(button) << b.button;
    EXPECT_EQ(button.Role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(button.Name(), TextOf(p.form.button(b.button)));
    EXPECT_EQ(button.DefaultAction(), L"Press");
    EXPECT_EQ(button.Description(), L"Key: " + KeyboardName(b.key));
    EXPECT_EQ(button.Shortcut(), KeyboardName(b.key));
    EXPECT_EQ(button.State() & STATE_SYSTEM_FOCUSABLE, 0) << "the keys act on the list";
  }
  EXPECT_NE(KeyboardName(Shortcut::CtrlP).find(L"+P"), std::wstring::npos);

  // The default action presses the button; the keyboard stays with the list.
  ::SetFocus(p.list());
  testkit::WindowWatcher options(kOptionsClass, [](HWND dialog) {
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(Accessible(p.form.button(kIdOptions)).DoDefaultAction(), S_OK);
  testkit::PumpMessages(100);
  EXPECT_TRUE(options.done());
  EXPECT_EQ(::GetFocus(), p.list());

  // Without Esc, Exit is what the window's close key does.
  p.form.SetEscapeShortcut(false);
  EXPECT_EQ(Accessible(p.form.button(kIdExit)).Description(), L"Key: " + CloseKeyName());

  p.UseGerman();
  const Accessible start(p.form.button(kIdStart));
  EXPECT_EQ(start.Name(), L"Starten");
  EXPECT_EQ(start.DefaultAction(), L"Drücken");
  EXPECT_EQ(start.Description(), L"Taste: " + KeyboardName(Shortcut::Enter));
}

TEST(ScreenReader, TheListReadsEachRowWithItsTypeAndDriveMark) {
  UiProgram p(TenEntries());
  p.data.entries()[2].FirstDrivePresent = true;
  p.form.ShowPresenceImages();
  ListView_SetItemState(p.list(), 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const Accessible list(p.list());
  ASSERT_TRUE(list);
  EXPECT_EQ(list.Role(3), ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(list.Name(3), L"Rescue stick");
  EXPECT_EQ(list.Description(3),
            L"Type: QEMU; #: 03; Name: Rescue stick; Drive: Kingston DataTraveler, 8 GB, attached");
  EXPECT_EQ(list.Description(1),
            L"Type: VirtualBox; #: 01; Name: Debian live; VM name: Debian 12; Drive: SanDisk Cruzer Blade, 16 GB, "
            L"not attached");
  // The entries file stores an entry without a drive as "Unknown", which the list shows.
  EXPECT_EQ(list.Description(8),
            L"Type: VirtualBox; #: 08; Name: Fedora spin; VM name: Fedora 40; Drive: Unknown, not attached");
  EXPECT_TRUE(list.State(3) & STATE_SYSTEM_SELECTED);
  EXPECT_FALSE(list.State(1) & STATE_SYSTEM_SELECTED);

  p.UseGerman();
  EXPECT_EQ(Accessible(p.list()).Description(3),
            L"Typ: QEMU; #: 03; Name: Rescue stick; Laufwerk: Kingston DataTraveler, 8 GB, angeschlossen");
}

// Each field of a dialog and the label a client names it after: the control just before it.
void ExpectNamedByLabels(HWND dialog, const std::vector<std::pair<int, std::wstring>>& fields) {
  for (const auto& [id, label] : fields) {
    HWND field = ::GetDlgItem(dialog, id);
    ASSERT_NE(field, nullptr) << id;
    HWND before = ::GetWindow(field, GW_HWNDPREV);
    wchar_t cls[32] = {};
    ::GetClassNameW(before, cls, 32);
    EXPECT_STREQ(cls, L"Static") << id;
    EXPECT_EQ(WithoutAccessKey(TextOf(before)), label) << id;
    wchar_t field_class[32] = {};
    ::GetClassNameW(field, field_class, 32);
    // Wine's oleacc answers for edit fields.
    if (std::wstring(field_class) == L"Edit") {
      EXPECT_EQ(Accessible(field).Name(), label) << id;
    }
  }
}

TEST(ScreenReader, TheEditorsTypeButtonsAndEveryDialogFieldAreNamed) {
  UiProgram p(TenEntries());
  p.data.settings().ShowSecondDriveOption = true;
  p.data.settings().ShowCPUVirtualizationOption = true;
  testkit::WindowWatcher editor(kEntryEditorClass, [](HWND dialog) {
    const Accessible virtualbox(::GetDlgItem(dialog, kEdVirtualBox));
    const Accessible qemu(::GetDlgItem(dialog, kEdQemu));
    EXPECT_EQ(virtualbox.Role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(virtualbox.Name(), L"VirtualBox");
    EXPECT_EQ(qemu.Name(), L"QEMU");
    EXPECT_EQ(qemu.DefaultAction(), L"Press");
    EXPECT_TRUE(virtualbox.State() & STATE_SYSTEM_PRESSED) << "the entry's type";
    EXPECT_FALSE(qemu.State() & STATE_SYSTEM_PRESSED);
    ExpectNamedByLabels(dialog, {{kEdName, L"Name:"},
                                 {kEdMode, L"Mode to load the VM:"},
                                 {kEdVmName, L"VM name:"},
                                 {kEdVmPath, L"VM path:"},
                                 {kEdExeParams, L"Exe parameters:"},
                                 {kEdFirstDrive, L"First drive to add and boot:"},
                                 {kEdSecondDrive, L"Second drive to add (optional):"},
                                 {kEdCpuVirtualization, L"Enable VT-x/AMD-V:"},
                                 {kEdHdd, L"Internal HDD:"},
                                 {kEdCdrom, L"CD/DVD device:"},
                                 {kEdMemory, L"Memory (MB):"},
                                 {kEdAudio, L"Audio:"},
                                 {kEdFirmware, L"Firmware:"},
                                 {kEdRun, L"Run:"},
                                 {kEdPriority, L"CPU priority:"}});
    // The default action presses the type button: the entry becomes QEMU.
    EXPECT_EQ(qemu.DoDefaultAction(), S_OK);
    testkit::PumpMessages(50);
    EXPECT_TRUE(qemu.State() & STATE_SYSTEM_PRESSED);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, kEdMemory)));
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  testkit::SendCommand(p.main(), kIdAdd);
  EXPECT_TRUE(editor.done());

  const auto id = [](OptionsControl c) { return OptionsForm::ControlId(c); };
  testkit::WindowWatcher options(kOptionsClass, [&](HWND dialog) {
    ExpectNamedByLabels(dialog, {{id(kOptWaitEdit), L"Wait time to flush system data before dismounting (ms):"},
                                 {id(kOptLanguageList), L"Choose interface language:"},
                                 {id(kOptVBoxExeEdit), L"Exe path:"},
                                 {id(kOptQemuExeEdit), L"Exe path:"},
                                 {id(kOptParamsEdit), L"The default command line parameters:"}});
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  testkit::SendCommand(p.main(), kIdOptions);
  EXPECT_TRUE(options.done());
}

}  // namespace
}  // namespace kelvane
