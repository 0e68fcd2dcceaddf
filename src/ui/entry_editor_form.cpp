#include "ui/entry_editor_form.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>

#include "ui/dpi.h"
#include "ui/modal_loop.h"
#include "ui/main_list_view.h"
#include "ui/model/layout.h"
#include "ui/resource_ids.h"

namespace kelvane {
namespace {

constexpr int kMargin = 8;
constexpr int kRowPitch = 32;  // the distance between two rows
constexpr int kDesignedLabelWidth = 170;
constexpr int kControlWidth = 380;
constexpr int kEditHeight = 21;
constexpr int kBrowseWidth = 25;
constexpr int kTypeButtonWidth = 110;
constexpr int kTypeButtonHeight = 25;
constexpr int kMemoryWidth = 70;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kDropDownHeight = 260;

class DropHandle {
 public:
  explicit DropHandle(HDROP drop) : drop_(drop) {}
  ~DropHandle() { ::DragFinish(drop_); }
  DropHandle(const DropHandle&) = delete;
  DropHandle& operator=(const DropHandle&) = delete;
  HDROP get() const { return drop_; }

 private:
  HDROP drop_;
};

int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

std::vector<std::wstring> TakeDroppedFiles(HDROP drop) {
  const DropHandle handle(drop);
  std::vector<std::wstring> files;
  const UINT count = ::DragQueryFileW(handle.get(), 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = ::DragQueryFileW(handle.get(), i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    ::DragQueryFileW(handle.get(), i, path.data(), length + 1);
    path.resize(length);
    files.push_back(std::move(path));
  }
  return files;
}

EntryEditorForm::EntryEditorForm(HINSTANCE instance, EntryEditor& model, const EditorWindowServices& services)
    : instance_(instance),
      model_(model),
      s_(services),
      first_drive_drop_(*this, services.faults),
      second_drive_drop_(*this, services.faults),
      cdrom_drop_(*this, services.faults),
      hdd_drop_(*this, services.faults),
      window_(*this, services.faults) {}

EntryEditorForm::~EntryEditorForm() { window_.Destroy(); }

HWND EntryEditorForm::AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, UINT id, DWORD ex_style) {
  HWND control = ::CreateWindowExW(ex_style, cls, text, WS_CHILD | style, 0, 0, 10, 10, window_.get(),
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance_, nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return control;
}

void EntryEditorForm::AddHint(HWND control, const std::wstring& text) {
  if (!tooltip_) return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_.get();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool EntryEditorForm::CreateControls() {
  const EditorTexts& t = model_.texts();
  dpi_ = WindowDpi(window_.get());
  font_.reset(CreateMessageFont(dpi_));
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               window_.get(), nullptr, instance_, nullptr);

  const auto label = [&](const std::wstring& text) {
    return AddControl(L"STATIC", text.c_str(), SS_LEFT | SS_NOPREFIX, static_cast<UINT>(-1));
  };
  const auto list = [&](UINT id, DWORD extra = 0) {
    return AddControl(WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | extra, id);
  };
  const auto edit = [&](UINT id, int limit, DWORD extra = 0) {
    HWND e = AddControl(WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL | extra, id, WS_EX_CLIENTEDGE);
    ::SendMessageW(e, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    return e;
  };
  const DWORD drawn = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

  // The type buttons are drawn here (DrawTypeButton): icon and caption, the chosen one down.
  HWND virtualbox = AddControl(WC_BUTTONW, t.virtualbox_button.c_str(), WS_TABSTOP | WS_GROUP | BS_OWNERDRAW,
                               kEdVirtualBox);
  HWND qemu = AddControl(WC_BUTTONW, t.qemu_button.c_str(), WS_TABSTOP | BS_OWNERDRAW, kEdQemu);
  rows_[EditorRow::Type] = {label(t.type), virtualbox, qemu};
  rows_[EditorRow::Name] = {label(t.name), edit(kEdName, 100, WS_GROUP)};
  rows_[EditorRow::Mode] = {label(t.mode), list(kEdMode)};
  rows_[EditorRow::VmName] = {label(t.vm_name), list(kEdVmName)};
  HWND browse_vm = AddControl(WC_BUTTONW, L"...", WS_TABSTOP, kEdBrowseVm);
  rows_[EditorRow::VmPath] = {label(t.vm_path), edit(kEdVmPath, 1024), browse_vm};
  rows_[EditorRow::ExeParams] = {label(t.exe_params), edit(kEdExeParams, 10240)};
  HWND first = list(kEdFirstDrive, drawn);
  rows_[EditorRow::FirstDrive] = {label(t.first_drive), first};
  const Settings& settings = model_.settings();
  if (settings.ShowSecondDriveOption) {
    HWND second = list(kEdSecondDrive, drawn);
    rows_[EditorRow::SecondDrive] = {label(t.second_drive), second};
    ::DragAcceptFiles(second, TRUE);
    second_drive_drop_.Install(second);
  }
  if (settings.ShowCPUVirtualizationOption) {
    rows_[EditorRow::CpuVirtualization] = {label(t.cpu_virtualization), list(kEdCpuVirtualization)};
  }
  HWND hdd = edit(kEdHdd, 1024);
  HWND browse_hdd = AddControl(WC_BUTTONW, L"...", WS_TABSTOP, kEdBrowseHdd);
  rows_[EditorRow::Hdd] = {label(t.hdd), hdd, browse_hdd};
  HWND cdrom = list(kEdCdrom, drawn);
  rows_[EditorRow::Cdrom] = {label(t.cdrom), cdrom};
  HWND memory = edit(kEdMemory, 5, ES_NUMBER);
  HWND spin = AddControl(UPDOWN_CLASSW, L"",
                         UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, kEdMemorySpin);
  ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(memory), 0);
  ::SendMessageW(spin, UDM_SETRANGE32, 1, 65535);
  rows_[EditorRow::Memory] = {label(t.memory), memory, spin};
  rows_[EditorRow::Audio] = {label(t.audio), list(kEdAudio)};
  rows_[EditorRow::Firmware] = {label(t.firmware), list(kEdFirmware)};
  rows_[EditorRow::Run] = {label(t.run), list(kEdRun)};
  rows_[EditorRow::Priority] = {label(t.priority), list(kEdPriority)};
  AddControl(WC_BUTTONW, t.ok.c_str(), WS_TABSTOP | WS_VISIBLE | WS_GROUP | BS_DEFPUSHBUTTON, IDOK);
  AddControl(WC_BUTTONW, t.cancel.c_str(), WS_TABSTOP | WS_VISIBLE, IDCANCEL);
  AddHint(browse_vm, t.browse_vm_hint);
  AddHint(browse_hdd, t.browse_hdd_hint);

  // Files may be dropped on both drive lists, the CD/DVD list and the hard-disk field.
  for (HWND target : {first, cdrom, hdd}) ::DragAcceptFiles(target, TRUE);
  first_drive_drop_.Install(first);
  cdrom_drop_.Install(cdrom);
  hdd_drop_.Install(hdd);

  ApplyScaling();

  model_.SetTextWidth([this](const std::string& text) {
    HDC measure = ::GetDC(window_.get());
    HGDIOBJ previous = ::SelectObject(measure, font_.get());
    const int width = TextWidth(measure, s_.locale.FromCodePage(text));
    ::SelectObject(measure, previous);
    ::ReleaseDC(window_.get(), measure);
    return width;
  });

  ACCEL help{FVIRTKEY, VK_F1, static_cast<WORD>(kEdHelp)};
  keys_.reset(::CreateAcceleratorTableW(&help, 1));
  return true;
}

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
  font_ = std::move(font);
  const int glyph = ArtworkSize(dpi_);
  virtualbox_icon_ = LoadArtwork(instance_, IDI_LIST_VIRTUALBOX, glyph);
  qemu_icon_ = LoadArtwork(instance_, IDI_LIST_QEMU, glyph);
  // The lists' item height follows the font (WM_MEASUREITEM is only sent at creation).
  HDC dc = ::GetDC(window_.get());
  HGDIOBJ old = ::SelectObject(dc, font_.get());
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  for (UINT id : {kEdFirstDrive, kEdSecondDrive, kEdCdrom}) {
    HWND list = ::GetDlgItem(window_.get(), static_cast<int>(id));
    if (!list) continue;
    ::SendMessageW(list, CB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
    ::SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), metrics.tmHeight + 2);
  }
  // A translated label wider than designed widens the dialog by the difference.
  label_width_ = Px(kDesignedLabelWidth);
  for (const auto& [row, controls] : rows_) {
    wchar_t text[256] = {};
    ::GetWindowTextW(controls.front(), text, 256);
    label_width_ = std::max(label_width_, TextWidth(dc, text) + Px(4));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(window_.get(), dc);
  client_width_ = Px(kMargin) + label_width_ + Px(kMargin) + Px(kControlWidth) + Px(kMargin);
  right_edge_ = client_width_;
}

void EntryEditorForm::LayOut() {
  const std::vector<EditorRow> shown = model_.Rows();
  for (const auto& [row, controls] : rows_) {
    const bool visible = std::find(shown.begin(), shown.end(), row) != shown.end();
    for (HWND c : controls) ::ShowWindow(c, visible ? SW_SHOWNA : SW_HIDE);
  }
  const int x = Px(kMargin) + label_width_ + Px(kMargin);
  int top = Px(kMargin);
  for (const EditorRow row : shown) {
    const std::vector<HWND>& c = rows_.at(row);
    ::MoveWindow(c[0], Px(kMargin), top + Px(5), label_width_, Px(17), FALSE);
    switch (row) {
      case EditorRow::Type:
        ::MoveWindow(c[1], x, top, Px(kTypeButtonWidth), Px(kTypeButtonHeight), FALSE);
        ::MoveWindow(c[2], x + Px(kTypeButtonWidth) + Px(6), top, Px(kTypeButtonWidth), Px(kTypeButtonHeight),
                     FALSE);
        break;
      case EditorRow::VmPath:
      case EditorRow::Hdd:
        ::MoveWindow(c[1], x, top + Px(2), Px(kControlWidth) - Px(kBrowseWidth) - Px(4), Px(kEditHeight), FALSE);
        ::MoveWindow(c[2], x + Px(kControlWidth) - Px(kBrowseWidth), top + Px(1), Px(kBrowseWidth),
                     Px(kEditHeight) + Px(2), FALSE);
        break;
      case EditorRow::Memory:
        ::MoveWindow(c[1], x, top + Px(2), Px(kMemoryWidth), Px(kEditHeight), FALSE);
        ::SendMessageW(c[2], UDM_SETBUDDY, reinterpret_cast<WPARAM>(c[1]), 0);
        break;
      case EditorRow::Name:
      case EditorRow::ExeParams:
        ::MoveWindow(c[1], x, top + Px(2), Px(kControlWidth), Px(kEditHeight), FALSE);
        break;
      default:
        ::MoveWindow(c[1], x, top + Px(2), Px(kControlWidth), Px(kDropDownHeight), FALSE);
        break;
    }
    top += Px(kRowPitch);
  }
  const int buttons_top = top + Px(kMargin);
  ::MoveWindow(::GetDlgItem(window_.get(), IDOK), client_width_ - Px(kMargin) - 2 * Px(kButtonWidth) - Px(6),
               buttons_top, Px(kButtonWidth), Px(kButtonHeight), FALSE);
  ::MoveWindow(::GetDlgItem(window_.get(), IDCANCEL), client_width_ - Px(kMargin) - Px(kButtonWidth), buttons_top,
               Px(kButtonWidth), Px(kButtonHeight), FALSE);
  // The dialog changes its height by whole rows; its top left corner stays.
  RECT r{0, 0, client_width_, buttons_top + Px(kButtonHeight) + Px(kMargin)};
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window_.get(), GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(::GetWindowLongPtrW(window_.get(), GWL_EXSTYLE));
  ::AdjustWindowRectEx(&r, style, FALSE, ex_style);
  ::SetWindowPos(window_.get(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(window_.get(), nullptr, TRUE);
}

std::wstring EntryEditorForm::TextOf(UINT id) const {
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
  std::vector<std::wstring>& shown = combo_items_[id];
  if (shown != items) {
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
      ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    shown = items;
  }
  const int index = selected >= 0 && selected < static_cast<int>(items.size()) ? selected : -1;
  if (::SendMessageW(combo, CB_GETCURSEL, 0, 0) != index) ::SendMessageW(combo, CB_SETCURSEL, index, 0);
}

void EntryEditorForm::Refresh() {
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
  LayOut();
  updating_ = false;
}

void EntryEditorForm::Focus(EditorControl control) {
  UINT id = 0;
  bool caret_at_end = false;
  switch (control) {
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
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0');
  std::wstring file(32768, L'\0');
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
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                 OFN_ENABLESIZING;
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  file.resize(file.find(L'\0'));
  return file;
}

void EntryEditorForm::OnCdromChoice(int item) {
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
  Refresh();
}

void EntryEditorForm::OnOk() {
  const EditorControl focus = model_.CheckOk();
  if (focus != EditorControl::None) {
    Focus(focus);
    return;
  }
  ok_ = true;
  done_ = true;
}

void EntryEditorForm::OnCommand(UINT id, UINT code, HWND) {
  if (updating_) return;
  const auto selection = [&] {
    return static_cast<int>(::SendDlgItemMessageW(window_.get(), static_cast<int>(id), CB_GETCURSEL, 0, 0));
  };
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
  if (code == CBN_DROPDOWN && id == kEdVmName) {
    model_.VmNameDropDown();
    Refresh();
    return;
  }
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
  const bool down = (model_.state().type == VMType::Qemu) == qemu || (item.itemState & ODS_SELECTED);
  ::DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
  RECT inside = rc;
  ::InflateRect(&inside, -2, -2);
  ::FillRect(dc, &inside, ::GetSysColorBrush(down ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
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
  ::DrawTextW(dc, caption, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  if (item.itemState & ODS_FOCUS) {
    ::InflateRect(&inside, -1, -1);
    ::DrawFocusRect(dc, &inside);
  }
}

void EntryEditorForm::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_BUTTON) {
    DrawTypeButton(item);
    return;
  }
  HDC dc = item.hDC;
  const RECT rc = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  ::FillRect(dc, &rc, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (static_cast<int>(item.itemID) < 0) return;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ old = ::SelectObject(dc, font_.get());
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
    if (index >= 1 && index <= static_cast<int>(list.drives.size())) {
      // Model, sizes in a column, letters at the right edge.
      const DriveListItem& d = list.drives[static_cast<std::size_t>(index - 1)];
      const int right = rc.left + right_edge_;
      draw_at(rc.left + 2, s_.locale.FromCodePage(d.model));
      draw_ending_at(right, s_.locale.FromCodePage(d.letters));
      draw_ending_at(right - list.letters_width, L" " + s_.locale.FromCodePage(d.size));
      drawn = true;
    }
  } else if (item.CtlID == kEdCdrom) {
    const CdromList& cdrom = model_.cdrom();
    if (index >= 1 && index <= cdrom.device_count()) {
      const CDROMInfo& d = cdrom.listed()[static_cast<std::size_t>(index - 1)];
      draw_at(rc.left + 2, s_.locale.FromCodePage(d.caption));
      draw_ending_at(rc.left + right_edge_, std::wstring(L" [") + static_cast<wchar_t>(d.letter) + L"]");
      drawn = true;
    }
  }
  if (!drawn) {
    const LRESULT length = ::SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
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
  activated_ = true;
  model_.FirstActivation();
  Refresh();
}

LRESULT EntryEditorForm::HandleDropTarget(HWND control, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_DROPFILES) return ::DefSubclassProc(control, msg, wp, lp);
  const std::vector<std::wstring> items = TakeDroppedFiles(reinterpret_cast<HDROP>(wp));
  // The shell leaves the application behind its own window: bring it forward and repaint.
  ::SetForegroundWindow(window_.get());
  HWND owner = ::GetWindow(window_.get(), GW_OWNER);
  if (owner) ::RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_CLOSE:
      done_ = true;
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && !activated_ && ::IsWindowVisible(w)) FirstActivation();
      break;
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
  if (keys_ && (msg.hwnd == window_.get() || ::IsChild(window_.get(), msg.hwnd)) &&
      ::TranslateAcceleratorW(window_.get(), keys_.get(), &msg)) {
    return true;
  }
  return ::IsDialogMessageW(window_.get(), &msg) != FALSE;
}

bool EntryEditorForm::ShowModal(HWND owner) {
  // The memory field's arrows and the browse buttons' hints.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&classes);
  const WindowClassInfo window_class{.name = kEntryEditorClass, .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  if (window_ || !decltype(window_)::Register(instance_, window_class)) return false;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
  HWND window = window_.Create(instance_, kEntryEditorClass,
                               {.ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                                .title = model_.texts().caption.c_str(), .style = style, .width = 400,
                                .height = 300, .parent = owner});
  if (!window || !CreateControls()) return false;
  model_.SetWindow(reinterpret_cast<WindowHandle>(window));
  Refresh();

  // Centred on the main window, inside the work area.
  RECT owner_rect{}, own{};
  ::GetWindowRect(window, &own);
  const Rect area = s_.desktop.WorkArea();
  if (!owner || !::GetWindowRect(owner, &owner_rect)) owner_rect = {area.left, area.top, area.right, area.bottom};
  const Point at = CentreOn({owner_rect.left, owner_rect.top, owner_rect.right, owner_rect.bottom},
                            own.right - own.left, own.bottom - own.top, area);
  ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  const bool owner_enabled = owner && ::IsWindowEnabled(owner);
  if (owner_enabled) ::EnableWindow(owner, FALSE);
  model_.SetVisible(true);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  if (!activated_) FirstActivation();
  Focus(EditorControl::Name);
  RunModalLoop(done_, [this](MSG& msg) { return TranslateKeys(msg); });
  if (owner_enabled) ::EnableWindow(owner, TRUE);
  model_.SetVisible(false);
  window_.Destroy();
  if (owner) ::SetActiveWindow(owner);
  return ok_;
}

}  // namespace kelvane
