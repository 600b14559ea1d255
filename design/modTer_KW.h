// modTer_KW: the label editor behaviour over the editor kit.
//
// - The label editor model: every editor that holds label text has one table of one row and one
//   column, the label cell, sized to the printable area of one label of the current layout;
//   its text moves in and out as RTF (PutLabelRtf, GetLabelRtf); the one-label page's label
//   editor (index 1) may show the bar-code picture on its protected line 0.
// - Merge fields (gFieldOpen, name, gFieldClose) act as wholes: the caret never rests inside
//   one, arrows step over it, Backspace and Delete take it whole, a click or drag inside selects
//   it whole. The pages route their editors' key and mouse events here; the kit's own caret
//   handling is cancelled through the command notice while gCommandGuard is set.
// - Text formats travel in one TextFormat record: ReadTextFormat fills it from the caret,
//   ApplyTextFormat applies one attribute (or all but the zoom) to the selection or to the text
//   typed next.
// - The zoomed label views: LayoutLabelPreview and ScrollCaretIntoView.
//
// Departures from the routines as first written, each a mend of a fault:
// - A field is an opening marker, a name and a closing marker: the key and mouse routines act
//   on one only when the caret really is in one. A stray marker is plain text: Backspace or
//   Delete beside it is left to the kit (it used to select from position -1 and delete the text
//   before it), and Shift, an arrow or a click after an opening marker without its closing one
//   no longer selects or jumps to the end of the text.
// - PlaceCaret, SelectWholeField and PlaceCaretAtField take the Shift state from their caller:
//   the key and mouse routines pass gShiftHeld, every other caller passes false, so a call from
//   a button never extends from the anchor of an earlier Shift+click.
// - PutLabelRtf with an empty text does nothing (it used to delete at the start of an empty
//   cell, aiming at the cell end).
// - InsertBarCode whose picture could not be pasted removes the empty line it made and leaves
//   gBarCodeShown off.
// - Ctrl+select-all in an editor without a table runs the kit's select-all (command 625).
// - ApplyTextFormat code 0 leaves the face alone when FontName is empty and the size when
//   FontSize is below 1.
// - LayoutLabelPreview gives the frame its border on top of the visible size (the border used to
//   cover the label outline's right and bottom edges), and a page whose frame has less room than
//   5295 x 3495 twips passes its room, so that the frame never grows over its neighbours.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/editor/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace bar {
class ActiveBar;
}

namespace kelto {

using TerEditor = ter::TerControl;

// ---- Text formats ----
struct TextFormat {
    std::string FontName;
    std::int32_t FontSize = 0;
    std::int32_t Color = 0;
    std::int16_t Bold = 0;
    std::int16_t Italic = 0;
    std::int16_t Underline = 0;
    std::int16_t HorzAlign = 0;   // 0 left, 1 right, 2 centre
    std::int16_t VertCenter = 0;  // -1 centred in the cell, 0 at its top
    std::int16_t Zoom = 0;
};

enum TextFormatCode {
    tfAll = 0,
    tfFontName = 1,
    tfFontSize = 2,
    tfColor = 3,
    tfBold = 4,
    tfItalic = 5,
    tfUnderline = 6,
    tfHorzAlign = 7,
    tfVertCenter = 8,
    tfZoom = 9,
};

// ---- Merge fields ----
struct FieldSpan {
    std::int32_t StartPos = 0;
    std::int32_t Line = 0;
    std::int32_t Column = 0;
    std::int32_t EndPos = 0;
    std::int32_t BackSteps = 0;
    std::int32_t FwdSteps = 0;
};

// ---- Module state ----
extern std::string gKeyMap;
extern std::int16_t gCurrentEditor;
extern bool gFormatRefresh;
extern bool gBarCodeShown;
extern bool gShiftHeld;
extern std::int32_t gAnchorPos;
extern bool gAnchorActive;
extern bool gCommandGuard;
extern std::int32_t gSelStart;
extern std::int32_t gSelEnd;

// The bar-code library's export TerInsertBarCode, bound by name at its first call from the code
// library "KtWiz32" (signature int32_t(uint32_t window, const char* text)): pastes the bar code
// of text ("" the built-in sample) into the editor window and gives the kit's picture id, 0
// when it failed or the library or its export is not there.
using TerInsertBarCodeProc = std::function<std::int32_t(sys::HWND window, const std::string& text)>;
// Puts a function in the export's place (tests); nullptr: bound from the library again.
void SetTerInsertBarCode(TerInsertBarCodeProc proc);

// ---- Label editor model ----
void CreateLabelTable(TerEditor& editor);
void SetLabelTableFlags(TerEditor& editor);
void SizeLabelCell(TerEditor& editor);
void MakeLabelCell(TerEditor& editor);
void InitLabelEditor(TerEditor& editor, std::intptr_t library, const std::string& tableName);
void SetEditorData(TerEditor& editor, const std::string& text, int format);
std::string GetEditorText(TerEditor& editor, int format, bool checkEmpty);
std::string GetPlainText(TerEditor& editor, std::int32_t& size);
void PutLabelRtf(TerEditor& editor, const std::string& rtf);
std::string GetLabelRtf(TerEditor& editor);
bool LabelHasText(TerEditor& editor);
void SelectCellText(TerEditor& editor);
void SetSheetPage(TerEditor& editor);
void InsertBarCode(TerEditor& editor);
void RemoveBarCode(TerEditor& editor);
void KeepCaretOffBarCode(TerEditor& editor);
void SetCurrentEditor(std::int16_t index);
std::int16_t GetCurrentEditor();
void SetFormatRefresh(bool flag);
bool GetFormatRefresh();

// ---- Merge fields, caret, keys and mouse ----
void ChooseFieldDelimiters();
// The text holds a merge field that is one: an opening marker, a name of at least one character
// without a marker or a line break, and a closing marker. A marker alone is plain text.
bool HoldsMergeField(const std::string& text);
void GetCaretRowCol(TerEditor& editor, FieldSpan& span);
bool CaretInField(TerEditor& editor, FieldSpan& span);
// The caret is in a field that is one: an opening marker before it and a closing marker after
// it (StartPos and EndPos are then found). A marker without its partner is plain text.
bool CaretInClosedField(TerEditor& editor, FieldSpan& span);
void FindFieldStart(TerEditor& editor, FieldSpan& span);
void FindFieldEnd(TerEditor& editor, FieldSpan& span);
std::string CharBesideCaret(TerEditor& editor, FieldSpan& span, int which);
void ExtendSpanToLine(TerEditor& editor, FieldSpan& span);
void PlaceCaret(TerEditor& editor, std::int32_t pos, bool shift);
void SelectWholeField(TerEditor& editor, FieldSpan& span, bool shift);
void PlaceCaretAtField(TerEditor& editor, FieldSpan& span, bool shift);
void InsertMergeField(TerEditor& editor);
void EditorKeyDown(TerEditor& editor, int keyCode, int shift, bool hasToolbar, bool fieldList,
                   bar::ActiveBar* toolbar, bool selectAll);
void MoveOverFields(TerEditor& editor, int keyCode, bool fieldList, bool selectAll);
// Ctrl with a key that formats the text at the caret or the selection (bold, italic,
// underline, the three paragraph alignments of the key map, text 1699).
bool IsFormatKey(int keyCode, int shift);
void EditorMouseDown(TerEditor& editor, int shift, float x, float y, bool fieldList);
void EditorMouseMove(TerEditor& editor, int button, int shift, float x, float y);
void FilterEditorCommand(TerEditor& editor, int kind, int value);
void SetCommandGuard(bool flag);
void CaretToSelectionEnd(TerEditor& editor);
void EndShiftAnchor(TerEditor& editor, int keyCode);
void ClearSelectionSpan();
void RunEditMenuCommand(TerEditor& editor, int index, bool cellSelect);
// editorIndex below 0: the form's single editor TER.
void UpdateEditMenu(forms::Form& form, int editorIndex);

// ---- Text format exchange ----
void ReadTextFormat(TerEditor& editor, TextFormat& format);
void ApplyTextFormat(TerEditor& editor, const TextFormat& format, int code);

// ---- Label views ----
// The largest visible area of a zoomed label; a larger label scrolls.
constexpr int kMostLabelViewWidth = 5295;
constexpr int kMostLabelViewHeight = 3495;
void LayoutLabelPreview(TerEditor& raEditor, TerEditor& labelEditor, forms::PictureBox& frame,
                        forms::Shape& outline, forms::VScrollBar& vScroll, forms::HScrollBar& hScroll,
                        bool withReturnAddress, int zoom, int roomWidth = kMostLabelViewWidth,
                        int roomHeight = kMostLabelViewHeight);
void ScrollCaretIntoView(TerEditor& editor, forms::PictureBox& frame, forms::HScrollBar& hScroll,
                         forms::VScrollBar& vScroll);

void ResetTerKwState();

}  // namespace kelto
