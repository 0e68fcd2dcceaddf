/*
 * Makes Tahoma fonts for the dialogs and measures text in them. Each measure selects the font into
 * the control's DC, reads one size, then puts back the old font and releases the DC.
 */
#include "ui/dialog_text.h"

#include "ui/dpi.h"

namespace kelvane {

HFONT CreateTahoma(int pixels) {
  LOGFONTW f{};
  // A negative height asks for the character height, not the cell height, so `pixels` is the
  // height of the letters.
  f.lfHeight = -pixels;
  f.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(f.lfFaceName, L"Tahoma", LF_FACESIZE);
  return ::CreateFontIndirectW(&f);
}

HFONT CreateDialogFont(int designed, int dpi) { return CreateTahoma(TextPixels(designed, dpi, MessageFontPixels(dpi))); }

SIZE MeasureText(HWND control, HFONT font, const std::wstring& text) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, font);
  // DT_CALCRECT widens this empty rectangle to the text's widest line and its total height;
  // DT_NOPREFIX counts every "&" as a character.
  RECT rc{0, 0, 0, 0};
  ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return {rc.right, rc.bottom};
}

int LineHeight(HWND control, HFONT font) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return metrics.tmHeight;
}

}  // namespace kelvane
