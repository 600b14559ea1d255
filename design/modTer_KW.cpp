#include "design/modTer_KW.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "engine/wz_Kelto.h"
#include "platform/editor/ter.h"
#include "platform/forms/metrics.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/codelib.h"
#include "platform/system/langlib.h"
#include "platform/system/locale.h"
#include "platform/toolbar/toolbar.h"

namespace kelto {

std::string gKeyMap;
std::int16_t gCurrentEditor = 0;
bool gFormatRefresh = false;
bool gBarCodeShown = false;
bool gShiftHeld = false;
std::int32_t gAnchorPos = 0;
bool gAnchorActive = false;
bool gCommandGuard = false;
std::int32_t gSelStart = 0;
std::int32_t gSelEnd = 0;

namespace {

TerInsertBarCodeProc& BarCodeExport() {
    static TerInsertBarCodeProc proc;
    return proc;
}

// The bar-code library, loaded at the first bar code.
sys::HMODULE gBarCodeLibrary = 0;

std::int32_t CallTerInsertBarCode(sys::HWND w, const std::string& text) {
    if (!BarCodeExport()) {
        if (gBarCodeLibrary == 0) gBarCodeLibrary = sys::LoadCodeLibrary("KtWiz32");
        if (gBarCodeLibrary == 0) return 0;
        auto bound = std::make_shared<sys::CodeLibraryExport<std::int32_t(std::uint32_t, const char*)>>(
            gBarCodeLibrary, "TerInsertBarCode");
        if (!bound->Bind()) return 0;
        BarCodeExport() = [bound](sys::HWND window, const std::string& t) {
            return (*bound)(window, t.c_str());
        };
    }
    return BarCodeExport()(w, text);
}

sys::HWND W(TerEditor& editor) { return editor.hWnd(); }

// Inches to twips, rounded to the nearest whole twip with halves to even.
std::int32_t Twips(double inches) { return static_cast<std::int32_t>(std::nearbyint(inches * 1440.0)); }
std::int32_t RoundEven(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

int TwipsPerPixel() { return static_cast<int>(std::nearbyint(forms::Screen.TwipsPerPixelX())); }

bool HoldsBarCode(TerEditor& editor) { return editor.Index() == 1 && gBarCodeShown; }

// The character before absolute position p ("" at the start or beyond the text).
std::string CharBefore(const std::string& text, std::int32_t p) {
    if (p < 1 || p > static_cast<std::int32_t>(text.size())) return std::string();
    return text.substr(static_cast<std::size_t>(p - 1), 1);
}

}  // namespace

void SetTerInsertBarCode(TerInsertBarCodeProc proc) { BarCodeExport() = std::move(proc); }

// ---- Label editor model ----

void CreateLabelTable(TerEditor& editor) { ter::TerCreateTable(W(editor), 1, 1, false); }

void SetLabelTableFlags(TerEditor& editor) {
    if (ter::TerPosTable(W(editor), 0, 0, 0, ter::kCellStart, true)) ter::TerSetFlags3(W(editor), true, 0xA0);
}

void SizeLabelCell(TerEditor& editor) {
    double width = gLayout.LabelWidth - gLayout.InnerLeft - gLayout.InnerRight;
    double height = gLayout.LabelHeight - gLayout.InnerTop - gLayout.InnerBottom;
    if (gTabMode && !gLandscape) {
        width = gLayout.LabelHeight - gLayout.InnerTop - gLayout.InnerBottom;
        height = gLayout.LabelWidth - gLayout.InnerLeft - gLayout.InnerRight;
    }
    if (!ter::TerPosTable(W(editor), 0, 0, 0, ter::kCellStart, false)) return;
    ter::TerSetTableColWidth(W(editor), Twips(width), true);
    if (gRALabel)
        height = (gLayout.LabelHeight - gLayout.InnerTop - gLayout.InnerBottom - gLayout.PartGap) / 2;
    ter::TerRowHeight(W(editor), -Twips(height), true, false);
}

void MakeLabelCell(TerEditor& editor) {
    CreateLabelTable(editor);
    SetLabelTableFlags(editor);
    SizeLabelCell(editor);
}

void InitLabelEditor(TerEditor& editor, std::intptr_t library, const std::string& tableName) {
    gKeyMap = GetResString(1699);
    if (!tableName.empty() && library != 0) {
        const auto table = sys::LoadAccelerators(static_cast<sys::HMODULE>(library), tableName);
        if (!table.empty()) ter::TerSetAccelHandle(W(editor), static_cast<int>(table.size()));
    }
    ter::TerSetFlags(W(editor), true, 0x2000);
    ter::TerSetFlags(W(editor), true, 0x200000);
    ter::TerSetFlags(W(editor), true, 0x100000);
    editor.SetCommand(ter::kCmdGridlines);
    editor.SetCommand(ter::kCmdProtectionLock);
    const std::string face(rt::TrimRightBlanks(rt::TrimLeftBlanks(gLayout.FontName)));
    ter::SetTerDefaultFont(W(editor), face, RoundEven(gLayout.FontSize), 0, 0, true);
    ter::TerSetDefCellMargin(W(editor), 0);
}

void SetEditorData(TerEditor& editor, const std::string& text, int format) {
    editor.SetDataFormat(format);
    editor.SetData(text);
}

std::string GetEditorText(TerEditor& editor, int format, bool checkEmpty) {
    if (checkEmpty) {
        editor.SetDataFormat(ter::kFormatText);
        std::string text = editor.Data();
        if (text.size() >= 2) text.erase(text.size() - 2);
        if (text.empty()) return std::string();
    }
    editor.SetDataFormat(format);
    return editor.Data();
}

std::string GetPlainText(TerEditor& editor, std::int32_t& size) {
    editor.SetDataFormat(ter::kFormatText);
    int n = 0;
    const int handle = ter::GetTerBuffer(W(editor), n);
    size = n;
    std::string text = handle != 0 ? ter::HandleToStr(handle, n) : std::string();
    if (auto nul = text.find('\0'); nul != std::string::npos) text.erase(nul);
    if (auto cell = text.find('\x15'); cell != std::string::npos) text.erase(cell);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

void PutLabelRtf(TerEditor& editor, const std::string& rtf) {
    // Nothing to insert: deleting at the start of an empty cell would aim at its end.
    if (rtf.empty()) return;
    ter::InsertRtfBuf(W(editor), rtf, static_cast<int>(rtf.size()), -1, -1, true);
    ter::TerPosTable(W(editor), -1, 0, 0, ter::kCellEnd, true);
    ter::TerCommand(W(editor), ter::kCmdLeft);
    TextFormat format;
    ReadTextFormat(editor, format);
    ter::TerCommand(W(editor), ter::kCmdDelete);
    if (format.HorzAlign == 1) ter::SetTerParaFmt(W(editor), ter::kParaRight, true, true);
    if (format.HorzAlign == 2) ter::SetTerParaFmt(W(editor), ter::kParaCentre, true, true);
}

std::string GetLabelRtf(TerEditor& editor) {
    ter::TerPosTable(W(editor), -1, 0, 0, ter::kCellEnd, false);
    ter::TerInsertText(W(editor), "\r\n", -1, -1, true);
    SelectCellText(editor);
    int size = 0;
    const int handle = ter::TerGetRtfSel(W(editor), size);
    return handle != 0 ? ter::HandleToStr(handle, size) : std::string();
}

bool LabelHasText(TerEditor& editor) {
    SelectCellText(editor);
    int size = 0;
    const int handle = ter::TerGetTextSel(W(editor), size);
    if (handle != 0) ter::HandleToStr(handle, size);
    ter::DeselectTerText(W(editor), true);
    return handle != 0 && size > 0;
}

void SelectCellText(TerEditor& editor) {
    const sys::HWND w = W(editor);
    if (!ter::TerPosTable(w, 0, 0, 0, ter::kCellStart, false)) return;
    int line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    ter::GetTerCursorPos(w, line1, column1);
    if (HoldsBarCode(editor) && line1 == 0) line1 = 1;
    ter::TerPosTable(w, 0, 0, 0, ter::kCellEnd, false);
    ter::GetTerCursorPos(w, line2, column2);
    ter::SelectTerText(w, line1, column1, line2, column2, true);
    gSelStart = ter::TerRowColToAbs(w, line1, column1);
    CaretToSelectionEnd(editor);
}

void SetSheetPage(TerEditor& editor) {
    const LabelLayout& l = gLayout;
    const int orientation = l.SheetHeight >= l.SheetWidth ? 1 : 2;
    ter::TerSetPaperEx(W(editor), 0, 115200, 158400, orientation, true);
    const std::int32_t left = Twips(static_cast<double>(l.InnerLeft) + l.LeftMargin);
    const std::int32_t right = Twips(
        l.SheetWidth - ((l.Across - 1) * static_cast<double>(l.HorzPitch) + l.LabelWidth + l.LeftMargin));
    const std::int32_t top = Twips(static_cast<double>(l.InnerTop) + l.TopMargin);
    const std::int32_t bottom = Twips(
        l.SheetHeight - ((l.Down - 1) * static_cast<double>(l.VertPitch) + l.LabelHeight + l.TopMargin));
    ter::TerSetMargin(W(editor), left, right, top, bottom, false);
}

void InsertBarCode(TerEditor& editor) {
    const sys::HWND w = W(editor);
    ter::DeselectTerText(w, true);
    int line = 0, column = 0;
    ter::GetTerCursorPos(w, line, column);
    ter::SetTerCursorPos(w, 0, 0, true);
    ter::TerInsertText(w, "\r\n", -1, -1, true);
    ter::SetTerCursorPos(w, 0, 0, true);
    TextFormat format;
    format.HorzAlign = 0;
    ApplyTextFormat(editor, format, tfHorzAlign);
    gBarCodeShown = CallTerInsertBarCode(w, "") != 0;
    if (!gBarCodeShown) {
        // The picture could not be pasted: the empty line goes again, nothing is protected.
        ter::TerCommand(w, ter::kCmdDelete);
        ter::SetTerCursorPos(w, line, column, true);
        return;
    }
    ter::SelectTerText(w, 0, 0, 1, 0, true);
    editor.SetCommand(ter::kCmdProtect);
    ter::DeselectTerText(w, true);
    ter::SetTerCursorPos(w, line + 1, column, true);
}

void RemoveBarCode(TerEditor& editor) {
    const sys::HWND w = W(editor);
    ter::SelectTerText(w, 0, 0, 1, 0, true);
    ter::SetTerCharStyle(w, ter::kStyleProtected, false, true);
    editor.SetCommand(ter::kCmdDelete);
    ter::DeselectTerText(w, true);
    gBarCodeShown = false;
}

void KeepCaretOffBarCode(TerEditor& editor) {
    int line = 0, column = 0;
    ter::GetTerCursorPos(W(editor), line, column);
    if (line == 0) ter::SetTerCursorPos(W(editor), 1, 0, true);
}

void SetCurrentEditor(std::int16_t index) { gCurrentEditor = index; }
std::int16_t GetCurrentEditor() { return gCurrentEditor; }
void SetFormatRefresh(bool flag) { gFormatRefresh = flag; }
bool GetFormatRefresh() { return gFormatRefresh; }

// ---- Merge fields ----

void ChooseFieldDelimiters() {
    const int cp = sys::GetACP();
    if (cp >= 900 && cp <= 999) {
        gFieldOpen = "<";
        gFieldClose = ">";
    } else {
        gFieldOpen = "\xAB";
        gFieldClose = "\xBB";
    }
}

bool HoldsMergeField(const std::string& text) {
    const std::size_t npos = std::string::npos;
    for (std::size_t at = text.find(gFieldOpen); at != npos;
         at = text.find(gFieldOpen, at + gFieldOpen.size())) {
        const std::size_t name = at + gFieldOpen.size();
        const std::size_t end = text.find(gFieldClose, name);
        if (end == npos) return false;
        const std::string_view between = std::string_view(text).substr(name, end - name);
        if (!between.empty() && between.find(gFieldOpen) == npos && between.find_first_of("\r\n") == npos)
            return true;
    }
    return false;
}

void GetCaretRowCol(TerEditor& editor, FieldSpan& span) {
    span.Column = 0;
    int line = 0, column = 0;
    ter::GetTerCursorPos(W(editor), line, column);
    span.Line = line;
    span.Column = column;
}

bool CaretInField(TerEditor& editor, FieldSpan& span) {
    std::int32_t size = 0;
    const std::string text = GetPlainText(editor, size);
    span.StartPos = ter::TerRowColToAbs(W(editor), span.Line, span.Column);
    if (span.StartPos <= 0) return false;
    while (true) {
        const std::string c = CharBefore(text, span.StartPos);
        if (c == gFieldOpen) return true;
        if (c == gFieldClose) return false;
        ++span.BackSteps;
        --span.StartPos;
        if (span.StartPos <= 0) return false;
    }
}

void FindFieldStart(TerEditor& editor, FieldSpan& span) {
    std::int32_t size = 0;
    const std::string text = GetPlainText(editor, size);
    span.StartPos = ter::TerRowColToAbs(W(editor), span.Line, span.Column);
    while (span.StartPos > 0 && CharBefore(text, span.StartPos) != gFieldOpen) {
        ++span.BackSteps;
        --span.StartPos;
    }
    if (span.StartPos < 0) span.StartPos = 0;
}

void FindFieldEnd(TerEditor& editor, FieldSpan& span) {
    std::int32_t size = 0;
    const std::string text = GetPlainText(editor, size);
    const std::int32_t last = static_cast<std::int32_t>(text.size());
    span.EndPos = ter::TerRowColToAbs(W(editor), span.Line, span.Column);
    while (CharBefore(text, span.EndPos) != gFieldClose && span.EndPos < last) {
        ++span.FwdSteps;
        ++span.EndPos;
    }
}

std::string CharBesideCaret(TerEditor& editor, FieldSpan& span, int which) {
    std::int32_t size = 0;
    const std::string text = GetPlainText(editor, size);
    const std::int32_t p = ter::TerRowColToAbs(W(editor), span.Line, span.Column);
    return CharBefore(text, which == 1 ? p : p + 1);
}

void ExtendSpanToLine(TerEditor& editor, FieldSpan& span) {
    std::int32_t size = 0;
    const std::string text = GetPlainText(editor, size);
    const std::int32_t lineStart = ter::TerRowColToAbs(W(editor), span.Line, 0);
    std::size_t lineEnd = text.find('\n', static_cast<std::size_t>(std::max(lineStart, 0)));
    if (lineEnd == std::string::npos) lineEnd = text.size();
    if (span.StartPos < 1 || span.EndPos < span.StartPos ||
        span.EndPos > static_cast<std::int32_t>(text.size()))
        return;
    const std::string field = text.substr(static_cast<std::size_t>(span.StartPos - 1),
                                          static_cast<std::size_t>(span.EndPos - span.StartPos + 1));
    const std::string line =
        text.substr(static_cast<std::size_t>(lineStart), lineEnd - static_cast<std::size_t>(lineStart));
    if (field == line) ++span.EndPos;
}

void PlaceCaret(TerEditor& editor, std::int32_t pos, bool shift) {
    ter::SetTerCursorPos(W(editor), pos, -1, true);
    if (shift) {
        ter::SelectTerText(W(editor), gAnchorPos, -1, pos, -1, true);
    } else {
        ter::DeselectTerText(W(editor), true);
    }
}

void SelectWholeField(TerEditor& editor, FieldSpan& span, bool shift) {
    if (shift) {
        PlaceCaret(editor, gAnchorPos < span.StartPos ? span.EndPos : span.StartPos - 1, true);
        return;
    }
    gAnchorPos = span.StartPos - 1;
    PlaceCaret(editor, span.EndPos, true);
}

void PlaceCaretAtField(TerEditor& editor, FieldSpan& span, bool shift) {
    if (span.BackSteps < span.FwdSteps) {
        PlaceCaret(editor, span.StartPos - 1, shift);
    } else {
        PlaceCaret(editor, span.EndPos, shift);
    }
    gCommandGuard = true;
}

bool CaretInClosedField(TerEditor& editor, FieldSpan& span) {
    if (!CaretInField(editor, span)) return false;
    FindFieldEnd(editor, span);
    std::int32_t size = 0;
    return CharBefore(GetPlainText(editor, size), span.EndPos) == gFieldClose;
}

void InsertMergeField(TerEditor& editor) {
    ter::TerInsertText(W(editor), gFieldOpen, -1, -1, true);
    ter::TerCommand(W(editor), ter::kCmdPaste);
    ter::TerInsertText(W(editor), gFieldClose, -1, -1, true);
}

// ---- Keys and mouse ----

namespace {

// Ctrl with a key: its place in the key map (text 1699), counting from 1; 0 for a key not there.
std::size_t CtrlKeyEntry(int keyCode) {
    const auto at = gKeyMap.find(static_cast<char>(keyCode));
    return keyCode > 0 && keyCode < 256 && at != std::string::npos ? at + 1 : 0;
}

// The entries of the key map that format: bold, italic, underline, left, centre, right.
constexpr std::size_t kLastFormatEntry = 6;

}  // namespace

bool IsFormatKey(int keyCode, int shift) {
    if ((shift & forms::vbCtrlMask) == 0) return false;
    const std::size_t p = CtrlKeyEntry(keyCode);
    return p >= 1 && p <= kLastFormatEntry;
}

void EditorKeyDown(TerEditor& editor, int keyCode, int shift, bool hasToolbar, bool fieldList,
                   bar::ActiveBar* toolbar, bool selectAll) {
    gShiftHeld = (shift & forms::vbShiftMask) != 0;
    gCommandGuard = (shift & forms::vbCtrlMask) != 0;
    const sys::HWND w = W(editor);
    switch (keyCode) {
        case 37:
        case 38:
        case 39:
        case 40:
            MoveOverFields(editor, keyCode, fieldList, false);
            break;
        case 8:
        case 46:
            MoveOverFields(editor, keyCode, fieldList, selectAll);
            break;
        case 16:
            if (!gAnchorActive) {
                gAnchorActive = true;
                FieldSpan span;
                GetCaretRowCol(editor, span);
                if (CaretInClosedField(editor, span)) {
                    SelectWholeField(editor, span, gShiftHeld);
                } else {
                    int line = 0, column = 0;
                    ter::GetTerCursorPos(w, line, column);
                    gAnchorPos = ter::TerRowColToAbs(w, line, column);
                    gCommandGuard = true;
                    gSelStart = gAnchorPos;
                }
            }
            break;
        case 33:
            editor.SetCommand(ter::kCmdPageUp);
            gCommandGuard = true;
            break;
        case 36:
            if (shift & forms::vbCtrlMask) {
                editor.SetCommand(ter::kCmdTextStart);
                gCommandGuard = true;
            }
            break;
        default:
            break;
    }
    if (!fieldList && HoldsBarCode(editor)) KeepCaretOffBarCode(editor);
    if ((shift & forms::vbCtrlMask) == 0) return;

    TextFormat format;
    ReadTextFormat(editor, format);
    gCommandGuard = true;
    const std::size_t p = CtrlKeyEntry(keyCode);
    auto command = [&](int id) {
        if (ter::TerMenuEnable(w, id) == 0) editor.SetCommand(id);
    };
    switch (p) {
        case 1:
            format.Bold = format.Bold ? 0 : -1;
            ApplyTextFormat(editor, format, tfBold);
            break;
        case 2:
            format.Italic = format.Italic ? 0 : -1;
            ApplyTextFormat(editor, format, tfItalic);
            break;
        case 3:
            format.Underline = format.Underline ? 0 : -1;
            ApplyTextFormat(editor, format, tfUnderline);
            break;
        case 4:
        case 5:
        case 6:
            format.HorzAlign = p == 4 ? 0 : (p == 5 ? 2 : 1);
            ApplyTextFormat(editor, format, tfHorzAlign);
            break;
        case 7:
            if (ter::TerMenuEnable(w, ter::kCmdSelectAll) == 0) {
                int line = 0, column = 0;
                ter::GetTerCursorPos(w, line, column);
                // Without a table there is no cell to select: the kit selects all.
                if (editor.Kit().doc.Cells().empty()) {
                    editor.SetCommand(ter::kCmdSelectAll);
                } else {
                    SelectCellText(editor);
                }
            }
            break;
        case 8:
            command(ter::kCmdUndo);
            break;
        case 9:
            command(ter::kCmdCut);
            break;
        case 10:
            command(ter::kCmdCopy);
            break;
        case 11:
            command(ter::kCmdPaste);
            break;
        case 12:
        case 13:
            if (hasToolbar && toolbar) {
                try {
                    toolbar->SetToolFocus("Standard", p == 12 ? "FontName" : "FontSize");
                } catch (const rt::RtError&) {
                }
            }
            break;
        default:
            break;
    }
}

void MoveOverFields(TerEditor& editor, int keyCode, bool fieldList, bool selectAll) {
    const sys::HWND w = W(editor);
    FieldSpan span;
    switch (keyCode) {
        case 37:
            editor.SetCommand(ter::kCmdLeft);
            GetCaretRowCol(editor, span);
            if (CaretInClosedField(editor, span)) PlaceCaret(editor, span.StartPos - 1, gShiftHeld);
            gCommandGuard = true;
            return;
        case 39:
            ter::TerCommand(w, ter::kCmdRight);
            GetCaretRowCol(editor, span);
            if (CaretInClosedField(editor, span)) PlaceCaret(editor, span.EndPos, gShiftHeld);
            gCommandGuard = true;
            return;
        case 38:
        case 40:
            ter::TerCommand(w, keyCode == 38 ? ter::kCmdLineUp : ter::kCmdLineDown);
            GetCaretRowCol(editor, span);
            if (CaretInClosedField(editor, span)) PlaceCaretAtField(editor, span, gShiftHeld);
            gCommandGuard = true;
            return;
        default:
            break;
    }
    if (keyCode != 8 && keyCode != 46) return;
    if (selectAll) {
        ter::TerIgnoreCommand(w);
        SelectCellText(editor);
        int size = 0;
        const int handle = ter::TerGetTextSel(w, size);
        if (handle != 0) ter::HandleToStr(handle, size);
        if (size != 0) editor.SetCommand(ter::kCmdDelete);
        return;
    }
    int size = 0;
    const int handle = ter::TerGetTextSel(w, size);
    if (handle != 0) ter::HandleToStr(handle, size);
    if (size >= 1) return;
    GetCaretRowCol(editor, span);
    const bool back = keyCode == 8;
    if (CharBesideCaret(editor, span, back ? 1 : 2) != (back ? gFieldClose : gFieldOpen)) return;
    span.Column += back ? -1 : 1;
    // Only a real field is taken whole; a stray marker is left to the kit.
    if (!CaretInClosedField(editor, span)) return;
    if (fieldList) ExtendSpanToLine(editor, span);
    SelectWholeField(editor, span, false);
}

void EditorMouseDown(TerEditor& editor, int shift, float x, float y, bool fieldList) {
    gShiftHeld = (shift & forms::vbShiftMask) != 0;
    const int tpp = TwipsPerPixel();
    const int px = static_cast<int>(x) / tpp, py = static_cast<int>(y) / tpp;
    FieldSpan span;
    int line = 0, column = 0;
    ter::TerPixToTextPos(W(editor), px, py, line, column);
    span.Line = line;
    span.Column = column;
    if (CaretInClosedField(editor, span)) {
        SelectWholeField(editor, span, gShiftHeld);
    } else {
        if (!fieldList && HoldsBarCode(editor) && span.Line == 0) span.Line = 1;
        const std::int32_t pos = ter::TerRowColToAbs(W(editor), span.Line, span.Column);
        gSelStart = pos;
        PlaceCaret(editor, pos, gShiftHeld);
    }
    if (!fieldList && HoldsBarCode(editor)) KeepCaretOffBarCode(editor);
}

void EditorMouseMove(TerEditor& editor, int button, int shift, float x, float y) {
    gCommandGuard = true;
    if (button != forms::vbLeftButton) return;
    const int tpp = TwipsPerPixel();
    FieldSpan span;
    int line = 0, column = 0;
    ter::TerPixToTextPos(W(editor), static_cast<int>(x) / tpp, static_cast<int>(y) / tpp, line, column);
    span.Line = line;
    span.Column = column;
    if (editor.Index() >= 0 && HoldsBarCode(editor) && span.Line == 0) {
        span.Line = 1;
        span.Column = 0;
    }
    if (CaretInClosedField(editor, span)) {
        SelectWholeField(editor, span, gShiftHeld);
        return;
    }
    const std::int32_t pos = ter::TerRowColToAbs(W(editor), span.Line, span.Column);
    if (!gShiftHeld) {
        gShiftHeld = true;
        gAnchorPos = pos;
    }
    PlaceCaret(editor, pos, gShiftHeld);
}

void FilterEditorCommand(TerEditor& editor, int kind, int value) {
    if (!gCommandGuard) return;
    const bool caretCommand = kind == ter::kNoticeCommand && (value == 600 || value == 602 || value == 603 ||
                                                              value == 604 || value == 605 || value == 612);
    if (caretCommand || kind == ter::kNoticeButtonDown || kind == ter::kNoticeButtonUp ||
        kind == ter::kNoticeMouseMove)
        ter::TerIgnoreCommand(W(editor));
}

void SetCommandGuard(bool flag) { gCommandGuard = flag; }

void CaretToSelectionEnd(TerEditor& editor) {
    int line = 0, column = 0;
    ter::GetTerCursorPos(W(editor), line, column);
    gSelEnd = ter::TerRowColToAbs(W(editor), line, column);
}

void EndShiftAnchor(TerEditor& editor, int keyCode) {
    if (keyCode == 16) gAnchorActive = false;
}

void ClearSelectionSpan() {
    gSelStart = 0;
    gSelEnd = 0;
}

void RunEditMenuCommand(TerEditor& editor, int index, bool cellSelect) {
    switch (index) {
        case 0:
            editor.SetCommand(ter::kCmdUndo);
            break;
        case 2:
            editor.SetCommand(ter::kCmdCut);
            break;
        case 3:
            editor.SetCommand(ter::kCmdCopy);
            break;
        case 4:
            editor.SetCommand(ter::kCmdPaste);
            break;
        case 5:
            editor.SetCommand(ter::kCmdDelete);
            break;
        case 7:
            if (cellSelect) {
                SelectCellText(editor);
            } else {
                editor.SetCommand(ter::kCmdSelectAll);
            }
            break;
        default:
            break;
    }
}

void UpdateEditMenu(forms::Form& form, int editorIndex) {
    auto* editor = editorIndex < 0 ? form.Find<TerEditor>("TER") : form.Find<TerEditor>("TER", editorIndex);
    if (!editor) return;
    const std::pair<int, int> items[] = {{0, ter::kCmdUndo},
                                         {2, ter::kCmdCut},
                                         {3, ter::kCmdCopy},
                                         {4, ter::kCmdPaste},
                                         {7, ter::kCmdSelectAll}};
    for (auto [index, id] : items) {
        if (auto* item = form.Find<forms::Menu>("mnuEditItem", index))
            item->SetEnabled(ter::TerMenuEnable(editor->hWnd(), id) == 0);
    }
}

// ---- Text format exchange ----

void ReadTextFormat(TerEditor& editor, TextFormat& format) {
    const sys::HWND w = W(editor);
    const int font = ter::TerGetEffectiveFont(w);
    std::string face;
    int points = 0, style = 0;
    if (ter::GetFontInfo(w, font, face, points, style)) {
        format.FontName = face.substr(0, std::min<std::size_t>(face.find('\0'), 32));
        format.FontSize = points;
        if (style & ter::kStyleBold) format.Bold = -1;
        if (style & ter::kStyleItalic) format.Italic = -1;
        if (style & ter::kStyleUnderline) format.Underline = -1;
    }
    ter::Rgb color = 0, back = 0;
    if (ter::TerGetTextColor(w, font, color, back)) format.Color = static_cast<std::int32_t>(color);
    int line = 0, column = 0;
    if (ter::GetTerCursorPos(w, line, column)) {
        int flags = 0;
        if (ter::TerGetParaInfo(w, line, flags)) {
            format.HorzAlign = (flags & ter::kParaCentre) ? 2 : ((flags & ter::kParaRight) ? 1 : 0);
        }
    }
    int cell = 0;
    if (ter::TerGetLineInfo(w, 1, cell)) {
        int width = 0, flags = 0;
        if (ter::TerGetCellInfo(w, cell, width, flags))
            format.VertCenter = (flags & ter::kCellVertCentre) ? -1 : 0;
    }
}

namespace {

void ApplyHorzAlign(sys::HWND w, int align) {
    if (align == 0) ter::ParaNormal(w, true);
    if (align == 1) ter::SetTerParaFmt(w, ter::kParaRight, true, true);
    if (align == 2) ter::SetTerParaFmt(w, ter::kParaCentre, true, true);
}

}  // namespace

void ApplyTextFormat(TerEditor& editor, const TextFormat& format, int code) {
    const sys::HWND w = W(editor);
    switch (code) {
        case tfAll:
            // An empty face or a size below 1 point is no format to apply.
            if (!format.FontName.empty()) ter::SetTerFont(w, format.FontName, true);
            if (format.FontSize >= 1) {
                ter::SetTerPointSize(w, format.FontSize, true);
                editor.SetCommand(ter::kCmdRepaginate);
            }
            ter::SetTerColor(w, static_cast<ter::Rgb>(format.Color), true);
            ter::SetTerCharStyle(w, ter::kStyleBold, format.Bold != 0, true);
            ter::SetTerCharStyle(w, ter::kStyleItalic, format.Italic != 0, true);
            ter::SetTerCharStyle(w, ter::kStyleUnderline, format.Underline != 0, true);
            ApplyHorzAlign(w, format.HorzAlign);
            ter::TerCellVertAlign(w, ter::kSelectedCells, format.VertCenter ? ter::kCellVertCentre : 0, true);
            break;
        case tfFontName:
            ter::SetTerFont(w, format.FontName, true);
            break;
        case tfFontSize:
            ter::SetTerPointSize(w, format.FontSize, true);
            editor.SetCommand(ter::kCmdRepaginate);
            break;
        case tfColor:
            ter::SetTerColor(w, static_cast<ter::Rgb>(format.Color), true);
            break;
        case tfBold:
            ter::SetTerCharStyle(w, ter::kStyleBold, format.Bold != 0, true);
            break;
        case tfItalic:
            ter::SetTerCharStyle(w, ter::kStyleItalic, format.Italic != 0, true);
            break;
        case tfUnderline:
            ter::SetTerCharStyle(w, ter::kStyleUnderline, format.Underline != 0, true);
            break;
        case tfHorzAlign:
            ApplyHorzAlign(w, format.HorzAlign);
            break;
        case tfVertCenter: {
            int size = 0;
            const int handle = ter::TerGetRtfSel(w, size);
            if (handle != 0) ter::HandleToStr(handle, size);
            const bool selected = handle != 0 && size > 0;
            ter::TerCellVertAlign(w, ter::kSelectedCells, format.VertCenter ? ter::kCellVertCentre : 0, true);
            if (selected) ter::SelectTerText(w, gSelStart, -1, gSelEnd, -1, true);
            break;
        }
        case tfZoom:
            ter::TerSetZoom(w, format.Zoom);
            break;
        default:
            break;
    }
}

void ResetTerKwState() {
    gKeyMap.clear();
    gCurrentEditor = 0;
    gFormatRefresh = false;
    gBarCodeShown = false;
    gShiftHeld = false;
    gAnchorPos = 0;
    gAnchorActive = false;
    gCommandGuard = false;
    gSelStart = 0;
    gSelEnd = 0;
    BarCodeExport() = nullptr;
    gBarCodeLibrary = 0;
}

}  // namespace kelto
