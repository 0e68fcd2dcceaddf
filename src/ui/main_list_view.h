#pragma once
// The main window's list view "lvVMs": report view mirroring MainList, with its image list,
// font, column limits and custom colours. Its keys are the list menu's shortcuts, which the
// main window's message loop translates (MainForm::TranslateKeys).
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/win32/unique_handle.h"
#include "store/configuration_file.h"
#include "store/settings.h"
#include "ui/accessible.h"
#include "ui/model/accessible_texts.h"
#include "ui/model/layout.h"
#include "ui/model/main_list.h"
#include "ui/window_binding.h"

namespace kelvane {

inline void DestroyImageListHandle(HIMAGELIST h) { ::ImageList_Destroy(h); }
using UniqueImageList = win32::UniqueHandle<HIMAGELIST, DestroyImageListHandle>;

// Icons of the program drawn for `size` pixels (from the multi-size icon resources).
win32::UniqueIcon LoadArtwork(HINSTANCE instance, int resource, int size);
// The artwork size for a 16-pixel design at `dpi`.
int ArtworkSize(int dpi, int design = 16);

class MainListView {
 public:
  MainListView(MainList& model, const Settings& settings, const Locale& locale, FaultReport& faults);

  // False when the list or its subclass could not be made. `dpi`: the window's scaling.
  bool Create(HWND parent, UINT id, HINSTANCE instance, int dpi);
  // The window moved to a monitor of another scaling: images, font and column widths follow.
  void SetDpi(int dpi);
  HWND handle() const { return list_; }
  HFONT font() const { return static_cast<HFONT>(font_.get()); }

  // The list's font: the designed Tahoma (grown with the user's text size), or the Font settings
  // when they are in use.
  void ApplyFont(bool use_settings);
  // A screen reader reads each row as its cells with their captions, the images in these words.
  void SetAccessibleTexts(AccessibleTexts texts) { accessible_texts_ = std::move(texts); }
  // Row `row` as a screen reader reads it (child row + 1 of the list's accessible object).
  RowForReader RowForScreenReader(int row) const;
  bool uses_font_settings() const { return use_font_settings_; }
  int TextWidth(const std::wstring& text) const;
  // Width of a cell that shows `text` whole: the text plus the list's own margins around it.
  int CellWidth(const std::wstring& text) const;

  // Columns 1.. as the model has them, with the header items' captions and widths.
  void RebuildColumns(const std::array<std::wstring, 5>& captions);
  // The designed columns (before a configuration is known).
  void UseDesignedColumns(const std::array<std::wstring, 5>& captions, int number_width);
  void SetColumnCaption(int column, const std::wstring& caption);
  void DeleteColumn(int column);
  void SetColumnLimits(int column, int minimum, int maximum);

  // Every row from the model, inside one update.
  void ResetRows();
  // The drive columns' presence images from the entries' marks (the second drive's only while
  // ShowSecondDriveOption is on), inside one update, then a repaint.
  void UpdatePresenceImages();
  // The images of column `column` taken away in every row (the marks are not known yet).
  void ClearColumnImages(int column);
  int Selected() const;
  int SelectedCount() const;
  int Current() const;
  // Selects, focuses and scrolls to `row` (-1 clears the selection).
  void Select(int row);

  std::vector<ColumnBox> ColumnBoxes() const;
  void ApplyWidths(const std::vector<int>& widths);
  std::vector<ListColumnState> ColumnStates() const;
  int ClientWidth() const;

  // NM_CUSTOMDRAW: the text halves and, while focused with more than four rows, the row shades.
  LRESULT CustomDraw(NMLVCUSTOMDRAW* draw) const;
  // Where a pointer at `client` (list client coordinates) is for a row drag.
  DropPoint DropPointAt(POINT client) const;
  int RowAt(POINT client) const;

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  void InsertColumn(int column, int tag, const std::wstring& caption, int width);
  void FillColumn(int column);
  void FillImages();
  int Scaled(int design) const { return ScaleForDpi(design, dpi_); }

  MainList& model_;
  const Settings& settings_;
  const Locale& locale_;  // the font name is kept in the system code page
  HWND list_ = nullptr;
  HINSTANCE instance_ = nullptr;
  int dpi_ = 96;
  bool use_font_settings_ = false;
  win32::UniqueGdiObject font_;
  UniqueImageList images_;
  std::vector<std::pair<int, int>> limits_;  // minimum and maximum (0: none) per column
  AccessibleTexts accessible_texts_;
  AccessibleWindow accessible_;
  SubclassedControl<MainListView, &MainListView::HandleMessage> subclass_;
};

}  // namespace kelvane
