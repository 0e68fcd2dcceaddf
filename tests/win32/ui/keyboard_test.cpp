// The dialogs from the keyboard, as a user types (SendInput through the dialogs' own loops):
// a change, Tab to OK and Enter saves it; Esc leaves the data files byte for byte; the focus
// comes back to the control that had it after another program, an open-file dialog or the
// information dialog was in front; and Tab takes the controls in the order they show.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui_test_kit.h"
#include "ui/entry_editor_form.h"
#include "ui/info_mess_form.h"
#include "lang/messages.h"
#include "ui/options_form.h"
#include "ui/progress_form.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::StickRoom;
using testing_ui::TenEntries;
using testing_ui::UiProgram;
using Step = testkit::WindowScript::Step;

HWND Control(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }
HWND Option(HWND dialog, OptionsControl c) { return ::GetDlgItem(dialog, OptionsForm::ControlId(c)); }

std::wstring TextOf(HWND w) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(w, text, 1024);
  return text;
}

// The letter that Alt takes to the control named by `label` (its "&x").
UINT AccessKeyOf(HWND label) {
  const std::wstring text = TextOf(label);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == L'&' && text[i + 1] != L'&') return static_cast<UINT>(::towupper(text[i + 1]));
    if (text[i] == L'&') ++i;
  }
  ADD_FAILURE() << "no access key in the label before control " << ::GetDlgCtrlID(label);
  return 0;
}
// Alt and the key of the label just before `field`: the keyboard's way to it.
void GoTo(HWND field) { testkit::SendKey(AccessKeyOf(::GetWindow(field, GW_HWNDPREV)), testkit::kAlt); }

std::vector<char> Bytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A step that sends keys (or does anything else) and is done.
Step Do(std::function<void(HWND)> act) {
  return [act = std::move(act)](HWND w) {
    act(w);
    return true;
  };
}

TEST(Keys, AChangeThenTabToOkAndEnterSavesItInTheEditorAndInTheOptions) {
  StickRoom drives;
  UiProgram p(TenEntries(), drives.room);
  p.data.settings().DefaultVMType = VMType::Qemu;
  HWND ok_focused = nullptr;
  {
    testkit::WindowScript script(
        kEntryEditorClass,
        {
            // The name field has the focus with its text selected: typing replaces it.
            Do([](HWND) { testkit::SendText(L"Rescue QEMU"); }),
            Do([](HWND editor) {
              EXPECT_EQ(TextOf(Control(editor, kEdName)), L"Rescue QEMU");
              GoTo(Control(editor, kEdFirstDrive));
              testkit::SendKey(VK_DOWN);
            }),
            Do([](HWND editor) { GoTo(Control(editor, kEdPriority)); }),
            Do([](HWND editor) {
              EXPECT_EQ(::GetFocus(), Control(editor, kEdPriority));
              testkit::SendKey(VK_DOWN);
              testkit::SendKey(VK_TAB);
            }),
            Do([&](HWND editor) {
              ok_focused = ::GetFocus() == Control(editor, IDOK) ? ::GetFocus() : nullptr;
              EXPECT_TRUE(::GetWindowLongPtrW(Control(editor, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
              testkit::SendKey(VK_RETURN);
            }),
        });
    testkit::SendCommand(p.main(), kIdAdd);
    ASSERT_TRUE(script.done());
  }
  EXPECT_NE(ok_focused, nullptr) << "Tab after the last field reaches OK";
  const EntryList saved = p.SavedEntries();
  ASSERT_EQ(saved.size(), 11u);
  EXPECT_EQ(saved[10].Name, L"Rescue QEMU");
  EXPECT_EQ(saved[10].FirstDriveName, "Acme Flash, 14.9 GB");
  EXPECT_EQ(saved[10].Priority, ProcessPriority::AboveNormal);

  // The options open with OK focused: Shift+Tab reaches the Start logs' button left of it, then
  // the last field.
  {
    testkit::WindowScript script(
        kOptionsClass,
        {
            Do([](HWND) { testkit::SendKey(VK_TAB, testkit::kShift); }),
            Do([](HWND options) {
              EXPECT_EQ(::GetFocus(), Option(options, kOptLogs));
              testkit::SendKey(VK_TAB, testkit::kShift);
            }),
            Do([](HWND options) {
              EXPECT_EQ(::GetFocus(), Option(options, kOptParamsEdit));
              testkit::SendText(L"-boot d");
              testkit::SendKey(VK_TAB);
            }),
            Do([](HWND options) {
              EXPECT_EQ(::GetFocus(), Option(options, kOptLogs));
              testkit::SendKey(VK_TAB);
            }),
            Do([](HWND options) {
              EXPECT_EQ(::GetFocus(), Option(options, kOptOk));
              testkit::SendKey(VK_RETURN);
            }),
        });
    testkit::SendCommand(p.main(), kIdOptions);
    ASSERT_TRUE(script.done());
  }
  EXPECT_EQ(p.data.settings().QemuDefaultParameters, L"-boot d");
}

TEST(Keys, EnterOnCancelOrEscLeavesTheDataFilesByteForByte) {
  UiProgram p(TenEntries());
  p.form.SaveConfiguration();
  const std::vector<char> entries = Bytes(p.state.entries_file);
  const std::vector<char> configuration = Bytes(p.state.configuration_file);
  ASSERT_FALSE(entries.empty());
  ASSERT_FALSE(configuration.empty());
  ListView_SetItemState(p.list(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  {
    // Enter presses the push button that has the focus: Cancel, reached backwards from the name.
    testkit::WindowScript script(kEntryEditorClass, {
                                                        Do([](HWND) {
                                                          testkit::SendText(L"Changed");
                                                          for (int i = 0; i < 3; ++i) testkit::SendKey(VK_TAB, testkit::kShift);
                                                        }),
                                                        Do([](HWND editor) {
                                                          EXPECT_EQ(::GetFocus(), Control(editor, IDCANCEL));
                                                          testkit::SendKey(VK_RETURN);
                                                        }),
                                                    });
    testkit::SendCommand(p.main(), kIdEdit);
    ASSERT_TRUE(script.done());
  }
  {
    testkit::WindowScript script(kOptionsClass, {
                                                    Do([](HWND options) { GoTo(Option(options, kOptWaitEdit)); }),
                                                    Do([](HWND) { testkit::SendText(L"1234"); }),
                                                    // Space toggles the check box with the focus.
                                                    Do([](HWND) { testkit::SendKey(VK_TAB); }),
                                                    Do([](HWND options) {
                                                      EXPECT_EQ(::GetFocus(), Option(options, kOptLock));
                                                      testkit::SendKey(VK_SPACE);
                                                    }),
                                                    Do([](HWND options) {
                                                      EXPECT_EQ(::SendMessageW(Option(options, kOptLock),
                                                                               BM_GETCHECK, 0, 0),
                                                                BST_UNCHECKED);
                                                      testkit::SendKey(VK_ESCAPE);
                                                    }),
                                                });
    testkit::SendCommand(p.main(), kIdOptions);
    ASSERT_TRUE(script.done());
  }
  EXPECT_EQ(Bytes(p.state.entries_file), entries);
  EXPECT_EQ(Bytes(p.state.configuration_file), configuration);
  EXPECT_TRUE(p.data.settings().LockTheVolumes);
}

// Steps that put another program in front and come back to `dialog`: the focus must be on
// `expected` afterwards.
std::vector<Step> AwayAndBack(testkit::OtherProgram& other, std::function<HWND(HWND)> expected) {
  // Asked again at each tick until it is so: a program just started may not take the front yet.
  return {
      [&other](HWND) {
        if (::GetForegroundWindow() == other.window()) return true;
        ::SetForegroundWindow(other.window());
        return false;
      },
      [expected](HWND dialog) {
        if (::GetForegroundWindow() != dialog) {
          ::SetForegroundWindow(dialog);
          return false;
        }
        EXPECT_EQ(::GetFocus(), expected(dialog));
        return true;
      },
  };
}

// A box or dialog of this thread (an open-file dialog, say) cancelled once it is shown.
Step CancelTheOpenDialog() {
  return [](HWND) {
    HWND box = testkit::FindThreadDialog();
    if (!box) return false;
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    return true;
  };
}

// Waits until `dialog` is in front again with the focus on `expected`.
Step FocusBackOn(std::function<HWND(HWND)> expected) {
  return [expected](HWND dialog) {
    if (testkit::FindThreadDialog() || ::GetForegroundWindow() != dialog) return false;
    EXPECT_EQ(::GetFocus(), expected(dialog)) << ::GetDlgCtrlID(::GetFocus());
    return true;
  };
}

TEST(Focus, TheEditorGivesTheFocusBackWhereItWas) {
  StickRoom drives;
  UiProgram p(TenEntries(), drives.room);
  testkit::OtherProgram other;
  ASSERT_NE(other.window(), nullptr);
  const auto memory = [](HWND editor) { return Control(editor, kEdMemory); };
  std::vector<Step> steps = {
      Do([](HWND editor) { testkit::SendKey(AccessKeyOf(Control(editor, kEdQemu)), testkit::kAlt); }),
      Do([](HWND editor) { GoTo(Control(editor, kEdMemory)); }),
  };
  for (Step& s : AwayAndBack(other, memory)) steps.push_back(std::move(s));
  // A cancelled browse for the hard-disk image: back on its button.
  steps.push_back(Do([](HWND editor) {
    GoTo(Control(editor, kEdHdd));
    testkit::SendKey(VK_TAB);
    testkit::SendKey(VK_SPACE);
  }));
  steps.push_back(CancelTheOpenDialog());
  steps.push_back(FocusBackOn([](HWND editor) { return Control(editor, kEdBrowseHdd); }));
  // The ISO dialog, cancelled: back on the CD/DVD list.
  steps.push_back(Do([](HWND editor) {
    GoTo(Control(editor, kEdCdrom));
    testkit::SendKey(VK_END);
  }));
  steps.push_back(CancelTheOpenDialog());
  steps.push_back(FocusBackOn([](HWND editor) { return Control(editor, kEdCdrom); }));
  // The first-free-port information of a VirtualBox drive, closed with Enter: back on the list.
  steps.push_back(Do([](HWND editor) { testkit::SendKey(AccessKeyOf(Control(editor, kEdVirtualBox)), testkit::kAlt); }));
  steps.push_back(Do([](HWND editor) {
    GoTo(Control(editor, kEdFirstDrive));
    testkit::SendKey(VK_DOWN);
  }));
  steps.push_back([](HWND) {
    HWND info = ::FindWindowW(L"TfrmInfoMess", nullptr);
    if (!info || ::GetForegroundWindow() != info) return false;
    testkit::SendKey(VK_RETURN);
    return true;
  });
  steps.push_back([](HWND editor) {
    if (::FindWindowW(L"TfrmInfoMess", nullptr) || ::GetForegroundWindow() != editor) return false;
    EXPECT_EQ(::GetFocus(), Control(editor, kEdFirstDrive));
    return true;
  });
  steps.push_back(Do([](HWND) { testkit::SendKey(VK_ESCAPE); }));
  testkit::WindowScript script(kEntryEditorClass, std::move(steps));
  testkit::SendCommand(p.main(), kIdAdd);
  EXPECT_TRUE(script.done());
}

TEST(Focus, TheOptionsGiveTheFocusBackWhereItWas) {
  UiProgram p(TenEntries());
  testkit::OtherProgram other;
  ASSERT_NE(other.window(), nullptr);
  const auto field = [](HWND options) { return Option(options, kOptVBoxExeEdit); };
  std::vector<Step> steps = {Do([](HWND options) { GoTo(Option(options, kOptVBoxExeEdit)); })};
  for (Step& s : AwayAndBack(other, field)) steps.push_back(std::move(s));
  steps.push_back(Do([](HWND) {
    testkit::SendKey(VK_TAB);
    testkit::SendKey(VK_SPACE);
  }));
  steps.push_back(CancelTheOpenDialog());
  steps.push_back(FocusBackOn([](HWND options) { return Option(options, kOptVBoxBrowse); }));
  steps.push_back(Do([](HWND) { testkit::SendKey(VK_ESCAPE); }));
  testkit::WindowScript script(kOptionsClass, std::move(steps));
  testkit::SendCommand(p.main(), kIdOptions);
  EXPECT_TRUE(script.done());
}

// The controls Tab reaches from the first one, in order, once round.
std::vector<int> TabOrder(HWND dialog) {
  std::vector<int> order;
  HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
  for (HWND c = first; c; c = ::GetNextDlgTabItem(dialog, c, FALSE)) {
    order.push_back(::GetDlgCtrlID(c));
    if (::GetNextDlgTabItem(dialog, c, FALSE) == first || order.size() > 64) break;
  }
  return order;
}

// Each control after the previous one on screen: below it, or on its row to its right.
void ExpectScreenOrder(HWND dialog, const std::vector<int>& order) {
  for (std::size_t i = 1; i < order.size(); ++i) {
    RECT a{}, b{};
    ::GetWindowRect(Control(dialog, order[i - 1]), &a);
    ::GetWindowRect(Control(dialog, order[i]), &b);
    const bool same_row = b.top < a.bottom && a.top < b.bottom;
    EXPECT_TRUE(same_row ? b.left >= a.right : b.top >= a.top) << order[i - 1] << " then " << order[i];
  }
}

TEST(TabOrder, EveryDialogTabsInTheOrderItsControlsShow) {
  UiProgram p(TenEntries());
  p.data.settings().ShowSecondDriveOption = true;
  p.data.settings().ShowCPUVirtualizationOption = true;
  p.data.settings().DefaultVMType = VMType::VirtualBox;
  const std::vector<int> virtualbox = {kEdVirtualBox, kEdQemu, kEdName, kEdMode, kEdVmPath, kEdBrowseVm,
                                       kEdFirstDrive, kEdSecondDrive, kEdCpuVirtualization, kEdRun, kEdPriority,
                                       IDOK, IDCANCEL};
  const std::vector<int> qemu = {kEdVirtualBox, kEdQemu,   kEdName,     kEdExeParams, kEdFirstDrive, kEdSecondDrive,
                                 kEdHdd,        kEdBrowseHdd, kEdCdrom,  kEdMemory,    kEdAudio,      kEdFirmware,
                                 kEdRun,        kEdPriority, IDOK,       IDCANCEL};
  testkit::WindowScript editor(
      kEntryEditorClass,
      {
          Do([](HWND editor) { GoTo(Control(editor, kEdMode)); }),
          Do([](HWND) { testkit::SendKey(VK_DOWN); }),  // mode 1: the VM path and its button
          Do([&](HWND editor) {
            EXPECT_EQ(TabOrder(editor), virtualbox);
            ExpectScreenOrder(editor, virtualbox);
            testkit::SendKey(AccessKeyOf(Control(editor, kEdQemu)), testkit::kAlt);
          }),
          Do([&](HWND editor) {
            EXPECT_EQ(TabOrder(editor), qemu);
            ExpectScreenOrder(editor, qemu);
            testkit::SendKey(VK_ESCAPE);
          }),
      });
  testkit::SendCommand(p.main(), kIdAdd);
  EXPECT_TRUE(editor.done());

  std::vector<int> options;
  // Of the two default-type buttons Tab takes the one that is down; arrows move between them.
  for (OptionsControl c : {kOptWaitEdit, kOptLock, kOptSecondDrive, kOptBackup, kOptDontWarn, kOptVirtualBoxButton,
                           kOptOnlyUsb, kOptAutomaticFont, kOptEscapeKey, kOptLanguageList,
                           kOptVBoxExeEdit, kOptVBoxBrowse, kOptAutodetect, kOptUseVBoxManage, kOptDirectly,
                           kOptCpuVirtualization, kOptRemoveDrive, kOptQemuExeEdit, kOptQemuBrowse, kOptParamsEdit,
                           kOptLogs, kOptOk, kOptCancel}) {
    options.push_back(OptionsForm::ControlId(c));
  }
  testkit::WindowScript options_script(kOptionsClass, {Do([&](HWND dialog) {
                                                         // "Choose font" is greyed while the font is automatic.
                                                         EXPECT_EQ(TabOrder(dialog), options);
                                                         ExpectScreenOrder(dialog, options);
                                                         testkit::SendKey(VK_ESCAPE);
                                                       })});
  testkit::SendCommand(p.main(), kIdOptions);
  EXPECT_TRUE(options_script.done());

  // The information dialog: OK, then its check box on the left.
  InfoMessForm info(::GetModuleHandleW(nullptr), p.os.desktop, p.form.faults());
  std::vector<int> info_order;
  testkit::WindowScript info_script(L"TfrmInfoMess", {Do([&](HWND dialog) {
                                      info_order = TabOrder(dialog);
                                      testkit::SendKey(VK_ESCAPE);
                                    })});
  ShowInformation(info, p.data.language(), Msg::InfoStart, reinterpret_cast<WindowHandle>(p.main()));
  EXPECT_TRUE(info_script.done());
  EXPECT_EQ(info_order, (std::vector<int>{100, IDOK}));
}

}  // namespace
}  // namespace kelvane
