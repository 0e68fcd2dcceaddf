/*
 * Shows the MainList model in a report-style list view: its columns follow the model's column
 * tags, its rows the model's entries, and limits_ holds each column's minimum and maximum width at
 * the same index as the column. RebuildColumns or UseDesignedColumns lays out the columns, then
 * ResetRows matches the row count and writes every image and cell text; UpdatePresenceImages and
 * ClearColumnImages touch only images. SetDpi reloads the icons and font for the new scale and
 * rescales widths and limits by the new-to-old ratio. HandleMessage answers screen readers, keeps
 * Enter and Esc for the list and holds header drags within limits_, while CustomDraw splits the
 * text colour across the columns and shades alternate rows.
 */
#include "ui/main_list_view.h"

#include <oleacc.h>

#include <algorithm>

#include "ui/dpi.h"
#include "ui/model/colour_split.h"
#include "ui/resource_ids.h"

namespace kelvane {
namespace {

// Icons are appended in this order, so a resource's position here is its index in the image list.
constexpr int kListImages[] = {IDI_LIST_VIRTUALBOX, IDI_LIST_QEMU,     IDI_HEADER_DRIVE,
                               IDI_HEADER_VMNAME,   IDI_DRIVE_PRESENT, IDI_DRIVE_ABSENT};

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

Rgb FromColorRef(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

std::uint32_t SystemColour(int index) { return ::GetSysColor(index); }

}  // namespace

// Scales the design size and rounds down to a size the icons exist in: a scaled size of 30 gives
// 24, one of 19 gives 16.
int ArtworkSize(int dpi, int design) {
  const int size = ScaleForDpi(design, dpi);
  // The icons hold 16, 20, 24, 32 and 48 pixels: take the largest that fits.
  for (int s : {48, 32, 24, 20}) {
    if (size >= s) return s;
  }
  return 16;
}

win32::UniqueIcon LoadArtwork(HINSTANCE instance, int resource, int size) {
  // Asks for the icon at exactly `size` pixels square, so the resource's entry of that size is
  // used.
  return win32::UniqueIcon(
      static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, 0)));
}

MainListView::MainListView(MainList& model, const Settings& settings, const Locale& locale,
                           FaultReport& faults)
    : model_(model),
      settings_(settings),
      locale_(locale),
      accessible_({
          .role = [](long child) -> std::optional<long> {
            // Child 0 (CHILDID_SELF) is the list itself; children 1 to the row count are the rows,
            // so child - 1 is the row index.
            if (child == CHILDID_SELF) return std::nullopt;
            return ROLE_SYSTEM_LISTITEM;
          },
          .name = [this](long child) -> std::optional<std::wstring> {
            // Ids past the last row get no answer from this callback.
            if (child <= 0 || child > ListView_GetItemCount(list_)) return std::nullopt;
            return RowForScreenReader(child - 1).name;
          },
          .description = [this](long child) -> std::optional<std::wstring> {
            if (child <= 0 || child > ListView_GetItemCount(list_)) return std::nullopt;
            return RowForScreenReader(child - 1).description;
          },
          .state = [this](long child) -> std::optional<long> {
            if (child <= 0 || child > ListView_GetItemCount(list_)) return std::nullopt;
            const UINT item = ListView_GetItemState(list_, child - 1, LVIS_SELECTED | LVIS_FOCUSED);
            long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (item & LVIS_SELECTED) state |= STATE_SYSTEM_SELECTED;
            // The focused mark stays on a row after the list loses the focus, so it is reported as
            // focused only while the list holds the keyboard focus.
            if ((item & LVIS_FOCUSED) && ::GetFocus() == list_) state |= STATE_SYSTEM_FOCUSED;
            return state;
          },
      }),
      subclass_(*this, faults) {}

// Reads captions and texts back from the control, so the reader hears what is displayed; longer
// captions and texts are cut to the buffer sizes.
RowForReader MainListView::RowForScreenReader(int row) const {
  std::vector<ShownCell> cells;
  HWND header = ListView_GetHeader(list_);
  const std::vector<int>& tags = model_.columns();
  for (int c = 0; c < static_cast<int>(tags.size()); ++c) {
    ShownCell cell;
    cell.tag = tags[c];
    wchar_t caption[256] = {};
    HDITEMW h{};
    h.mask = HDI_TEXT;
    h.pszText = caption;
    h.cchTextMax = 256;
    // Header item c is taken as model column c, so the header and the model's columns must be in
    // step.
    Header_GetItem(header, c, &h);
    cell.caption = caption;
    wchar_t text[1024] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = c;
    item.pszText = text;
    item.cchTextMax = 1024;
    ListView_GetItem(list_, &item);
    cell.text = text;
    cell.image = item.iImage;
    cells.push_back(std::move(cell));
  }
  return DescribeRow(cells, accessible_texts_);
}

bool MainListView::Create(HWND parent, UINT id, HINSTANCE instance, int dpi) {
  instance_ = instance;
  dpi_ = dpi;
  // With LVS_SHAREIMAGELISTS the control never destroys its image lists, so images_ owns them; the
  // real size comes from the owner's layout.
  list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                            0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                            instance, nullptr);
  if (!list_) return false;
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER |
                                               LVS_EX_SUBITEMIMAGES | LVS_EX_FLATSB);
  FillImages();
  ApplyFont(false);
  // The subclass goes on last, once images and font are in place; Create fails if it cannot be
  // installed.
  return subclass_.Install(list_);
}

void MainListView::FillImages() {
  const int size = ArtworkSize(dpi_);
  // Room for the six icons of kListImages, with no growth.
  UniqueImageList images(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 6, 0));
  for (int resource : kListImages) {
    const win32::UniqueIcon icon = LoadArtwork(instance_, resource, size);
    ::ImageList_AddIcon(images.get(), icon.get());
  }
  // The control switches to the new list first; the old one is destroyed only when images_ is
  // replaced below, so the control never holds a destroyed list.
  ListView_SetImageList(list_, images.get(), LVSIL_SMALL);
  // The header shows the drive and VM name marks from the same images.
  Header_SetImageList(ListView_GetHeader(list_), images.get());
  images_ = std::move(images);
}

void MainListView::SetDpi(int dpi) {
  // The same scale, or a nonsensical one, changes nothing.
  if (dpi == dpi_ || dpi <= 0) return;
  const int old = dpi_;
  dpi_ = dpi;
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  FillImages();
  ApplyFont(use_font_settings_);
  // Limits scale with the ratio: a minimum of 60 going from 96 to 144 dpi becomes MulDiv(60, 144,
  // 96) = 90, and a maximum of 0 (no maximum) stays 0.
  for (auto& [minimum, maximum] : limits_) {
    minimum = ::MulDiv(minimum, dpi, old);
    maximum = ::MulDiv(maximum, dpi, old);
  }
  for (int c = 0; c < static_cast<int>(limits_.size()); ++c) {
    // Every column with a limit is rescaled, so this relies on limits_ having one entry per
    // column.
    ListView_SetColumnWidth(list_, c, ::MulDiv(ListView_GetColumnWidth(list_, c), dpi, old));
  }
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void MainListView::ApplyFont(bool use_settings) {
  use_font_settings_ = use_settings;
  LOGFONTW f{};
  // A negative height asks GDI for a character height rather than a cell height.
  f.lfHeight = -TextPixels(13, dpi_, MessageFontPixels(dpi_));
  f.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(f.lfFaceName, L"Tahoma", LF_FACESIZE);
  if (use_settings) {
    // Points to pixels: 9 pt at 96 dpi gives MulDiv(9, 96, 72) = 12.
    f.lfHeight = -::MulDiv(settings_.FontSize, dpi_, 72);
    f.lfWeight = settings_.FontBold ? FW_BOLD : FW_NORMAL;
    f.lfItalic = settings_.FontItalic;
    f.lfUnderline = settings_.FontUnderline;
    f.lfStrikeOut = settings_.FontStrikeOut;
    f.lfCharSet = static_cast<BYTE>(settings_.FontScript);
    ::lstrcpynW(f.lfFaceName, locale_.FromCodePage(settings_.FontName).c_str(), LF_FACESIZE);
  }
  // font_ is replaced only after WM_SETFONT has moved the control to the new font, so the old one
  // is never deleted while in use.
  win32::UniqueGdiObject font(::CreateFontIndirectW(&f));
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  font_ = std::move(font);
}

int MainListView::TextWidth(const std::wstring& text) const {
  // The list's own font is selected in, because a fresh DC would measure with its default font.
  HDC dc = ::GetDC(list_);
  HGDIOBJ old = ::SelectObject(dc, font_.get());
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(list_, dc);
  return size.cx;
}

int MainListView::CellWidth(const std::wstring& text) const {
  // The list view pads a cell's text by 6 pixels on each side at 96 dpi; a column exactly as wide
  // as the text would show "..." instead of the number.
  return TextWidth(text) + Scaled(12);
}

void MainListView::InsertColumn(int column, int tag, const std::wstring& caption, int width) {
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  c.pszText = const_cast<wchar_t*>(caption.c_str());
  c.cx = width;
  // The number column is centred; all others are left-aligned.
  c.fmt = tag == kNumberTag ? LVCFMT_CENTER : LVCFMT_LEFT;
  const int image = tag == kVMNameTag ? kImageVMNameHeader
                    : (tag == kFirstDriveTag || tag == kSecondDriveTag) ? kImageDriveHeader
                                                                        : kNoImage;
  if (image != kNoImage) {
    c.mask |= LVCF_IMAGE;
    c.fmt |= LVCFMT_IMAGE;
    c.iImage = image;
  }
  ListView_InsertColumn(list_, column, &c);
  // limits_ gets its entry at the column's index, clamped to the end; the icon column is fixed
  // (minimum equals maximum), and the others get a scaled minimum and a maximum of 0, which
  // HandleMessage reads as unbounded.
  limits_.insert(limits_.begin() + std::min<std::size_t>(column, limits_.size()),
                 {Scaled(tag == kIconTag ? kIconColumnWidth : kFlexibleColumnMinimum),
                  tag == kIconTag ? Scaled(kIconColumnWidth) : 0});
}

void MainListView::SetColumnLimits(int column, int minimum, int maximum) {
  // Indexes outside limits_ are ignored.
  if (column >= 0 && column < static_cast<int>(limits_.size())) limits_[column] = {minimum, maximum};
}

void MainListView::FillColumn(int column) {
  for (int row = 0; row < model_.count(); ++row) {
    const ListCell cell = model_.Cell(row, column);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(cell.text.c_str());
    // I_IMAGENONE leaves the cell with no image.
    item.iImage = cell.image == kNoImage ? I_IMAGENONE : cell.image;
    ListView_SetItem(list_, &item);
  }
}

// Column 0, the icon column, and its limit survive; only columns 1 onward are rebuilt from the
// model, and column 0 is created only on the first call, when limits_ is still empty.
void MainListView::RebuildColumns(const std::array<std::wstring, 5>& captions) {
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  HWND header = ListView_GetHeader(list_);
  while (Header_GetItemCount(header) > 1) ListView_DeleteColumn(list_, 1);
  limits_.resize(std::min<std::size_t>(limits_.size(), 1));
  if (limits_.empty()) InsertColumn(0, kIconTag, L"", Scaled(kIconColumnWidth));
  model_.RebuildColumns();
  const std::vector<int>& tags = model_.columns();
  std::vector<HeaderItem>& headers = model_.headers();
  for (int c = 1; c < static_cast<int>(tags.size()); ++c) {
    const int tag = tags[c];
    HeaderItem& item = headers[tag];
    // The number column is sized to a sample for the current entry count, that width is stored in
    // its header item, and below it is fixed there.
    if (tag == kNumberTag) item.Tag = CellWidth(NumberColumnSample(model_.count()));
    InsertColumn(c, tag, captions[tag], item.Tag);
    if (tag == kNumberTag) SetColumnLimits(c, item.Tag, item.Tag);
  }
  ResetRows();
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void MainListView::UseDesignedColumns(const std::array<std::wstring, 5>& captions, int number_width) {
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  HWND header = ListView_GetHeader(list_);
  while (Header_GetItemCount(header) > 0) ListView_DeleteColumn(list_, 0);
  limits_.clear();
  model_.UseDesignedColumns();
  // Widths go by position, not by tag: the icon width, then number_width, then 200, 150 and 250
  // design pixels.
  const int widths[] = {Scaled(kIconColumnWidth), number_width, Scaled(200), Scaled(150), Scaled(250)};
  const std::vector<int>& tags = model_.columns();
  for (int c = 0; c < static_cast<int>(tags.size()); ++c) {
    InsertColumn(c, tags[c], tags[c] == kIconTag ? L"" : captions[tags[c]], widths[c]);
  }
  // The second column is fixed at number_width.
  SetColumnLimits(1, number_width, number_width);
  ResetRows();
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
}

void MainListView::SetColumnCaption(int column, const std::wstring& caption) {
  // Through the header alone: a list view column set with a caption resets the header item's
  // format, and with it the drive and VM name marks.
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  Header_SetItem(ListView_GetHeader(list_), column, &item);
}

void MainListView::DeleteColumn(int column) {
  ListView_DeleteColumn(list_, column);
  // The limit is removed too, so limits_ stays aligned with the remaining columns.
  if (column >= 0 && column < static_cast<int>(limits_.size())) limits_.erase(limits_.begin() + column);
}

void MainListView::ResetRows() {
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  const int count = model_.count();
  while (ListView_GetItemCount(list_) > count) ListView_DeleteItem(list_, ListView_GetItemCount(list_) - 1);
  for (int row = ListView_GetItemCount(list_); row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertItem(list_, &item);
  }
  for (int row = 0; row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = model_.RowImageOf(row);
    ListView_SetItem(list_, &item);
  }
  for (int column = 1; column < static_cast<int>(model_.columns().size()); ++column) FillColumn(column);
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void MainListView::UpdatePresenceImages() {
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  for (int tag : {kFirstDriveTag, kSecondDriveTag}) {
    const int column = model_.ColumnOfTag(tag);
    // A column that is not shown is not updated; the second drive's only while it is offered.
    if (column <= 0 || (tag == kSecondDriveTag && !settings_.ShowSecondDriveOption)) continue;
    // Bounded by both counts, in case the control's rows lag behind the model.
    for (int row = 0; row < model_.count() && row < ListView_GetItemCount(list_); ++row) {
      const ListCell cell = model_.Cell(row, column);
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      item.iSubItem = column;
      item.iImage = cell.image == kNoImage ? I_IMAGENONE : cell.image;
      ListView_SetItem(list_, &item);
    }
  }
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void MainListView::ClearColumnImages(int column) {
  // Every row of `column` loses its image; limits and texts are untouched.
  for (int row = 0; row < ListView_GetItemCount(list_); ++row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.iImage = I_IMAGENONE;
    ListView_SetItem(list_, &item);
  }
}

// The list allows one selected row, so this is that row, or -1 when none is selected.
int MainListView::Selected() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }
int MainListView::SelectedCount() const { return ListView_GetSelectedCount(list_); }
// The focused row can differ from the selected one, for example when nothing is selected.
int MainListView::Current() const { return ListView_GetNextItem(list_, -1, LVNI_FOCUSED); }

void MainListView::Select(int row) {
  // Index -1 clears selection and focus on all rows first, so an out-of-range `row` leaves nothing
  // selected.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0 || row >= ListView_GetItemCount(list_)) return;
  ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The selection mark is moved too, so keyboard moves continue from this row.
  ListView_SetSelectionMark(list_, row);
  ListView_EnsureVisible(list_, row, FALSE);
}

std::vector<ColumnBox> MainListView::ColumnBoxes() const {
  std::vector<ColumnBox> boxes;
  const std::vector<int>& tags = model_.columns();
  for (int c = 0; c < static_cast<int>(tags.size()); ++c) {
    ColumnBox box{tags[c], ListView_GetColumnWidth(list_, c)};
    // Columns without a limits_ entry keep the box's default minimum and maximum.
    if (c < static_cast<int>(limits_.size())) box.minimum = limits_[c].first, box.maximum = limits_[c].second;
    boxes.push_back(box);
  }
  return boxes;
}

void MainListView::ApplyWidths(const std::vector<int>& widths) {
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    // Only changed widths are set, sparing the control needless resizes and repaints.
    if (ListView_GetColumnWidth(list_, c) != widths[c]) ListView_SetColumnWidth(list_, c, widths[c]);
  }
}

std::vector<ListColumnState> MainListView::ColumnStates() const {
  std::vector<ListColumnState> states;
  const std::vector<int>& tags = model_.columns();
  for (int c = 0; c < static_cast<int>(tags.size()); ++c) states.push_back({tags[c], ListView_GetColumnWidth(list_, c)});
  return states;
}

int MainListView::ClientWidth() const {
  RECT rc{};
  ::GetClientRect(list_, &rc);
  // The client rectangle starts at 0, so its right edge is the width.
  return rc.right;
}

LRESULT MainListView::CustomDraw(NMLVCUSTOMDRAW* draw) const {
  switch (draw->nmcd.dwDrawStage) {
    // Asks for per-row and then per-cell notifications; only the per-cell stage is altered.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: break;
    default: return CDRF_DODEFAULT;
  }
  const int sub_item = draw->iSubItem;
  // Column 0, the icon column, draws as the control draws it.
  if (sub_item < 1) return CDRF_DODEFAULT;
  const Rgb text = ResolveColour(model_.TextColour(), &SystemColour);
  const auto halves = SplitColour(text, kTextSplitAmount);
  // The count excludes column 0, so the halves split columns 1 and onward.
  const int sub_items = static_cast<int>(model_.columns().size()) - 1;
  draw->clrText = ToColorRef(InFirstHalf(sub_item, sub_items) ? halves.first : halves.second);
  // Rows are shaded only while the list has the focus and holds more than four entries.
  if (::GetFocus() == list_ && model_.count() > 4) {
    COLORREF back = ListView_GetBkColor(list_);
    // CLR_NONE means the list draws no background of its own, so the window colour is split
    // instead.
    if (back == CLR_NONE) back = ::GetSysColor(COLOR_WINDOW);
    const auto shades = SplitColour(FromColorRef(back), kRowSplitAmount);
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    draw->clrTextBk = ToColorRef(row % 2 == 0 ? shades.first : shades.second);
  }
  // CDRF_NEWFONT makes the control use the changed colours for this cell.
  return CDRF_NEWFONT;
}

int MainListView::RowAt(POINT client) const {
  LVHITTESTINFO hit{};
  hit.pt = client;
  // -1 unless the point is on an item.
  return ListView_SubItemHitTest(list_, &hit) >= 0 && (hit.flags & LVHT_ONITEM) ? hit.iItem : -1;
}

DropPoint MainListView::DropPointAt(POINT client) const {
  DropPoint point;
  const int count = ListView_GetItemCount(list_);
  // Whole rows: a point right of the last column still counts as that row.
  for (int row = ListView_GetTopIndex(list_); row < count; ++row) {
    RECT rc{};
    if (!ListView_GetItemRect(list_, row, &rc, LVIR_BOUNDS)) break;
    if (client.y < rc.top) break;
    if (client.y < rc.bottom) {
      point.row = row;
      point.upper_half = client.y < (rc.top + rc.bottom) / 2;
      return point;
    }
  }
  RECT first{}, last{};
  // No row holds the point: it is checked against the first and last rows' rectangles, so the
  // result says only whether it is above all rows or below them.
  if (count > 0 && ListView_GetItemRect(list_, 0, &first, LVIR_BOUNDS) &&
      ListView_GetItemRect(list_, count - 1, &last, LVIR_BOUNDS)) {
    point.above_first = client.y < first.top;
    point.below_last = client.y >= last.bottom;
  }
  return point;
}

LRESULT MainListView::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Screen reader requests come first; those answered never reach the list view.
  if (const auto answer = accessible_.Handle(w, msg, wp, lp)) return *answer;
  switch (msg) {
    case WM_GETDLGCODE:
      // Enter and Esc belong to the list (as its menu's shortcuts), not to the window's dialog
      // keys: without its shortcut Esc does nothing.
      if (lp) {
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) {
          // DLGC_WANTALLKEYS is added to what the list view itself answers.
          return DLGC_WANTALLKEYS | ::DefSubclassProc(w, msg, wp, lp);
        }
      }
      break;
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<NMHDR*>(lp);
      // The header is the list's child, so its notifications arrive here before the list view sees
      // them.
      if (n->hwndFrom != ListView_GetHeader(w)) break;
      auto* h = reinterpret_cast<NMHEADERW*>(lp);
      if (h->iItem < 0 || h->iItem >= static_cast<int>(limits_.size())) break;
      const auto [minimum, maximum] = limits_[h->iItem];
      // Returning TRUE cancels the divider drag and the double-click autosize of a fixed-width
      // column.
      if ((n->code == HDN_BEGINTRACKW || n->code == HDN_DIVIDERDBLCLICKW) && maximum > 0 && minimum == maximum) {
        return TRUE;  // fixed width
      }
      if (n->code == HDN_ITEMCHANGINGW && h->pitem && (h->pitem->mask & HDI_WIDTH)) {
        int width = h->pitem->cxy;
        // Clamps the new width into the limits: with minimum 40 and no maximum, 20 becomes 40;
        // with maximum 100, 150 becomes 100.
        if (maximum > 0) width = std::min(width, maximum);
        h->pitem->cxy = std::max(width, minimum);
      }
      break;
    }
  }
  return ::DefSubclassProc(w, msg, wp, lp);
}

}  // namespace kelvane
