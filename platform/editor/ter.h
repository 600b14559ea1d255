// The kit's exported functions. Each takes the editor window's handle first (the wrapper's
// hWnd); on a handle that is no editor window they do nothing and return false, 0 or -1.
// Positions are (line, column) from 0; column -1 means the line argument is an absolute
// position. Lengths are twips, font sizes points. A last Boolean asks for a repaint (counted,
// nothing is drawn here). Text handed out comes as a memory block (a handle and its size) that
// HandleToStr copies and frees; handle 0 means nothing was handed out.
#pragma once
#include <string>

#include "platform/editor/control.h"
#include "platform/editor/editor.h"
#include "platform/system/windows.h"

namespace ter {

using sys::HWND;

// TerPosTable: where in the cell.
constexpr int kCellStart = 0;
constexpr int kCellEnd = 1;
// TerCellVertAlign: which cells.
constexpr int kSelectedCells = 1;

// ---- Commands and flags ----
bool TerCommand(HWND w, int id);
int TerMenuEnable(HWND w, int id);
// Cancels the action being notified (kit notices, control.h).
void TerIgnoreCommand(HWND w);
// The kit's first flag word. Window 0: the default for editors whose windows are made later.
bool TerSetFlags(HWND w, bool set, int flags);
bool TerSetFlags3(HWND w, bool set, int flags);
bool TerSetAccelHandle(HWND w, int accelerators);
bool TerSetCharSet(HWND w, int charset);
bool TerEnableRefresh(HWND w, bool enable);
bool TerRepaint(HWND w, bool repaint);
bool TerSetZoom(HWND w, int zoom);

// ---- Caret, selection, positions ----
bool GetTerCursorPos(HWND w, int& line, int& column);
bool SetTerCursorPos(HWND w, int line, int column, bool repaint);
bool SelectTerText(HWND w, int line1, int column1, int line2, int column2, bool repaint);
bool DeselectTerText(HWND w, bool repaint);
int TerRowColToAbs(HWND w, int line, int column);
// The text position under a point in pixels of the window's client area.
bool TerPixToTextPos(HWND w, int x, int y, int& line, int& column);
// The caret of the editor that has the focus, in pixels of its window (the system's call).
bool GetCaretPos(int& x, int& y);

// ---- Text in ----
bool TerInsertText(HWND w, const std::string& text, int font, int para, bool repaint);
bool InsertTerText(HWND w, const std::string& text, bool repaint);
// RTF inserted at (line, column) (-1, -1: at the caret); length in characters, -1 all.
bool InsertRtfBuf(HWND w, const std::string& rtf, int length, int line, int column, bool repaint);
// A picture at the caret: its id, 0 when refused (protected text). The kit keeps a copy of data.
// Format kPictureEnhMetafile: data is the metafile's bytes (gdi::GetEnhMetaFileBits), which stay
// readable in the copy; a width or height of 0 takes the drawing's own (from its origin, one
// screen pixel 15 twips).
constexpr int kPictureEnhMetafile = 14;
constexpr int kTwipsPerScreenPixel = 15;
int TerPastePicture(HWND w, int format, const std::string& data, int width, int height, bool repaint);

// ---- Text out ----
int TerGetRtfSel(HWND w, int& size);
int TerGetTextSel(HWND w, int& size);
// The whole content in the wrapper's content format.
int GetTerBuffer(HWND w, int& size);
std::string HandleToStr(int handle, int size);

// ---- Formats ----
// A font size is given in points, or, when negative, in twips (-200 is 10 points, a half point
// rounding to the even one). A size that comes to less than 1 or more than kMaxPoints points is
// refused: the call returns false and changes nothing.
int PointsOfSize(int size);  // the size in points, 0 when refused
bool SetTerDefaultFont(HWND w, const std::string& face, int size, int style, Rgb color, bool repaint);
bool SetTerFont(HWND w, const std::string& face, bool repaint);
bool SetTerPointSize(HWND w, int size, bool repaint);
bool SetTerColor(HWND w, Rgb color, bool repaint);
bool SetTerCharStyle(HWND w, int style, bool on, bool repaint);
bool SetTerParaFmt(HWND w, int flags, bool set, bool repaint);
bool ParaNormal(HWND w, bool repaint);
int TerGetEffectiveFont(HWND w);
bool GetFontInfo(HWND w, int font, std::string& face, int& points, int& style);
bool TerGetTextColor(HWND w, int font, Rgb& color, Rgb& background);
bool TerGetParaInfo(HWND w, int line, int& flags);
// The cell of a line (a row end counts to its row's last cell); false outside tables.
bool TerGetLineInfo(HWND w, int line, int& cell);
bool TerGetCellInfo(HWND w, int cell, int& width, int& flags);

// ---- Tables, page ----
bool TerCreateTable(HWND w, int rows, int columns, bool repaint);
// Caret to the start or end of cell (row, column) of table (-1: the table at the caret).
bool TerPosTable(HWND w, int table, int row, int column, int where, bool repaint);
// Width of the caret's column, in every row of its table.
bool TerSetTableColWidth(HWND w, int width, bool repaint);
// Height of the caret's row or of every row of its table; negative: exactly that height.
bool TerRowHeight(HWND w, int height, bool allRows, bool repaint);
bool TerSetDefCellMargin(HWND w, int margin);
bool TerCellVertAlign(HWND w, int which, int flags, bool repaint);
bool TerSetPaperEx(HWND w, int paper, int width, int height, int orientation, bool repaint);
bool TerSetMargin(HWND w, int left, int right, int top, int bottom, bool repaint);

// The first flag word that new editor windows start with.
int DefaultFlags();

// Blocks handed out and not yet freed (for tests).
int OpenBlocks();
void ResetKitState();

}  // namespace ter
