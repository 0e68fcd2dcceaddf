/*
 * Runs the options dialog as a modal Win32 window. ShowModal creates the window and its controls
 * from kControls, sets their captions, access keys and values, lays them out, and runs its own
 * message loop until OK, Cancel or closing sets done_. Arrange makes the font and glyphs at the
 * current DPI, measures the captions and applies LayOutOptions; WM_DPICHANGED runs it again.
 * Controls are read back only on OK into a copy of values_, which replaces values_ only when
 * CheckOptions passes; the method and the font are kept in values_ as they change.
 * RunOptionsDialog fills the values from the settings and hands an accepted result to
 * ApplyOptions.
 */
#include "ui/options_form.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "app/app_info.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "start/start_log.h"
#include "text/paths.h"
#include "ui/dialog_text.h"
#include "ui/dpi.h"
#include "ui/drop_target.h"
#include "ui/main_form.h"
#include "ui/main_list_view.h"
#include "ui/modal_loop.h"
#include "ui/model/access_keys.h"
#include "ui/model/layout.h"
#include "ui/model/options_apply.h"
#include "ui/model/web_page.h"
#include "ui/resource_ids.h"

namespace kelvane {
namespace {

// Used when the document's Options/Width is not an integer.
constexpr int kDesignedOptionsWidth = 590;
// Control ids follow the OptionsControl order from this base; ControlId gives OK and Cancel the
// standard IDOK and IDCANCEL instead.
constexpr int kFirstControlId = 100;
// The font of the dialog as designed, in pixels at 100 %.
constexpr int kFontPixels = 11;
// The language list's label and two group captions are not translated.
constexpr wchar_t kLanguageLabel[] = L"Choose interface language:";

// The kind picks the window class and base style of each control and decides which controls get
// access keys.
enum class Kind { Group, Label, Edit, List, Check, MethodCheck, Toggle, Button, DefaultButton };

struct ControlRow {
  OptionsControl id;
  Kind kind;
  // Added to the kind's style. WS_GROUP on the VirtualBox button starts the radio group of the two
  // type toggles, and WS_GROUP on OnlyUsb ends it. ES_NUMBER limits the wait edit to digits.
  DWORD extra_style = 0;
};

// Creation order is the tab order.
constexpr ControlRow kControls[] = {
    {kOptGeneralGroup, Kind::Group},
    {kOptWaitLabel, Kind::Label},
    {kOptWaitEdit, Kind::Edit, ES_NUMBER},
    {kOptLock, Kind::Check},
    {kOptSecondDrive, Kind::Check},
    {kOptBackup, Kind::Check},
    {kOptDontWarn, Kind::Check},
    {kOptTypeGroup, Kind::Group},
    {kOptVirtualBoxButton, Kind::Toggle, WS_GROUP},
    {kOptQemuButton, Kind::Toggle},
    {kOptOnlyUsb, Kind::Check, WS_GROUP},
    {kOptAutomaticFont, Kind::Check},
    {kOptChooseFont, Kind::Button},
    {kOptEscapeKey, Kind::Check},
    {kOptLanguageLabel, Kind::Label},
    {kOptLanguageList, Kind::List},
    {kOptVirtualBoxGroup, Kind::Group},
    {kOptVBoxExeLabel, Kind::Label},
    {kOptVBoxExeEdit, Kind::Edit},
    {kOptVBoxBrowse, Kind::Button},
    {kOptMethodGroup, Kind::Group},
    {kOptAutodetect, Kind::MethodCheck},
    {kOptUseVBoxManage, Kind::MethodCheck},
    {kOptDirectly, Kind::MethodCheck},
    {kOptCpuVirtualization, Kind::Check},
    {kOptRemoveDrive, Kind::Check},
    {kOptQemuGroup, Kind::Group},
    {kOptQemuExeLabel, Kind::Label},
    {kOptQemuExeEdit, Kind::Edit},
    {kOptQemuBrowse, Kind::Button},
    {kOptParamsLabel, Kind::Label},
    {kOptParamsEdit, Kind::Edit},
    {kOptLogs, Kind::Button},  // bottom left: before OK in the tab order, as on the screen
    {kOptOk, Kind::DefaultButton},
    {kOptCancel, Kind::Button},
};

// Groups, check boxes, toggles and push buttons are all of the button class; only their styles
// differ.
const wchar_t* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::Label: return WC_STATICW;
    case Kind::Edit: return WC_EDITW;
    case Kind::List: return WC_COMBOBOXW;
    default: return WC_BUTTONW;
  }
}

DWORD StyleOf(Kind kind) {
  switch (kind) {
    case Kind::Group: return BS_GROUPBOX;
    case Kind::Label: return SS_LEFT;
    case Kind::Edit: return WS_TABSTOP | ES_AUTOHSCROLL;
    case Kind::List: return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Multi-line: a caption wider than the dialog wraps instead of being cut.
    case Kind::Check: return WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
    // The three method boxes act as one choice, which the dialog keeps.
    case Kind::MethodCheck: return WS_TABSTOP | BS_CHECKBOX | BS_MULTILINE;
    // Auto radio buttons drawn as push buttons: the two type buttons look like buttons, but
    // pressing one releases the other within their WS_GROUP.
    case Kind::Toggle: return WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
    case Kind::Button: return WS_TABSTOP | BS_PUSHBUTTON;
    case Kind::DefaultButton: return WS_TABSTOP | BS_DEFPUSHBUTTON;
  }
  // Not reached for the kinds above; kept so that every path returns a style.
  return 0;
}

// The buffer has room for the terminating NUL. It is cut to the count actually copied, and a
// negative length counts as 0, giving an empty string.
std::wstring WindowText(HWND w) {
  const int length = ::GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(w, text.data(), length + 1)));
  return text;
}

// "Exe files (*.exe)|*.exe|..." as the open dialog wants it: pairs ended by NULs.
std::wstring OpenDialogFilter(const std::wstring& filter) {
  // Every '|' becomes a NUL, and two more NULs end the last string and the list. For example,
  // "A|*.a" becomes "A", "*.a", then an empty string.
  std::wstring result = filter;
  std::replace(result.begin(), result.end(), L'|', L'\0');
  result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

// A negative colour names a system colour (its low byte), as the configuration stores it.
COLORREF ResolveColour(std::int32_t colour) {
  // A non-negative value is used as the COLORREF unchanged.
  return colour < 0 ? ::GetSysColor(colour & 0xFF) : static_cast<COLORREF>(colour);
}

}  // namespace

// OK and Cancel use the standard ids, which OnCommand and the Esc and Enter keys rely on; every
// other control gets the base plus its enum value.
int OptionsForm::ControlId(OptionsControl c) {
  if (c == kOptOk) return IDOK;
  if (c == kOptCancel) return IDCANCEL;
  return kFirstControlId + static_cast<int>(c);
}

OptionsForm::OptionsForm(const Services& services, std::vector<LanguageChoice> languages, OptionsValues values)
    : s_(services),
      languages_(std::move(languages)),
      values_(std::move(values)),
      window_(*this, services.faults),
      vbox_edit_(*this, services.faults),
      qemu_edit_(*this, services.faults) {}

// Destroying the window here also covers any path that leaves the form without ShowModal's own
// cleanup.
OptionsForm::~OptionsForm() { window_.Destroy(); }

int OptionsForm::Scaled(int design) const { return ScaleForDpi(design, dpi_); }

std::optional<OptionsValues> OptionsForm::ShowModal(HWND owner, int dpi) {
  owner_ = owner;
  dpi_ = owner_dpi_ = dpi;
  const WindowClassInfo window_class{.name = kOptionsClass, .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  // Refuses a second ShowModal while a window already exists, or when the window class cannot be
  // registered.
  if (window_ || !decltype(window_)::Register(s_.instance, window_class)) return std::nullopt;
  const std::wstring caption = s_.language.GetLangText(LangSection::Options, {"Caption"}, "Options");
  // Made over its owner, so that it starts on the owner's monitor.
  const Rect over = owner ? WindowRect(owner) : Rect{};
  // The position only puts the window on the owner's monitor, and the 100 by 100 size is a
  // placeholder; LayOut sets the final size and place.
  HWND window = window_.Create(s_.instance, kOptionsClass,
                               {.ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, .title = caption.c_str(),
                                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, .x = over.left,
                                .y = over.top, .width = 100, .height = 100, .parent = owner});
  if (!window) return std::nullopt;
  // If a control cannot be created, the window and the controls made so far go away and the dialog
  // counts as cancelled.
  if (!CreateControls(window)) {
    window_.Destroy();
    return std::nullopt;
  }
  // The order matters: captions are set first, then access keys are added to them, then values are
  // filled, and only then does layout measure the final captions.
  Translate();
  GiveAccessKeys();
  Fill();
  LayOut(nullptr);

  // Modal: the owner is disabled while the dialog runs its own loop.
  const bool owner_enabled = owner && ::IsWindowEnabled(owner);
  if (owner_enabled) ::EnableWindow(owner, FALSE);
  // Reset on every showing, because OK, Cancel and WM_CLOSE only ever set these flags.
  done_ = accepted_ = false;
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::SetFocus(controls_[kOptOk]);
  // The loop ends when OK, Cancel or closing sets done_; TranslateKeys sees each message first.
  RunModalLoop(done_, [this](MSG& msg) { return TranslateKeys(msg); });
  // The owner is re-enabled before the dialog is destroyed, so Windows can hand activation back to
  // it rather than to another application.
  if (owner_enabled) ::EnableWindow(owner, TRUE);
  window_.Destroy();
  // The handles died with the window, so the array is cleared.
  controls_ = {};
  if (owner) ::SetActiveWindow(owner);
  // Cancel, closing, or a loop ended without a passing OK all return nothing, and the settings
  // stay untouched.
  if (!accepted_) return std::nullopt;
  return values_;
}

bool OptionsForm::TranslateKeys(MSG& msg) {
  HWND window = window_.get();
  if (!window) return false;
  // Only keys meant for the dialog or one of its controls are handled.
  const bool ours = msg.hwnd == window || ::IsChild(window, msg.hwnd);
  // F1 without modifiers in any control: the help page.
  if (ours && msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && ::GetKeyState(VK_CONTROL) >= 0 &&
      ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
    // GetKeyState is negative while a key is down, so the checks above mean F1 was pressed with no
    // Ctrl, Shift or Alt. The help addresses are tried in order, and a failure shows its own
    // warning.
    OpenWebPage(reinterpret_cast<WindowHandle>(window), {kHelpPageAddresses.begin(), kHelpPageAddresses.end()},
                s_.internet, s_.boxes, s_.language);
    // Returning true consumes the key so that no control also acts on F1.
    return true;
  }
  // Other messages go to the dialog keys (Tab, Enter and Esc navigation) or are left to the loop.
  return dialog_keys_.Translate(window, msg);
}

bool OptionsForm::CreateControls(HWND window) {
  for (const ControlRow& control : kControls) {
    // Edits get the sunken client edge. Each control's id comes from ControlId, so WM_COMMAND can
    // map it back.
    const DWORD ex_style = control.kind == Kind::Edit ? WS_EX_CLIENTEDGE : 0;
    HWND c = ::CreateWindowExW(ex_style, ClassOf(control.kind), L"",
                               WS_CHILD | WS_VISIBLE | StyleOf(control.kind) | control.extra_style, 0, 0, 10, 10, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.id))), s_.instance,
                               nullptr);
    if (!c) return false;
    // Stored by enum value, so controls_ can be indexed with any OptionsControl.
    controls_[control.id] = c;
  }
  // The settings keep no more of these (the configuration file reads this much back).
  ::SendMessageW(controls_[kOptWaitEdit], EM_LIMITTEXT, kWaitTimeFieldLength, 0);
  ::SendMessageW(controls_[kOptVBoxExeEdit], EM_LIMITTEXT, kMaxExecutablePathLength, 0);
  ::SendMessageW(controls_[kOptQemuExeEdit], EM_LIMITTEXT, kMaxExecutablePathLength, 0);
  ::SendMessageW(controls_[kOptParamsEdit], EM_LIMITTEXT, kMaxQemuDefaultParametersLength, 0);
  ::SendMessageW(controls_[kOptLanguageList], CB_SETMINVISIBLE, 12, 0);
  // Files dropped on the executables' fields.
  for (OptionsControl edit : {kOptVBoxExeEdit, kOptQemuExeEdit}) AcceptDroppedFiles(controls_[edit], s_.message_filter);
  // The executables' edits are subclassed so their WM_DROPFILES reaches HandleExeEdit.
  vbox_edit_.Install(controls_[kOptVBoxExeEdit]);
  qemu_edit_.Install(controls_[kOptQemuExeEdit]);

  tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, s_.instance, nullptr);
  // Tooltips for both browse buttons and the parameters edit. Their text is asked for through
  // TTN_GETDISPINFOW, so it follows the current field content and language.
  for (OptionsControl c : {kOptVBoxBrowse, kOptQemuBrowse, kOptParamsEdit}) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND makes uId the control's handle. TTF_SUBCLASS lets the tooltip watch the
    // control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(controls_[c]);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  return true;
}

// Each caption comes from the Options section of the language document, with an English fallback;
// the program names and the browse buttons' "..." stay fixed.
void OptionsForm::Translate() {
  const Language& l = s_.language;
  // Sets the plain caption; access keys are added afterwards by GiveAccessKeys.
  const auto set = [&](OptionsControl c, const std::wstring& text) { ::SetWindowTextW(controls_[c], text.c_str()); };
  set(kOptGeneralGroup, l.GetLangText(LangSection::Options, {"Groupboxes", "General"}, "General"));
  set(kOptWaitLabel,
      l.GetLangText(LangSection::Options, {"Labels", "WaitTime"}, "Wait time to flush system data before dismounting (ms):"));
  set(kOptLock, l.GetLangText(LangSection::Options, {"Checkboxes", "LockVol"},
                              "Lock the volumes on the drive before dismounting (safe but sometimes slow)"));
  set(kOptSecondDrive, l.GetLangText(LangSection::Options, {"Checkboxes", "SecDrive"}, "Show a second drive option"));
  set(kOptBackup, l.GetLangText(LangSection::Options, {"Checkboxes", "BackupOldEntries"},
                                "Backup the old entries before saving the new ones"));
  set(kOptDontWarn,
      l.GetLangText(LangSection::Options, {"Checkboxes", "DontWarn"},
                    "Don't warn when not able to save the configuration or the entries file (read only medium)"));
  set(kOptTypeGroup,
      l.GetLangText(LangSection::Options, {"Groupboxes", "DefaultVMType"}, "Default VM type when adding a new entry"));
  set(kOptVirtualBoxButton, L"  VirtualBox");
  set(kOptQemuButton, L"  QEMU");
  set(kOptOnlyUsb, l.GetLangText(LangSection::Options, {"Checkboxes", "OnlyUSB"}, "List only USB drives"));
  set(kOptAutomaticFont, l.GetLangText(LangSection::Options, {"Checkboxes", "AutomaticFont"},
                                       "Font size, style and color will be set automatically"));
  set(kOptChooseFont, l.GetLangText(LangSection::Options, {"Buttons", "ChooseFont"}, "Choose font"));
  set(kOptEscapeKey, l.GetLangText(LangSection::Options, {"Checkboxes", "EscapeKey"}, "Escape key closes the main window"));
  set(kOptLanguageLabel, kLanguageLabel);
  set(kOptVirtualBoxGroup, L"VirtualBox");
  set(kOptVBoxExeLabel, l.GetLangText(LangSection::Options, {"Labels", "ExePath"}, "Exe path:"));
  set(kOptVBoxBrowse, L"...");
  set(kOptMethodGroup, l.GetLangText(LangSection::Options, {"Groupboxes", "UpdateVMMethod"},
                                     "Method to update the VM configuration file (*.vbox)"));
  set(kOptAutodetect, l.GetLangText(LangSection::Options, {"Checkboxes", "AutodetectMethod"},
                                    "try to autodetect the most appropriate for the given situation"));
  set(kOptUseVBoxManage,
      l.GetLangText(LangSection::Options, {"Checkboxes", "UseVBMethod"}, "use VBoxManage.exe command line (slower)"));
  set(kOptDirectly, l.GetLangText(LangSection::Options, {"Checkboxes", "DirectWrtMethod"},
                                  "directly (faster, but VB Manager must be closed)"));
  set(kOptCpuVirtualization, l.GetLangText(LangSection::Options, {"Checkboxes", "VirtOpt"},
                                           "Add \"Enable VT-x/AMD-V\" option to the Add/Edit window"));
  set(kOptRemoveDrive,
      l.GetLangText(LangSection::Options, {"Checkboxes", "RemDrives"}, "Remove the drive(s) from the VM after closing"));
  set(kOptQemuGroup, L"QEMU");
  set(kOptQemuExeLabel, l.GetLangText(LangSection::Options, {"Labels", "ExePath"}, "Exe path:"));
  set(kOptQemuBrowse, L"...");
  set(kOptParamsLabel, l.GetLangText(LangSection::Options, {"Labels", "DefCommParam"}, "The default command line parameters:"));
  set(kOptOk, l.GetLangText(LangSection::Options, {"Buttons", "OK"}, "OK"));
  set(kOptCancel, l.GetLangText(LangSection::Options, {"Buttons", "Cancel"}, "Cancel"));
  set(kOptLogs, MessageText(l, Msg::LogsButton));
}

// Labels, check boxes, method boxes, toggles and every button except Cancel get keys. Groups,
// edits and the list have none. Cancel answers to Esc instead.
void OptionsForm::GiveAccessKeys() {
  std::vector<OptionsControl> keyed;
  for (const ControlRow& control : kControls) {
    if (control.kind == Kind::Label || control.kind == Kind::Check || control.kind == Kind::MethodCheck ||
        control.kind == Kind::Toggle || (control.kind == Kind::Button && control.id != kOptCancel)) {
      keyed.push_back(control.id);
    }
  }
  std::vector<std::wstring> captions;
  for (OptionsControl c : keyed) captions.push_back(TextOf(c));
  // All captions are passed in one call and the results are taken back by index, so WithAccessKeys
  // must return one caption per input in the same order.
  const std::vector<std::wstring> with_keys = WithAccessKeys(captions);
  for (std::size_t i = 0; i < keyed.size(); ++i) ::SetWindowTextW(controls_[keyed[i]], with_keys[i].c_str());
}

void OptionsForm::Fill() {
  const OptionsValues& v = values_;
  ::SetWindowTextW(controls_[kOptWaitEdit], v.wait_time.c_str());
  SetChecked(kOptLock, v.lock_volumes);
  SetChecked(kOptSecondDrive, v.second_drive);
  SetChecked(kOptBackup, v.backup);
  SetChecked(kOptDontWarn, v.dont_warn);
  // Anything other than Qemu shows as VirtualBox, so exactly one toggle is down.
  SetChecked(kOptVirtualBoxButton, v.default_type != VMType::Qemu);
  SetChecked(kOptQemuButton, v.default_type == VMType::Qemu);
  SetChecked(kOptOnlyUsb, v.only_usb);
  SetChecked(kOptAutomaticFont, v.automatic_font);
  ::EnableWindow(controls_[kOptChooseFont], !v.automatic_font);
  SetChecked(kOptEscapeKey, v.escape_closes);
  // Items are added in languages_ order, so the list's index equals the index into the vector that
  // FillOptions and ApplyOptions use.
  for (const LanguageChoice& choice : languages_) {
    ::SendMessageW(controls_[kOptLanguageList], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.display_text.c_str()));
  }
  ::SendMessageW(controls_[kOptLanguageList], CB_SETCURSEL, static_cast<WPARAM>(v.language), 0);
  ::SetWindowTextW(controls_[kOptVBoxExeEdit], v.virtualbox_path.c_str());
  // The method boxes are plain BS_CHECKBOX, so their marks come only from values_.method.
  ShowMethod();
  SetChecked(kOptCpuVirtualization, v.cpu_virtualization);
  SetChecked(kOptRemoveDrive, v.remove_drive);
  ::SetWindowTextW(controls_[kOptQemuExeEdit], v.qemu_path.c_str());
  ::SetWindowTextW(controls_[kOptParamsEdit], v.default_parameters.c_str());
}

OptionsMeasures OptionsForm::Measure() const {
  // font_ is set by Arrange before it calls Measure, so captions are measured with the font the
  // controls will use.
  HFONT font = static_cast<HFONT>(font_.get());
  OptionsMeasures m;
  m.dpi = dpi_;
  m.text_height = LineHeight(window_.get(), font);
  m.check_box_extra = Scaled(20);
  m.glyph = ArtworkSize(dpi_);
  for (const ControlRow& control : kControls) {
    // Edits and the list have no caption to measure, so their widths stay 0.
    if (control.kind == Kind::Edit || control.kind == Kind::List) continue;
    m.text[control.id] = MeasureText(controls_[control.id], font, TextOf(control.id)).cx;
  }
  // The dialog's width from the document, limited as designed; the frame is not client area.
  const int frame_width = FramedSize(window_.get(), 0, 0, dpi_).width;
  // The width is read from the document, falls back to 590 if it is not an integer, and is clamped
  // to 100..1000 design pixels. For example, "1200" becomes 1000 before scaling. The frame is then
  // subtracted.
  const int document_width = std::clamp(
      ParseLangInteger(s_.language.GetLangText(LangSection::Options, {"Width"}, "590")).value_or(kDesignedOptionsWidth), 100,
      1000);
  m.client_width = Scaled(document_width) - frame_width;
  // At most the work area of the monitor it opens on.
  const std::vector<MonitorArea> monitors = DisplayMonitors();
  // The monitor under the owner, or under the dialog when there is no owner, bounds the width; its
  // work area minus the frame is the largest client width.
  const Rect over = WindowRect(owner_ ? owner_ : window_.get());
  m.max_client_width = monitors[MonitorOf(over, monitors)].work.width() - frame_width;
  // Captures this and the font, so it is valid only while the form and font_ live; LayOutOptions
  // calls it right away.
  m.wrapped_height = [this, font](OptionsControl c, int width) {
    HDC dc = ::GetDC(controls_[c]);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT rc{0, 0, width, 0};
    const std::wstring text = TextOf(c);
    ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(controls_[c], dc);
    // DT_CALCRECT only measures: the rectangle's bottom becomes the height of the caption
    // word-wrapped at width. The font is put back before the DC is released.
    return static_cast<int>(rc.bottom);
  };
  return m;
}

Size OptionsForm::Arrange() {
  HWND window = window_.get();
  // The font is made at the current DPI and sent to every control before it replaces font_, so the
  // previous font is freed only once no control uses it.
  win32::UniqueGdiObject font(CreateDialogFont(kFontPixels, dpi_));
  for (HWND c : controls_) ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  font_ = std::move(font);
  // The type buttons' glyphs: the list's images of the two types, beside the captions.
  const int glyph = ArtworkSize(dpi_);
  // Each type button gets an image list holding its type's icon at the glyph size. The list is
  // stored in a member because the button keeps using it, and the previous list is freed only
  // after the button has the new one.
  for (auto [button, resource, images] : {std::tuple{kOptVirtualBoxButton, IDI_LIST_VIRTUALBOX, &virtualbox_glyph_},
                                          std::tuple{kOptQemuButton, IDI_LIST_QEMU, &qemu_glyph_}}) {
    UniqueImageList list(::ImageList_Create(glyph, glyph, ILC_COLOR32 | ILC_MASK, 1, 0));
    ::ImageList_AddIcon(list.get(), LoadArtwork(s_.instance, resource, glyph).get());
    // The glyph is aligned left with a scaled left margin of 4, which the captions' leading spaces
    // leave room for.
    BUTTON_IMAGELIST image{list.get(), {Scaled(4), 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    ::SendMessageW(controls_[button], BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
    *images = std::move(list);
  }

  const OptionsLayout layout = LayOutOptions(Measure());
  const int line = LineHeight(window, static_cast<HFONT>(font_.get()));
  for (int c = 0; c < kOptControlCount; ++c) {
    const Rect& r = layout.controls[c];
    // A drop-down list's height includes its list: a dozen lines at least.
    const int height = c == kOptLanguageList ? r.height() + std::max(Scaled(200), 12 * (line + 2)) : r.height();
    ::MoveWindow(controls_[c], r.left, r.top, r.width(), height, FALSE);
  }
  // The outer size, frame included, at the current DPI, for SetWindowPos or PlaceOver.
  return FramedSize(window, layout.client_width, layout.client_height, dpi_);
}

void OptionsForm::LayOut(const POINT* at) {
  HWND window = window_.get();
  // A point comes from WM_DPICHANGED: the suggested top-left is used with the size Arrange
  // computes.
  if (at) {
    const Size size = Arrange();
    ::SetWindowPos(window, nullptr, at->x, at->y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // Centred on the main window, inside its monitor's work area, at that monitor's scaling.
    PlaceOver(
        window, owner_,
        [&](int dpi) {
          // dpi_ is set before Arrange, since Arrange scales everything by dpi_.
          dpi_ = dpi;
          return Arrange();
        },
        owner_dpi_);
  }
  ::InvalidateRect(window, nullptr, TRUE);
}

std::wstring OptionsForm::TextOf(OptionsControl c) const { return WindowText(controls_[c]); }

// An indeterminate state counts as unchecked.
bool OptionsForm::Checked(OptionsControl c) const {
  return ::SendMessageW(controls_[c], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void OptionsForm::SetChecked(OptionsControl c, bool on) {
  ::SendMessageW(controls_[c], BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Exactly one of the three boxes ends up checked: the one matching values_.method.
void OptionsForm::ShowMethod() {
  SetChecked(kOptAutodetect, values_.method == UpdateMethod::Autodetect);
  SetChecked(kOptUseVBoxManage, values_.method == UpdateMethod::VBoxManage);
  SetChecked(kOptDirectly, values_.method == UpdateMethod::Direct);
}

void OptionsForm::Warn(const MessageBoxRequest& box) { s_.boxes.Show(box); }

void OptionsForm::FocusField(HWND field) {
  ::SetFocus(field);
  // Only fields created with ES_AUTOHSCROLL, which are the edits, get their whole text selected;
  // the language list only takes the focus.
  if (::GetWindowLongPtrW(field, GWL_STYLE) & ES_AUTOHSCROLL) {
    ::SendMessageW(field, EM_SETSEL, 0, -1);
  }
}

void OptionsForm::OnCommand(int id, int code) {
  // Compares against ControlId, so the same enum is used in both directions.
  const auto is = [&](OptionsControl c) { return id == ControlId(c); };
  if (id == IDOK) {
    OnOk();
  } else if (id == IDCANCEL) {
    // Cancel, and Esc through IDCANCEL, end the loop with accepted_ still false.
    done_ = true;
  } else if (is(kOptAutomaticFont) && code == BN_CLICKED) {
    ::EnableWindow(controls_[kOptChooseFont], !Checked(kOptAutomaticFont));
  } else if (is(kOptChooseFont) && code == BN_CLICKED) {
    PickFont();
  } else if ((is(kOptAutodetect) || is(kOptUseVBoxManage) || is(kOptDirectly)) && code == BN_CLICKED) {
    // The clicked box and the current choice decide the new method; the marks are then redrawn
    // from it, because the boxes do not toggle themselves.
    const UpdateMethod clicked = is(kOptAutodetect)      ? UpdateMethod::Autodetect
                                 : is(kOptUseVBoxManage) ? UpdateMethod::VBoxManage
                                                         : UpdateMethod::Direct;
    values_.method = MethodAfterClick(values_.method, clicked);
    ShowMethod();
  } else if (is(kOptVBoxBrowse) && code == BN_CLICKED) {
    Browse(kOptVBoxExeEdit);
  } else if (is(kOptQemuBrowse) && code == BN_CLICKED) {
    Browse(kOptQemuExeEdit);
  } else if (is(kOptLogs) && code == BN_CLICKED) {
    OpenLogs();
  }
}

// The folder is made when no Start has written to it yet, so that it opens all the same.
void OptionsForm::OpenLogs() {
  // Without a logs folder nothing happens. A failing CreateDirectoryW, for example when the folder
  // exists, is ignored, since only the open below matters.
  if (s_.logs_folder.empty()) return;
  ::CreateDirectoryW(s_.logs_folder.c_str(), nullptr);
  const auto owner = reinterpret_cast<WindowHandle>(window_.get());
  // The folder is opened through the shell; if that fails, a warning names the folder.
  if (!s_.internet.OpenInBrowser(owner, s_.logs_folder)) {
    Warn(BoxOf(s_.language, Msg::CantOpenLogs, {s_.logs_folder}, owner));
  }
}

void OptionsForm::OnOk() {
  // A copy, so a refused OK leaves values_ as it was.
  OptionsValues v = values_;  // the method and the font are kept as they change
  v.wait_time = TextOf(kOptWaitEdit);
  v.lock_volumes = Checked(kOptLock);
  v.second_drive = Checked(kOptSecondDrive);
  v.backup = Checked(kOptBackup);
  v.dont_warn = Checked(kOptDontWarn);
  v.default_type = Checked(kOptQemuButton) ? VMType::Qemu : VMType::VirtualBox;
  v.only_usb = Checked(kOptOnlyUsb);
  v.automatic_font = Checked(kOptAutomaticFont);
  v.escape_closes = Checked(kOptEscapeKey);
  // CB_GETCURSEL gives -1 when nothing is selected, which CheckOptions refuses.
  v.language = static_cast<int>(::SendMessageW(controls_[kOptLanguageList], CB_GETCURSEL, 0, 0));
  v.virtualbox_path = TextOf(kOptVBoxExeEdit);
  v.cpu_virtualization = Checked(kOptCpuVirtualization);
  v.remove_drive = Checked(kOptRemoveDrive);
  v.qemu_path = TextOf(kOptQemuExeEdit);
  v.default_parameters = TextOf(kOptParamsEdit);
  // On a failed check the dialog stays open: the warning is shown and the offending field takes
  // the focus, with its text selected if it is an edit.
  if (const auto problem = CheckOptions(v, s_.files, s_.language, reinterpret_cast<WindowHandle>(window_.get()))) {
    Warn(problem->box);
    // A problem with the language focuses the list, which is the only remaining field.
    const OptionsControl field = problem->focus == OptionsField::WaitTime         ? kOptWaitEdit
                                 : problem->focus == OptionsField::VirtualBoxPath ? kOptVBoxExeEdit
                                 : problem->focus == OptionsField::QemuPath       ? kOptQemuExeEdit
                                                                                  : kOptLanguageList;
    FocusField(controls_[field]);
    return;
  }
  // Only a passing check stores the values and ends the loop as accepted.
  values_ = v;
  accepted_ = true;
  done_ = true;
}

void OptionsForm::PickFont() {
  const ListFontChoice& f = values_.font;
  LOGFONTW font{};
  // The font dialog converts heights and points at the system's DPI, whatever the monitor's.
  const int system_dpi = WindowDpi(nullptr);
  // Points to a negative pixel height, which asks for that character height. For example, 10
  // points at 96 dpi give -MulDiv(10, 96, 72), that is -13.
  font.lfHeight = -::MulDiv(f.size, system_dpi, 72);
  const LONG offered_height = font.lfHeight;
  font.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = f.italic;
  font.lfUnderline = f.underline;
  font.lfStrikeOut = f.strike_out;
  // The stored script goes in as the character set, and the stored 8-bit face name is widened
  // through the locale.
  font.lfCharSet = static_cast<BYTE>(f.script);
  ::lstrcpynW(font.lfFaceName, s_.locale.FromCodePage(f.name).c_str(), LF_FACESIZE);
  CHOOSEFONTW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window_.get();
  dialog.lpLogFont = &font;
  // CF_INITTOLOGFONTSTRUCT starts the dialog from the font above, and CF_EFFECTS adds colour,
  // underline and strike-out.
  dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  dialog.rgbColors = ResolveColour(f.colour);
  // Cancel keeps the font as it was: nothing is applied from within the dialog.
  if (!::ChooseFontW(&dialog)) return;
  ListFontChoice chosen;
  chosen.name = s_.locale.ToCodePage(font.lfFaceName);
  // OK without a change keeps the size: no rounding through pixels can move it.
  chosen.size = font.lfHeight == offered_height ? f.size : (dialog.iPointSize + 5) / 10;
  // FW_BOLD (700) or heavier counts as bold; anything lighter is stored as normal.
  chosen.bold = font.lfWeight >= FW_BOLD;
  chosen.italic = font.lfItalic != 0;
  chosen.underline = font.lfUnderline != 0;
  chosen.strike_out = font.lfStrikeOut != 0;
  // A system colour that was kept stays a system colour, so that it follows the system's theme.
  chosen.colour = dialog.rgbColors == ResolveColour(f.colour) ? f.colour : static_cast<std::int32_t>(dialog.rgbColors);
  chosen.script = font.lfCharSet;
  // The font reaches values_ only after OK in the font dialog; it is applied to the list only
  // after the options dialog's OK.
  values_.font = chosen;
}

void OptionsForm::Browse(OptionsControl edit) {
  // Called before the dialog is shown, so the start folder is chosen and the remembered file name
  // cleared even if this browse is cancelled.
  const std::wstring folder = browse_.BeginBrowse(s_.environment.Get(L"ProgramFiles"));
  const std::wstring title = s_.language.GetLangText(LangSection::Options, {"Dialogs", "LoadExe", "Title"}, "Open");
  const std::wstring filter = OpenDialogFilter(s_.language.GetLangText(
      LangSection::Options, {"Dialogs", "LoadExe", "Filter"}, "Exe files (*.exe)|*.exe|All files (*.*)|*.*"));
  // Room for the longest path Windows has: a long-path-aware program can be handed one.
  std::wstring file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window_.get();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // An empty folder, such as an unset ProgramFiles, lets the dialog pick its own start.
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  // Cancel or failure leaves the field unchanged.
  if (!::GetOpenFileNameW(&dialog)) return;
  // The buffer is cut at the first NUL, leaving just the chosen path.
  file.resize(file.find(L'\0'));
  // The picked file sets the next browse's start folder. The field gets the path, the focus and a
  // caret at its end.
  browse_.Remember(file);
  HWND field = controls_[edit];
  ::SetWindowTextW(field, file.c_str());
  ::SetFocus(field);
  ::SendMessageW(field, EM_SETSEL, file.size(), file.size());
}

void OptionsForm::OnDrop(HWND edit, const std::vector<std::wstring>& items) {  // The application comes to the front, with both windows painted.
  ::SetForegroundWindow(window_.get());
  if (owner_) ::RedrawWindow(owner_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The same checks as for any drop: exactly one item, and it must be an existing file.
  const DroppedExe dropped =
      CheckDroppedExe(items, s_.files, s_.language, reinterpret_cast<WindowHandle>(window_.get()));
  if (dropped.refusal) {
    // A refused drop only warns; the field keeps its text.
    Warn(*dropped.refusal);
    return;
  }
  // Only the VirtualBox field's drop is remembered by the open dialog.
  if (edit == controls_[kOptVBoxExeEdit]) browse_.Remember(*dropped.path);
  ::SetWindowTextW(edit, dropped.path->c_str());
  ::SetFocus(edit);
  ::SendMessageW(edit, EM_SETSEL, dropped.path->size(), dropped.path->size());
}

LRESULT OptionsForm::HandleExeEdit(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES) {
    // The dropped paths are collected from the drop handle, and the message counts as handled.
    OnDrop(w, TakeDroppedFiles(reinterpret_cast<HDROP>(wp)));
    return 0;
  }
  // Everything else continues through the edit's normal handling.
  return ::DefSubclassProc(w, msg, wp, lp);
}

LRESULT OptionsForm::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // The dialog keys' handler answers first; a value from it ends the message here.
  if (const auto answer = dialog_keys_.Handle(w, msg, wp, lp)) return *answer;
  switch (msg) {
    case WM_COMMAND:
      // The low word is the control id and the high word the notification code.
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_CLOSE:
      // The close box acts like Cancel: the loop ends with accepted_ false.
      done_ = true;
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        HWND tool = reinterpret_cast<HWND>(header->idFrom);
        // Cleared first, so the parameters edit gets empty text unless it holds the designed
        // default.
        hint_.clear();
        if (tool == controls_[kOptParamsEdit]) {
          // Only beside the designed default: another text is the user's own.
          if (DefaultParametersHintShown(TextOf(kOptParamsEdit))) {
            hint_ = s_.language.GetLangText(LangSection::Options, {"Hints", "DefaultParam"},
                                            "Basic parameters for x86/x64 version");
          }
        } else {
          // The two browse buttons are the only other tools, and both share this text.
          hint_ = s_.language.GetLangText(LangSection::Options, {"Hints", "BrowseForExe"}, "click to browse for exe");
        }
        // The tooltip copies the text before the next notification.
        info->lpszText = hint_.data();
        return 0;
      }
      // Other notifications go on to DefWindowProcW.
      break;
    }
    case WM_DPICHANGED: {
      // Another monitor's scaling: the fonts, glyphs and layout follow, at the suggested place.
      dpi_ = HIWORD(wp);
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      const POINT at{suggested->left, suggested->top};
      LayOut(&at);
      return 0;
    }
    case kCentreMessageBox:
      // The form's custom message, handled by CentreOwnedMessageBox with the message boxes'
      // caption slot.
      CentreOwnedMessageBox(w, s_.boxes.caption_slot(), s_.windows, s_.desktop);
      return 0;
  }
  return ::DefWindowProcW(w, msg, wp, lp);
}

void RunOptionsDialog(MainForm& form) {
  ProgramData& data = form.data();
  const Win32Services& os = form.services();
  // The same list and display text go to FillOptions and ApplyOptions, so the index the dialog
  // returns names the same item in both.
  std::vector<LanguageChoice> languages = ListLanguages(data.language_sources());
  const std::optional<std::wstring> display_text = data.language().DisplayText();
  const OptionsValues values = FillOptions(data.settings(), languages, display_text);
  std::optional<OptionsValues> chosen;
  {
    // The dialog lives in its own scope, so it and its window are gone before ApplyOptions changes
    // the main window.
    OptionsForm dialog({form.instance(), data.language(), os.files, os.environment, os.desktop, os.windows,
                        form.boxes(), form.internet(), form.faults(), data.locale(), form.message_filter(),
                        JoinPath(data.data_folder(), kLogsFolder)},
                       languages, values);
    chosen = dialog.ShowModal(form.window(), form.dpi());
  }
  // A cancelled dialog changes nothing.
  if (!chosen) return;
  // The main form itself serves as the OptionsApplyPort that follows the changes.
  ApplyOptions(*chosen, languages, display_text, {data.settings(), data.entries(), data.index()}, form);
}

}  // namespace kelvane
