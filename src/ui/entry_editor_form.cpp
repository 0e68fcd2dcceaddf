/*
 * Builds and runs the entry-editor dialog as a modal popup over the EntryEditor model. ShowModal
 * creates the window, then CreateControls makes one group of controls per row, then Refresh copies
 * the model's state into them and lays them out, then PlaceOver positions the dialog and the modal
 * loop runs until `done_` is set. User commands, drops and file choices go to the model, which
 * names a control to focus; Refresh then mirrors the new state. `updating_` makes OnCommand ignore
 * the notifications that the dialog's own updates cause. `rows_` holds each row's label first and
 * its controls after it; LayOut and the memory row rely on that order.
 */
#include "ui/entry_editor_form.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>

#include "ui/dialog_text.h"
#include "ui/dpi.h"
#include "ui/drop_target.h"
#include "ui/modal_loop.h"
#include "ui/main_list_view.h"
#include "ui/model/access_keys.h"
#include "ui/model/editor_layout.h"
#include "ui/model/layout.h"
#include "ui/resource_ids.h"

namespace kelvane {
namespace {

// A drop-down list's open height, designed at 100 %.
constexpr int kDropDownHeight = 260;

// Measures one line without expanding tabs or prefixes, in whatever font is selected into `dc`.
int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

std::wstring WindowText(HWND w) {
  const int length = ::GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  // The text is cut to the count actually copied; a negative length is treated as zero.
  text.resize(static_cast<std::size_t>(::GetWindowTextW(w, text.data(), length + 1)));
  return text;
}

}  // namespace

// Every subclass and the window are bound to this object. The accessibility answers capture `this`
// and read the model only when asked.
EntryEditorForm::EntryEditorForm(HINSTANCE instance, EntryEditor& model, const EditorWindowServices& services)
    : instance_(instance),
      model_(model),
      s_(services),
      first_drive_drop_(*this, services.faults),
      second_drive_drop_(*this, services.faults),
      cdrom_drop_(*this, services.faults),
      hdd_drop_(*this, services.faults),
      virtualbox_accessible_(TypeButtonAnswers(kEdVirtualBox)),
      qemu_accessible_(TypeButtonAnswers(kEdQemu)),
      virtualbox_button_(*this, services.faults),
      qemu_button_(*this, services.faults),
      window_(*this, services.faults) {}

EntryEditorForm::~EntryEditorForm() { window_.Destroy(); }

// Each answer covers only the button itself (CHILDID_SELF); for any child id it gives no answer.
AccessibleAnswers EntryEditorForm::TypeButtonAnswers(UINT id) {
  // Two push buttons of which the entry's type is the one pressed (drawn down).
  return {
      .role = [](long child) -> std::optional<long> {
        if (child != CHILDID_SELF) return std::nullopt;
        return ROLE_SYSTEM_PUSHBUTTON;
      },
      .name = [this, id](long child) -> std::optional<std::wstring> {
        if (child != CHILDID_SELF) return std::nullopt;
        std::wstring name = WithoutAccessKey(TextOf(id));
        // Leading spaces are dropped; a caption of only spaces becomes empty, because npos erases
        // the rest.
        name.erase(0, name.find_first_not_of(L' '));
        return name;
      },
      .default_action = [this](long child) -> std::optional<std::wstring> {
        if (child != CHILDID_SELF) return std::nullopt;
        return model_.texts().press;
      },
      .state = [this, id](long child) -> std::optional<long> {
        if (child != CHILDID_SELF) return std::nullopt;
        HWND button = control(static_cast<EditorControlId>(id));
        // The button is pressed when the entry's type matches it. With type Qemu and the Qemu
        // button both sides are true; with type VirtualBox and the VirtualBox button both sides
        // are false; either way it is down.
        const bool down = (model_.state().type == VMType::Qemu) == (id == kEdQemu);
        return STATE_SYSTEM_FOCUSABLE | (down ? STATE_SYSTEM_PRESSED : 0) |
               (::GetFocus() == button ? STATE_SYSTEM_FOCUSED : 0) |
               (::IsWindowVisible(button) ? 0 : STATE_SYSTEM_INVISIBLE);
      },
      // Posted: the client's call returns before the switch.
      .do_default_action = [this, id](long child) {
        if (child != CHILDID_SELF) return false;
        ::PostMessageW(control(static_cast<EditorControlId>(id)), BM_CLICK, 0, 0);
        return true;
      },
  };
}

LRESULT EntryEditorForm::HandleTypeButton(HWND button, UINT msg, WPARAM wp, LPARAM lp) {
  // Both type buttons' subclasses come here, and the control id picks which answers apply.
  AccessibleWindow& accessible =
      ::GetDlgCtrlID(button) == kEdQemu ? qemu_accessible_ : virtualbox_accessible_;
  if (const auto answer = accessible.Handle(button, msg, wp, lp)) return *answer;
  return ::DefSubclassProc(button, msg, wp, lp);
}

HWND EntryEditorForm::AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, UINT id, DWORD ex_style) {
  // Controls are made hidden at a dummy size; LayOut shows the visible rows and gives every
  // control its place.
  HWND control = ::CreateWindowExW(ex_style, cls, text, WS_CHILD | style, 0, 0, 10, 10, window_.get(),
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance_, nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return control;
}

void EntryEditorForm::AddHint(HWND control, const std::wstring& text) {
  // Without a tooltip window no hint is added.
  if (!tooltip_) return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes `uId` the control's handle; TTF_SUBCLASS lets the tooltip watch the
  // control's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_.get();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool EntryEditorForm::CreateControls() {
  const EditorTexts& t = model_.texts();
  const Settings& settings = model_.settings();
  // The DPI is read from the freshly made window, and the font is made at it before any control
  // that takes the font.
  dpi_ = WindowDpi(window_.get());
  font_.reset(CreateMessageFont(dpi_));
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               window_.get(), nullptr, instance_, nullptr);

  // Every row the dialog may show, top to bottom; the rows its settings leave out are not made.
  std::vector<std::pair<EditorRow, std::wstring>> rows = {
      {EditorRow::Type, t.type},           {EditorRow::Name, t.name},           {EditorRow::Mode, t.mode},
      {EditorRow::VmName, t.vm_name},      {EditorRow::VmPath, t.vm_path},      {EditorRow::ExeParams, t.exe_params},
      {EditorRow::FirstDrive, t.first_drive}};
  // A row left out here gets no controls at all, so `control()` and GetDlgItem find nothing for it
  // later.
  if (settings.ShowSecondDriveOption) rows.emplace_back(EditorRow::SecondDrive, t.second_drive);
  if (settings.ShowCPUVirtualizationOption) rows.emplace_back(EditorRow::CpuVirtualization, t.cpu_virtualization);
  for (const auto& row : std::initializer_list<std::pair<EditorRow, std::wstring>>{
           {EditorRow::Hdd, t.hdd}, {EditorRow::Cdrom, t.cdrom}, {EditorRow::Memory, t.memory},
           {EditorRow::Audio, t.audio}, {EditorRow::Firmware, t.firmware}, {EditorRow::Run, t.run},
           {EditorRow::Priority, t.priority}}) {
    rows.push_back(row);
  }
  // Alt and a letter reach each label's field and each type button.
  std::vector<std::wstring> captions;
  for (const auto& [row, label] : rows) {
    captions.push_back(label);
    if (row == EditorRow::Type) captions.insert(captions.end(), {t.virtualbox_button, t.qemu_button});
  }
  // `keyed` follows the order of `captions`. caption() hands the captions out in that same order,
  // so the loop below must ask in it too: each label, and after the Type label the VirtualBox and
  // then the Qemu caption.
  const std::vector<std::wstring> keyed = WithAccessKeys(captions);
  std::size_t next_caption = 0;
  const auto caption = [&] { return keyed[next_caption++]; };

  const auto list = [&](UINT id, DWORD extra = 0) {
    return AddControl(WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | extra, id);
  };
  const auto edit = [&](UINT id, int limit, DWORD extra = 0) {
    HWND e = AddControl(WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL | extra, id, WS_EX_CLIENTEDGE);
    ::SendMessageW(e, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    return e;
  };
  const auto browse = [&](UINT id) { return AddControl(WC_BUTTONW, L"...", WS_TABSTOP, id); };
  // The drive and CD/DVD lists are owner-drawn (DrawItem) but keep their strings, so CB_GETLBTEXT
  // still works for their plain items.
  const DWORD drawn = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  for (const auto& [row, label] : rows) {
    // All labels share the id -1 and are reached only through `rows_`, never by id.
    std::vector<HWND> controls{AddControl(WC_STATICW, caption().c_str(), SS_LEFT, static_cast<UINT>(-1))};
    switch (row) {
      case EditorRow::Type: {
        // Drawn here (DrawTypeButton): icon and caption, the chosen one down.
        const std::wstring virtualbox = caption();
        const std::wstring qemu = caption();
        controls.push_back(
            AddControl(WC_BUTTONW, virtualbox.c_str(), WS_TABSTOP | WS_GROUP | BS_OWNERDRAW, kEdVirtualBox));
        controls.push_back(AddControl(WC_BUTTONW, qemu.c_str(), WS_TABSTOP | BS_OWNERDRAW, kEdQemu));
        virtualbox_button_.Install(controls[1]);
        qemu_button_.Install(controls[2]);
        break;
      }
      case EditorRow::Name: controls.push_back(edit(kEdName, 100, WS_GROUP)); break;
      case EditorRow::Mode: controls.push_back(list(kEdMode)); break;
      case EditorRow::VmName: controls.push_back(list(kEdVmName)); break;
      case EditorRow::VmPath: controls.insert(controls.end(), {edit(kEdVmPath, 1024), browse(kEdBrowseVm)}); break;
      case EditorRow::ExeParams: controls.push_back(edit(kEdExeParams, 10240)); break;
      case EditorRow::FirstDrive: controls.push_back(list(kEdFirstDrive, drawn)); break;
      case EditorRow::SecondDrive: controls.push_back(list(kEdSecondDrive, drawn)); break;
      case EditorRow::CpuVirtualization: controls.push_back(list(kEdCpuVirtualization)); break;
      case EditorRow::Hdd: controls.insert(controls.end(), {edit(kEdHdd, 1024), browse(kEdBrowseHdd)}); break;
      case EditorRow::Cdrom: controls.push_back(list(kEdCdrom, drawn)); break;
      case EditorRow::Memory: {
        // The field takes at most five digits; the arrows keep it between 1 and 65535.
        HWND memory = edit(kEdMemory, 5, ES_NUMBER);
        HWND spin = AddControl(UPDOWN_CLASSW, L"",
                               UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, kEdMemorySpin);
        ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(memory), 0);
        ::SendMessageW(spin, UDM_SETRANGE32, 1, 65535);
        controls.insert(controls.end(), {memory, spin});
        break;
      }
      case EditorRow::Audio: controls.push_back(list(kEdAudio)); break;
      case EditorRow::Firmware: controls.push_back(list(kEdFirmware)); break;
      case EditorRow::Run: controls.push_back(list(kEdRun)); break;
      case EditorRow::Priority: controls.push_back(list(kEdPriority)); break;
    }
    // The label stays at index 0, followed by the row's controls in creation order.
    rows_[row] = std::move(controls);
  }
  // OK and Cancel belong to no row: they are visible from the start, and OK is drawn as the
  // default button.
  AddControl(WC_BUTTONW, t.ok.c_str(), WS_TABSTOP | WS_VISIBLE | WS_GROUP | BS_DEFPUSHBUTTON, IDOK);
  AddControl(WC_BUTTONW, t.cancel.c_str(), WS_TABSTOP | WS_VISIBLE, IDCANCEL);
  AddHint(control(kEdBrowseVm), t.browse_vm_hint);
  AddHint(control(kEdBrowseHdd), t.browse_hdd_hint);

  // Files may be dropped on both drive lists, the CD/DVD list and the hard-disk field.
  for (auto [id, drop] : {std::pair{kEdFirstDrive, &first_drive_drop_}, std::pair{kEdSecondDrive, &second_drive_drop_},
                          std::pair{kEdCdrom, &cdrom_drop_}, std::pair{kEdHdd, &hdd_drop_}}) {
    HWND target = control(id);
    // A drive list whose row the settings left out has no window and is skipped.
    if (!target) continue;
    AcceptDroppedFiles(target, s_.message_filter);
    drop->Install(target);
  }

  // Applied once every control exists, so that all of them take the font and the drawn lists get
  // their item height.
  ApplyScaling();

  // The model measures its code-page texts in the dialog's current font; after a DPI change the
  // same callback measures in the new one.
  model_.SetTextWidth([this](const std::string& text) {
    HDC measure = ::GetDC(window_.get());
    HGDIOBJ previous = ::SelectObject(measure, font_.get());
    const int width = TextWidth(measure, s_.locale.FromCodePage(text));
    ::SelectObject(measure, previous);
    ::ReleaseDC(window_.get(), measure);
    return width;
  });

  ACCEL help{FVIRTKEY, VK_F1, static_cast<WORD>(kEdHelp)};
  // F1 becomes a kEdHelp command; TranslateKeys applies the table only to the dialog and its
  // children.
  keys_.reset(::CreateAcceleratorTableW(&help, 1));
  return true;
}

// A length designed at 96 DPI, scaled to the dialog's current DPI.
int EntryEditorForm::Px(int design) const { return ScaleForDpi(design, dpi_); }

void EntryEditorForm::ApplyScaling() {
  // The controls take the new font before the old one is deleted.
  win32::UniqueGdiObject font(CreateMessageFont(dpi_));
  ::EnumChildWindows(
      window_.get(),
      [](HWND child, LPARAM handle) {
        ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(handle), FALSE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(font.get()));
  // Replacing `font_` deletes the old font, which no control uses any more.
  font_ = std::move(font);
  const int glyph = ArtworkSize(dpi_);
  virtualbox_icon_ = LoadArtwork(instance_, IDI_LIST_VIRTUALBOX, glyph);
  qemu_icon_ = LoadArtwork(instance_, IDI_LIST_QEMU, glyph);
  // The lists' item height follows the font (WM_MEASUREITEM is only sent at creation).
  const int line = LineHeight(window_.get(), static_cast<HFONT>(font_.get()));
  for (UINT id : {kEdFirstDrive, kEdSecondDrive, kEdCdrom}) {
    HWND list = ::GetDlgItem(window_.get(), static_cast<int>(id));
    if (!list) continue;
    ::SendMessageW(list, CB_SETITEMHEIGHT, 0, line + 2);
    ::SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), line + 2);
  }
}

// Measures the texts and controls, shows only the rows the model lists, places them by
// LayOutEditor and sizes the window to the result.
void EntryEditorForm::LayOut() {
  HWND window = window_.get();
  HFONT font = static_cast<HFONT>(font_.get());
  EditorMeasures m;
  m.dpi = dpi_;
  m.text_height = LineHeight(window, font);
  // Texts are measured with their "&" counted, which is never narrower than they show.
  const auto width = [&](const std::wstring& text) { return static_cast<int>(MeasureText(window, font, text).cx); };
  for (const auto& [row, controls] : rows_) m.label_width = std::max(m.label_width, width(WindowText(controls.front())));
  for (const auto& [row, controls] : rows_) {
    for (HWND c : controls) {
      wchar_t cls[32] = {};
      ::GetClassNameW(c, cls, 32);
      if (::lstrcmpiW(cls, WC_COMBOBOXW) != 0) continue;
      RECT r{};
      ::GetWindowRect(c, &r);
      // For a drop-down list the window rectangle is the closed field, so this is the tallest
      // closed list.
      m.list_height = std::max(m.list_height, static_cast<int>(r.bottom - r.top));
    }
  }
  m.glyph = ArtworkSize(dpi_);
  m.virtualbox_caption = width(TextOf(kEdVirtualBox));
  m.qemu_caption = width(TextOf(kEdQemu));
  m.browse_caption = width(L"...");
  m.memory_digits = width(L"65535");
  // The arrow width at the system DPI, rescaled to the dialog's DPI; for example 17 px at 96 DPI
  // becomes 17 * 144 / 96 = 25 px at 144 DPI, after integer division.
  m.spin_width = ::GetSystemMetrics(SM_CXVSCROLL) * dpi_ / std::max(1, WindowDpi(nullptr));
  m.ok_caption = width(TextOf(IDOK));
  m.cancel_caption = width(TextOf(IDCANCEL));

  const std::vector<EditorRow> shown = model_.Rows();
  for (const auto& [row, controls] : rows_) {
    const bool visible = std::find(shown.begin(), shown.end(), row) != shown.end();
    // SW_SHOWNA shows rows without activating any control.
    for (HWND c : controls) ::ShowWindow(c, visible ? SW_SHOWNA : SW_HIDE);
  }
  const EditorLayout layout = LayOutEditor(m, shown);
  // MoveWindow does not repaint; the single InvalidateRect at the end repaints everything at once.
  const auto place = [](HWND c, const Rect& r, int height) { ::MoveWindow(c, r.left, r.top, r.width(), height, FALSE); };
  // A drop-down list's height includes its open list: a dozen lines at least.
  const int open_list = std::max(Px(kDropDownHeight), 12 * (m.text_height + 2));
  for (const EditorRowPlace& p : layout.rows) {
    // Every row that LayOutEditor places must be one CreateControls made; `at` throws
    // std::out_of_range otherwise.
    const std::vector<HWND>& c = rows_.at(p.row);
    place(c[0], p.label, p.label.height());
    for (std::size_t i = 0; i < p.controls.size(); ++i) {
      wchar_t cls[32] = {};
      ::GetClassNameW(c[i + 1], cls, 32);
      const bool combo = ::lstrcmpiW(cls, WC_COMBOBOXW) == 0;
      place(c[i + 1], p.controls[i], combo ? p.controls[i].height() + open_list : p.controls[i].height());
    }
    // The memory field's arrows sit inside its right edge.
    if (p.row == EditorRow::Memory) ::SendMessageW(c[2], UDM_SETBUDDY, reinterpret_cast<WPARAM>(c[1]), 0);
  }
  place(::GetDlgItem(window, IDOK), layout.ok, layout.ok.height());
  place(::GetDlgItem(window, IDCANCEL), layout.cancel, layout.cancel.height());
  // The list items draw their right-aligned texts up to this edge; DrawItem may narrow it.
  right_edge_ = layout.client_width;
  // The dialog changes its height by whole rows; its top left corner stays.
  const Size size = FramedSize(window, layout.client_width, layout.client_height, dpi_);
  ::SetWindowPos(window, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(window, nullptr, TRUE);
}

std::wstring EntryEditorForm::TextOf(UINT id) const {
  // A control that does not exist gives an empty text.
  HWND control = ::GetDlgItem(window_.get(), static_cast<int>(id));
  const int length = ::GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void EntryEditorForm::SetEditText(UINT id, const std::wstring& text) {
  // Unchanged text is not set again: the caret and selection stay where the user left them.
  if (TextOf(id) != text) ::SetDlgItemTextW(window_.get(), static_cast<int>(id), text.c_str());
}

void EntryEditorForm::SetCombo(UINT id, const std::vector<std::wstring>& items, int selected) {
  HWND combo = ::GetDlgItem(window_.get(), static_cast<int>(id));
  if (!combo) return;
  // The items last put in each list are kept per id, so an unchanged list keeps its contents and
  // its scroll position.
  std::vector<std::wstring>& shown = combo_items_[id];
  if (shown != items) {
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
      ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    shown = items;
  }
  // An index outside the items means no selection: for example, 5 with three items gives -1.
  const int index = selected >= 0 && selected < static_cast<int>(items.size()) ? selected : -1;
  if (::SendMessageW(combo, CB_GETCURSEL, 0, 0) != index) ::SendMessageW(combo, CB_SETCURSEL, index, 0);
}

void EntryEditorForm::Refresh() {
  // The dialog's own text and selection changes must not reach the model as user input.
  updating_ = true;
  const EditorState& st = model_.state();
  const EditorTexts& t = model_.texts();
  ::InvalidateRect(::GetDlgItem(window_.get(), kEdVirtualBox), nullptr, FALSE);
  ::InvalidateRect(::GetDlgItem(window_.get(), kEdQemu), nullptr, FALSE);
  SetEditText(kEdName, st.name);
  SetCombo(kEdMode, t.modes, st.mode);
  SetCombo(kEdVmName, st.vm_names, st.vm_name);
  SetEditText(kEdVmPath, st.vm_path);
  SetEditText(kEdExeParams, st.exe_params);
  const auto drive_items = [&](const DriveList& list) {
    // Item 0 of each drive list is the "none" text, so drive i of the model is item i + 1 in the
    // list, as DrawItem expects.
    std::vector<std::wstring> items{list.none_text};
    for (const DriveListItem& d : list.drives) items.push_back(s_.locale.FromCodePage(d.text));
    return items;
  };
  SetCombo(kEdFirstDrive, drive_items(model_.drive_lists().first), model_.drive_lists().first.selected);
  SetCombo(kEdSecondDrive, drive_items(model_.drive_lists().second), model_.drive_lists().second.selected);
  SetCombo(kEdCpuVirtualization, t.cpu_virtualization_items, st.cpu_virtualization);
  SetEditText(kEdHdd, st.hdd);
  SetCombo(kEdCdrom, model_.cdrom().ItemTexts(s_.locale), model_.cdrom().selected());
  SetEditText(kEdMemory, st.memory);
  SetCombo(kEdAudio, t.audio_items, st.audio);
  SetCombo(kEdFirmware, t.firmware_items, st.firmware);
  SetCombo(kEdRun, model_.RunItems(), st.run);
  SetCombo(kEdPriority, t.priorities, st.priority);
  // The set of rows shown may have changed, so the dialog is laid out again each time.
  LayOut();
  updating_ = false;
}

void EntryEditorForm::Focus(EditorControl control) {
  UINT id = 0;
  bool caret_at_end = false;
  switch (control) {
    // None leaves the focus where it is.
    case EditorControl::None: return;
    case EditorControl::Name: id = kEdName; break;
    case EditorControl::VmName: id = kEdVmName; break;
    case EditorControl::VmPath: id = kEdVmPath; caret_at_end = true; break;
    case EditorControl::ExeParams: id = kEdExeParams; caret_at_end = true; break;
    case EditorControl::FirstDrive: id = kEdFirstDrive; break;
    case EditorControl::SecondDrive: id = kEdSecondDrive; break;
    case EditorControl::Hdd: id = kEdHdd; caret_at_end = true; break;
    case EditorControl::Cdrom: id = kEdCdrom; break;
    case EditorControl::Memory: id = kEdMemory; break;
  }
  HWND target = ::GetDlgItem(window_.get(), static_cast<int>(id));
  ::SetFocus(target);
  // Path fields put the caret at the end, where a long path's file name shows; the name and memory
  // fields select all their text, and lists get only the focus.
  if (caret_at_end) {
    const int end = ::GetWindowTextLengthW(target);
    ::SendMessageW(target, EM_SETSEL, static_cast<WPARAM>(end), end);
  } else if (id == kEdName || id == kEdMemory) {
    ::SendMessageW(target, EM_SETSEL, 0, -1);
  }
}

std::optional<std::wstring> EntryEditorForm::OpenFile(const FileDialogTexts& texts, FileDialogMemory& memory) {
  // "Name|pattern|Name|pattern" as the double-null-terminated pairs the dialog takes.
  std::wstring filter = texts.filter;
  // "|" turns into NUL. The extra NUL and the string's own terminator end the list with two NULs:
  // "ISO|*.iso" becomes "ISO\0*.iso\0\0".
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0');
  std::wstring file(32768, L'\0');
  // The remembered file name is the dialog's starting name.
  std::copy(memory.file_name.begin(), memory.file_name.end(), file.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_.get();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = memory.initial_folder.empty() ? nullptr : memory.initial_folder.c_str();
  dialog.lpstrTitle = texts.title.c_str();
  // OFN_NOCHANGEDIR keeps the process's current folder as it was.
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                 OFN_ENABLESIZING;
  // Cancelling and failing both give no path.
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  // The buffer is cut at the first NUL, leaving the chosen path.
  file.resize(file.find(L'\0'));
  return file;
}

void EntryEditorForm::OnCdromChoice(int item) {
  // A choice that needs no ISO file is handled entirely by the model.
  if (!model_.ChooseCdrom(item)) return;
  // The list's own choices are not the user's while the ISO dialog runs.
  updating_ = true;
  const std::optional<std::wstring> path = OpenFile(model_.texts().load_iso, model_.iso_dialog());
  updating_ = false;
  if (path) {
    model_.IsoPicked(*path);
  } else {
    model_.IsoCancelled();
  }
  // Refresh puts the list's selection back to what the model holds after the pick or the cancel.
  Refresh();
}

void EntryEditorForm::OnOk() {
  // The model names the control to correct; None means the entry may be kept.
  const EditorControl focus = model_.CheckOk();
  if (focus != EditorControl::None) {
    Focus(focus);
    return;
  }
  // `done_` ends the modal loop, and `ok_` becomes ShowModal's result.
  ok_ = true;
  done_ = true;
}

void EntryEditorForm::OnCommand(UINT id, UINT code, HWND) {
  // Notifications caused by Refresh, by SetCombo or while the ISO dialog runs are not the user's,
  // and are ignored.
  if (updating_) return;
  const auto selection = [&] {
    return static_cast<int>(::SendDlgItemMessageW(window_.get(), static_cast<int>(id), CB_GETCURSEL, 0, 0));
  };
  // Used when the model's change may alter other fields: everything is refreshed, then the control
  // the model names gets the focus.
  const auto act = [&](EditorControl focus) {
    Refresh();
    Focus(focus);
  };
  switch (id) {
    case IDOK: OnOk(); return;
    case IDCANCEL: done_ = true; return;
    case kEdHelp:
      if (s_.open_help) s_.open_help(window_.get());
      return;
    case kEdVirtualBox:
    case kEdQemu:
      if (code != BN_CLICKED) return;
      ::SendMessageW(window_.get(), WM_SETREDRAW, FALSE, 0);
      {
        const EditorControl focus = id == kEdQemu ? model_.SwitchToQemu() : model_.SwitchToVirtualBox();
        Refresh();
        ::SendMessageW(window_.get(), WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(window_.get(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
        Focus(focus);
      }
      return;
    case kEdBrowseVm:
      if (code != BN_CLICKED) return;
      model_.PrepareVmDialog();
      if (const auto path = OpenFile(model_.texts().load_vm, model_.vm_dialog())) act(model_.VmPathPicked(*path));
      return;
    case kEdBrowseHdd:
      if (code != BN_CLICKED) return;
      model_.hdd_dialog().PrepareToShow();
      if (const auto path = OpenFile(model_.texts().load_hdd, model_.hdd_dialog())) act(model_.HddPicked(*path));
      return;
  }
  // Edit changes go to the model without a Refresh, so the field the user types in is not
  // rewritten.
  if (code == EN_CHANGE) {
    const std::wstring text = TextOf(id);
    switch (id) {
      case kEdName: model_.SetName(text); break;
      case kEdVmPath: model_.SetVmPath(text); break;
      case kEdExeParams: model_.EditExeParams(text); break;
      case kEdHdd: model_.SetHdd(text); break;
      case kEdMemory: model_.SetMemory(text); break;
    }
    return;
  }
  // The VM-name list is filled by the model just before it opens.
  if (code == CBN_DROPDOWN && id == kEdVmName) {
    model_.VmNameDropDown();
    Refresh();
    return;
  }
  // Only selection changes remain; other list notifications are ignored.
  if (code != CBN_SELCHANGE) return;
  const int item = selection();
  switch (id) {
    case kEdMode: act(model_.ChooseMode(item)); break;
    case kEdVmName: model_.SetVmName(item); break;
    case kEdFirstDrive: model_.ChooseDrive(DriveListSide::First, item); break;
    case kEdSecondDrive: model_.ChooseDrive(DriveListSide::Second, item); break;
    case kEdCpuVirtualization: model_.SetCpuVirtualization(item); break;
    case kEdCdrom: OnCdromChoice(item); break;
    case kEdAudio: model_.SetAudio(item); break;
    case kEdFirmware: model_.SetFirmware(item); break;
    case kEdRun: model_.SetRun(item); break;
    case kEdPriority: model_.SetPriority(item); break;
  }
}

void EntryEditorForm::DrawTypeButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT rc = item.rcItem;
  const bool qemu = item.CtlID == kEdQemu;
  // The button is drawn down when it matches the entry's type or while the mouse holds it.
  const bool down = (model_.state().type == VMType::Qemu) == qemu || (item.itemState & ODS_SELECTED);
  ::DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
  RECT inside = rc;
  ::InflateRect(&inside, -2, -2);
  ::FillRect(dc, &inside, ::GetSysColorBrush(down ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  // A pressed face moves the icon and caption one pixel right and down.
  const int shift = down ? 1 : 0;
  const int glyph = ArtworkSize(dpi_);
  ::DrawIconEx(dc, rc.left + Px(8) + shift, rc.top + (rc.bottom - rc.top - glyph) / 2 + shift,
               qemu ? qemu_icon_.get() : virtualbox_icon_.get(), glyph, glyph, 0, nullptr, DI_NORMAL);
  wchar_t caption[64] = {};
  ::GetWindowTextW(item.hwndItem, caption, 64);
  RECT text = rc;
  text.left += Px(8) + glyph + shift;
  text.top += shift;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = ::SelectObject(dc, font_.get());
  // The access key underlined while the keyboard cues show.
  const UINT prefix = (item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
  ::DrawTextW(dc, caption, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | prefix);
  ::SelectObject(dc, old);
  // The focus rectangle is drawn one pixel inside the filled face.
  if (item.itemState & ODS_FOCUS) {
    ::InflateRect(&inside, -1, -1);
    ::DrawFocusRect(dc, &inside);
  }
}

// Owner-drawn buttons are the type buttons; everything else drawn here is an item of the drive or
// CD/DVD lists.
void EntryEditorForm::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_BUTTON) {
    DrawTypeButton(item);
    return;
  }
  HDC dc = item.hDC;
  const RECT rc = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  ::FillRect(dc, &rc, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list or one with no selection sends a negative item id; only the background is drawn
  // then.
  if (static_cast<int>(item.itemID) < 0) return;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ old = ::SelectObject(dc, font_.get());
  // The right-aligned column never goes past the item's own width; for example, a layout 400 wide
  // with a 300-pixel item gives 299. The narrower edge holds until the next LayOut.
  right_edge_ = std::min(right_edge_, static_cast<int>(rc.right - rc.left) - 1);
  const int index = static_cast<int>(item.itemID);
  const int top = rc.top + 1;
  const auto draw_at = [&](int x, const std::wstring& text) {
    ::ExtTextOutW(dc, x, top, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  };
  const auto draw_ending_at = [&](int right, const std::wstring& text) { draw_at(right - TextWidth(dc, text), text); };
  bool drawn = false;
  if (item.CtlID == kEdFirstDrive || item.CtlID == kEdSecondDrive) {
    const DriveList& list =
        item.CtlID == kEdFirstDrive ? model_.drive_lists().first : model_.drive_lists().second;
    // Item 0, the "none" text, and any index beyond the model's drives fall through to plain text.
    if (index >= 1 && index <= static_cast<int>(list.drives.size())) {
      // Model, sizes in a column, letters at the right edge.
      const DriveListItem& d = list.drives[static_cast<std::size_t>(index - 1)];
      const int right = rc.left + right_edge_;
      draw_at(rc.left + 2, s_.locale.FromCodePage(d.model));
      draw_ending_at(right, s_.locale.FromCodePage(d.letters));
      // The sizes end where the letters' column begins, one column width left of the edge.
      draw_ending_at(right - list.letters_width, L" " + s_.locale.FromCodePage(d.size));
      drawn = true;
    }
  } else if (item.CtlID == kEdCdrom) {
    const CdromList& cdrom = model_.cdrom();
    if (index >= 1 && index <= cdrom.device_count()) {
      const CDROMInfo& d = cdrom.listed()[static_cast<std::size_t>(index - 1)];
      draw_at(rc.left + 2, s_.locale.FromCodePage(d.caption));
      // For example, letter D is shown as " [D]" at the right edge.
      draw_ending_at(rc.left + right_edge_, std::wstring(L" [") + static_cast<wchar_t>(d.letter) + L"]");
      drawn = true;
    }
  }
  if (!drawn) {
    const LRESULT length = ::SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
    // CB_GETLBTEXTLEN answers CB_ERR, which is negative, for an index it does not have; nothing is
    // drawn then.
    if (length >= 0) {
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      ::SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length));
      draw_at(rc.left + 2, text);
    }
  }
  if (item.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &rc);
  ::SelectObject(dc, old);
}

void EntryEditorForm::FirstActivation() {
  // The flag makes the model's first activation run once, whichever of WM_ACTIVATE or ShowModal
  // comes first.
  activated_ = true;
  model_.FirstActivation();
  Refresh();
}

LRESULT EntryEditorForm::HandleDropTarget(HWND control, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_DROPFILES) return ::DefSubclassProc(control, msg, wp, lp);
  // The drop handle is released here, before the model looks at the paths.
  const std::vector<std::wstring> items = TakeDroppedFiles(reinterpret_cast<HDROP>(wp));
  // The shell leaves the application behind its own window: bring it forward and repaint.
  ::SetForegroundWindow(window_.get());
  HWND owner = ::GetWindow(window_.get(), GW_OWNER);
  if (owner) ::RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // A drop on any other control changes nothing but the refresh, and leaves the focus as it was.
  EditorControl focus = EditorControl::None;
  switch (::GetDlgCtrlID(control)) {
    case kEdFirstDrive: focus = model_.DriveListDropped(DriveListSide::First, items); break;
    case kEdSecondDrive: focus = model_.DriveListDropped(DriveListSide::Second, items); break;
    case kEdCdrom: focus = model_.CdromDropped(items); break;
    case kEdHdd: focus = model_.HddDropped(items); break;
  }
  Refresh();
  Focus(focus);
  return 0;
}

LRESULT EntryEditorForm::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Checked before dialog_keys_ answers WM_ACTIVATE, so that first activation still runs. An
  // activation while the window is still hidden does not count.
  if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && !activated_ && ::IsWindowVisible(w)) FirstActivation();
  if (const auto answer = dialog_keys_.Handle(w, msg, wp, lp)) return *answer;
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_CLOSE:
      done_ = true;
      return 0;
    // The drawn lists ask this once, when they are made; font_ already exists then, and
    // ApplyScaling keeps the same height of one line plus 2 afterwards.
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      HDC dc = ::GetDC(w);
      HGDIOBJ old = ::SelectObject(dc, font_.get());
      TEXTMETRICW metrics{};
      ::GetTextMetricsW(dc, &metrics);
      ::SelectObject(dc, old);
      ::ReleaseDC(w, dc);
      measure->itemHeight = static_cast<UINT>(metrics.tmHeight + 2);
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_DPICHANGED: {
      // Another monitor's scaling: the font, glyphs and layout follow, at the suggested place.
      dpi_ = HIWORD(wp);
      ApplyScaling();
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      ::SetWindowPos(w, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      LayOut();
      return 0;
    }
    case kCentreMessageBox:
      CentreOwnedMessageBox(w, s_.boxes.caption_slot(), s_.windows, s_.desktop);
      return 0;
  }
  return ::DefWindowProcW(w, msg, wp, lp);
}

bool EntryEditorForm::TranslateKeys(MSG& msg) {
  if (!window_) return false;
  // F1 is taken only for messages to the dialog or its children, not for other windows of the
  // thread.
  if (keys_ && (msg.hwnd == window_.get() || ::IsChild(window_.get(), msg.hwnd)) &&
      ::TranslateAcceleratorW(window_.get(), keys_.get(), &msg)) {
    return true;
  }
  return dialog_keys_.Translate(window_.get(), msg);
}

bool EntryEditorForm::ShowModal(HWND owner) {
  // The memory field's arrows and the browse buttons' hints.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&classes);
  const WindowClassInfo window_class{.name = kEntryEditorClass, .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  // A dialog that is already open, or a class that cannot be registered, gives false without
  // showing anything.
  if (window_ || !decltype(window_)::Register(instance_, window_class)) return false;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
  // Made over its owner, so that it starts on the owner's monitor and at its scaling.
  const Rect over = owner ? WindowRect(owner) : Rect{};
  HWND window = window_.Create(instance_, kEntryEditorClass,
                               {.ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                                .title = model_.texts().caption.c_str(), .style = style, .x = over.left,
                                .y = over.top, .width = 400, .height = 300, .parent = owner});
  if (!window || !CreateControls()) return false;
  // The model learns the window only after its controls exist.
  model_.SetWindow(reinterpret_cast<WindowHandle>(window));
  Refresh();

  // Centred on the main window, inside its monitor's work area, at that monitor's scaling.
  PlaceOver(window, owner, [&](int dpi) {
    // The monitor chosen may scale differently from the one the window was made on; it is then
    // rescaled and laid out again before its size is returned.
    if (dpi != dpi_) {
      dpi_ = dpi;
      ApplyScaling();
      LayOut();
    }
    const Rect r = WindowRect(window);
    return Size{r.width(), r.height()};
  });

  // The owner is re-enabled after the loop only if this call disabled it.
  const bool owner_enabled = owner && ::IsWindowEnabled(owner);
  if (owner_enabled) ::EnableWindow(owner, FALSE);
  model_.SetVisible(true);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  if (!activated_) FirstActivation();
  Focus(EditorControl::Name);
  RunModalLoop(done_, [this](MSG& msg) { return TranslateKeys(msg); });
  // The owner is enabled again before the dialog is destroyed, so the activation can go back to
  // it.
  if (owner_enabled) ::EnableWindow(owner, TRUE);
  model_.SetVisible(false);
  window_.Destroy();
  // The owner becomes active again after the dialog's window is gone.
  if (owner) ::SetActiveWindow(owner);
  return ok_;
}

}  // namespace kelvane
