/*
 * Runs the many-label formatting page: each label of the sheet has its own text and vertical
 * centring, edited one label at a time in TER[0] (the return address, with gRALabel) and TER[1]
 * (the label text). gLabelCells holds every label's RTF and centring; Form_Load fills it from
 * KeltoWz3.DAT, KeltoWz4.DAT and the "Mult VertCtr" digit strings, and SaveAllLabels writes it
 * back on Next or Back. The step buttons, the sheet picture and Tab only set the counter's text.
 * txtCntLbl_Change then calls SwitchLabel, which stores the editors into the old cell and loads
 * the new one. In duplicate mode the counter counts pairs, which InsertNumCvtToViewer maps to
 * sheet cells.
 */
#include "design/frm10.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/DesignPages.h"
#include "design/LabelPageDesign.h"
#include "design/SheetViewer.h"
#include "design/modActBar.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/wz_Kelto.h"
#include "platform/editor/ter.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"

namespace kelto {

// Indexed from 1 like the labels; entry 0 is never used.
std::vector<LabelCell> gLabelCells;

// Example: 3 across and 10 down gives 30 labels, or 60 with mini sheets.
int SheetLabelCount() { return gLayout.Across * gLayout.Down * (gMiniSheets ? 2 : 1); }

namespace {

const std::vector<ControlPlace> kPlaces = {
    // Title and hint across the page: the sheet's picture stands below them.
    {"lbl", 0, 2640, 480, 6015, 285},
    {"lbl", 1, 2640, 765, 6015, 540},
    {"picLblFrame", -1, 2640, 1380, 3660, 3000},
    {"vscrlLbl", -1, 6300, 1380, 255, 3000},
    {"hscrlLbl", -1, 2640, 4380, 3660, 255},
    {"picView", -1, 6600, 720, 2112, 2712},
    {"cmdFirstLbl", -1, 6600, 3840, 345, 315},
    {"cmdPrevLbl", -1, 6945, 3840, 345, 315},
    {"txtCntLbl", -1, 7290, 3840, 540, 315},
    {"cmdNextLbl", -1, 7830, 3840, 345, 315},
    {"cmdLastLbl", -1, 8175, 3840, 345, 315},
    // Under the label's picture: the counter row goes under the sheet's picture, as low as the
    // sheet is tall, and takes the room below it.
    {"cmdNextLabel", -1, 2640, 4710, 1095, 375},
    {"cmdClearAll", -1, 3960, 4710, 1500, 375},
};
constexpr float kColumnLeft = 2640;  // of the page's column beside the side picture
constexpr float kButtonGap = 225;    // between Next Label and Clear All

// -1 stands for centred; Digit later stores it as "1".
std::int16_t Centring(bool centred) { return centred ? -1 : 0; }

// A TextFormat that carries only a vertical centring (code 8).
TextFormat VertCenterFormat(int value) {
    TextFormat f;
    f.VertCenter = static_cast<std::int16_t>(value);
    return f;
}

// The digit of a centring value: its absolute value as text.
std::string Digit(int value) { return std::to_string(std::abs(value)); }

// i counts from 1; a position past the end of the string reads as an empty string, which gives 0.
std::int16_t DigitAt(const std::string& digits, int i) {
    return static_cast<std::int16_t>(
        rt::Val(i <= static_cast<int>(digits.size()) ? digits.substr(i - 1, 1) : ""));
}

// Pads a digit string with fill up to n characters, or cuts it to n.
std::string FitDigits(std::string s, int n, char fill) {
    // Example: "101" with n = 5 and fill '0' gives "10100", and "1011011" gives "10110".
    if (static_cast<int>(s.size()) < n) return s + std::string(static_cast<std::size_t>(n) - s.size(), fill);
    return s.substr(0, static_cast<std::size_t>(n));
}

}  // namespace

frm10::frm10() : LabelPicturePage("frm10") {
    PlaceControls(*this, kPlaces);
    txtCntLbl.SetText("1");
    // Three digits let the person type label numbers up to 999; txtCntLbl_Change caps the number
    // at LastLabel.
    txtCntLbl.SetMaxLength(3);
    cmdFirstLbl.SetCaption("l<");
    cmdPrevLbl.SetCaption("<");
    cmdNextLbl.SetCaption(">");
    cmdLastLbl.SetCaption(">l");
    picView.BorderStyle = 0;
    // The label's picture stays in its place between the side picture and the sheet's picture:
    // a larger label scrolls there.
    PictureRoomWidth = 3660 - 2 * static_cast<int>(picLblFrame.ClientOffset());
    // 3660 and 3000 are picLblFrame's size in kPlaces, less its border on each side; these figures
    // must change with that entry.
    PictureRoomHeight = 3000 - 2 * static_cast<int>(picLblFrame.ClientOffset());

    txtCntLbl.Change = [this] { txtCntLbl_Change(); };
    txtCntLbl.KeyPress = [this](int& k) { txtCntLbl_KeyPress(k); };
    txtCntLbl.GotFocus = [this] { txtCntLbl_GotFocus(); };
    txtCntLbl.LostFocus = [this] { txtCntLbl_LostFocus(); };
    cmdFirstLbl.Click = [this] { cmdFirstLbl_Click(); };
    cmdPrevLbl.Click = [this] { cmdPrevLbl_Click(); };
    cmdNextLbl.Click = [this] { cmdNextLbl_Click(); };
    cmdLastLbl.Click = [this] { cmdLastLbl_Click(); };
    cmdNextLabel.Click = [this] { cmdNextLabel_Click(); };
    cmdClearAll.Click = [this] { cmdClearAll_Click(); };
    picView.MouseDown = [this](int b, int s, float x, float y) { picView_MouseDown(b, s, x, y); };

    TER.GotFocus = [this](int i) { TER_GotFocus(i); };
    TER.Click = [this](int i) { TER_Click(i); };
    TER.KeyDown = [this](int i, int& k, int s) { TER_KeyDown(i, k, s); };
    TER.KeyPress = [](int, int& k) { DropTabCharacter(k); };
    TER.KeyUp = [this](int i, int& k, int s) { TER_KeyUp(i, k, s); };
    TER.CaretMoved = [this](int i) { TER_CaretMoved(i); };
    TER.SelectionChanged = [this](int i, int, int, int, int) { TER_SelectionChanged(i); };
    TER.MouseDown = [this](int i, int b, int s, float x, float y) { TER_MouseDown(i, b, s, x, y); };
    TER.CaretShown = [this](int i, int, int) { TER_CaretShown(i); };
    TER.MouseMove = [this](int i, int b, int s, float x, float y) { TER_MouseMove(i, b, s, x, y); };
    TER.CommandNotice = [this](int i, int kind, int value) { TER_CommandNotice(i, kind, value); };

    mnuEditItem.Click = [this](int n) { RunEditMenuCommand(TER[GetCurrentEditor()], n, true); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(1100); };
}

// In duplicate mode the counter counts pairs: 30 cells give 15 and 31 give 16, so the last pair
// may be a single cell.
int frm10::LastLabel() const {
    const int count = SheetLabelCount();
    return DuplicateMode ? (count + 1) / 2 : count;
}

// ---- Stored labels ----

void frm10::GetVertAlign_F10() {
    const int n = SheetLabelCount();
    // Each string gets one digit per label. Missing return-address digits are 0; missing
    // label-text digits follow the layout's own centring.
    const std::string ra = FitDigits(ReadProgramSetting("Mult VertCtr RA"), n, '0');
    const std::string to =
        FitDigits(ReadProgramSetting("Mult VertCtr To"), n, gLayout.VertCenter != 0 ? '1' : '0');
    gMultVertCtrRA = ra;
    gMultVertCtrTo = to;
    gFromVertCtr = DigitAt(ra, 1);
    gToVertCtr = DigitAt(to, 1);
}

void frm10::LoadAllLabels() {
    const int count = SheetLabelCount();
    // This makes count + 1 entries, so that cells 1..count can be indexed directly.
    gLabelCells.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, LabelCell{});
    std::string a = ReadDataFile("KeltoWz3.DAT");
    std::string b = ReadDataFile("KeltoWz4.DAT");
    const std::string nul(1, '\0');
    // The files hold one NUL-ended RTF per label; a label with no token left, or with no digit
    // left, gets an empty text or 0.
    for (int i = 1; i <= count; ++i) {
        LabelCell& cell = gLabelCells[static_cast<std::size_t>(i)];
        cell.FromRTF = CutToken(a, nul);
        cell.ToRTF = CutToken(b, nul);
        cell.FromVertCtr = DigitAt(gMultVertCtrRA, i);
        cell.ToVertCtr = DigitAt(gMultVertCtrTo, i);
    }
}

// Label cell (a sheet cell) is stored from the editors; lastFormat gets the format at the end
// of its text. In duplicate mode the text also fills the neighbour, when there is one.
void frm10::StoreLabel(int cell, TextFormat& lastFormat) {
    // at() throws when cell is outside gLabelCells.
    LabelCell& c = gLabelCells.at(static_cast<std::size_t>(cell));
    if (gRALabel) c.FromRTF = LabelHasText(TER[0]) ? GetLabelRtf(TER[0]) : std::string();
    // The caret goes to the end of the label cell, so lastFormat reads the format that new text
    // typed there would take.
    ter::TerPosTable(TER[1].hWnd(), -1, 0, 0, ter::kCellEnd, false);
    ReadTextFormat(TER[1], lastFormat);
    c.ToRTF = LabelHasText(TER[1]) ? GetLabelRtf(TER[1]) : std::string();
    TextFormat f;
    ReadTextFormat(TER[1], f);
    c.ToVertCtr = f.VertCenter;
    if (gRALabel) {
        ReadTextFormat(TER[0], f);
        c.FromVertCtr = f.VertCenter;
    }
    // Only the label text and its centring go to the neighbour; the neighbour's return address
    // stays as it was.
    if (DuplicateMode && cell + 1 <= SheetLabelCount()) {
        LabelCell& next = gLabelCells[static_cast<std::size_t>(cell) + 1];
        next.ToRTF = c.ToRTF;
        next.ToVertCtr = c.ToVertCtr;
    }
}

void frm10::SwitchLabel(int oldLabel, int newLabel) {
    // The counter counts pairs here, while cells are sheet cells; both numbers must be converted
    // before they are compared and stored.
    if (DuplicateMode) {
        oldLabel = InsertNumCvtToViewer(oldLabel);
        newLabel = InsertNumCvtToViewer(newLabel);
    }
    // Choosing the shown label again stores nothing and reloads nothing.
    if (oldLabel == newLabel) return;
    SetCommandGuard(false);
    SetFormatRefresh(false);
    ter::TerEnableRefresh(TER[0].hWnd(), false);
    ter::TerEnableRefresh(TER[1].hWnd(), false);

    TextFormat previous;
    // The old label is stored before the new one is loaded, since both use the same editors;
    // previous gives an empty new label the format at the end of the old text.
    StoreLabel(oldLabel, previous);
    LabelCell& cell = gLabelCells.at(static_cast<std::size_t>(newLabel));

    if (gRALabel) {
        const sys::HWND w0 = TER[0].hWnd();
        // A stored return address replaces the editor's text. With none stored, the text already
        // shown stays and becomes this label's at its next store.
        if (!cell.FromRTF.empty()) {
            TER[0].SetData("");
            CreateLabelTable(TER[0]);
            PutLabelRtf(TER[0], cell.FromRTF);
            SizeLabelCell(TER[0]);
            SetLabelTableFlags(TER[0]);
        } else if (LabelHasText(TER[0])) {
            // The previous label's address stays for this one; the line break that storing it
            // added goes.
            ter::TerPosTable(w0, -1, 0, 0, ter::kCellEnd, false);
            ter::TerCommand(w0, ter::kCmdLeft);
            TextFormat f;
            ReadTextFormat(TER[0], f);
            cell.FromVertCtr = f.VertCenter;
            ter::TerCommand(w0, ter::kCmdDelete);
        }
        // The return address's centring comes from the cell; when the text was carried over, it is
        // the value just read from the editor.
        gFromVertCtr = cell.FromVertCtr;
        ClearSelectionSpan();
        ApplyTextFormat(TER[0], VertCenterFormat(gFromVertCtr), tfVertCenter);
    }

    TER[1].SetData("");
    if (!cell.ToRTF.empty()) {
        CreateLabelTable(TER[1]);
        PutLabelRtf(TER[1], cell.ToRTF);
        SizeLabelCell(TER[1]);
        SetLabelTableFlags(TER[1]);
        gToVertCtr = cell.ToVertCtr;
        ClearSelectionSpan();
        ApplyTextFormat(TER[1], VertCenterFormat(gToVertCtr), tfVertCenter);
    } else {
        // An empty label starts in the old label's last format, so that typing goes on in the same
        // font.
        MakeLabelCell(TER[1]);
        ClearSelectionSpan();
        ApplyTextFormat(TER[1], previous, tfAll);
    }

    // The caret starts at the top of the label text, and refresh is turned back on only after both
    // editors are rebuilt.
    ter::SetTerCursorPos(TER[1].hWnd(), 0, 0, false);
    ter::TerEnableRefresh(TER[0].hWnd(), true);
    ter::TerEnableRefresh(TER[1].hWnd(), true);
    DrawViewer();
    SetFormatRefresh(true);
    SetCurrentEditor(1);
    if (TER[1].Visible()) TER[1].SetFocus();
}

void frm10::SaveAllLabels() {
    // The label being edited is stored first, so that its latest changes reach the files.
    const int b = DuplicateMode ? InsertNumCvtToViewer(CurrentLabel) : CurrentLabel;
    ter::TerEnableRefresh(TER[1].hWnd(), false);
    if (gRALabel) ter::TerEnableRefresh(TER[0].hWnd(), false);
    TextFormat unused;
    StoreLabel(b, unused);

    std::string a, texts, raDigits, toDigits;
    const int count = SheetLabelCount();
    for (int i = 1; i <= count; ++i) {
        const LabelCell& c = gLabelCells[static_cast<std::size_t>(i)];
        // Every label, even an empty one, ends with a NUL, which keeps the order LoadAllLabels
        // reads back. Example: centrings -1, 0 and 1 give the digits "101".
        a += c.FromRTF + '\0';
        texts += c.ToRTF + '\0';
        raDigits += Digit(c.FromVertCtr);
        toDigits += Digit(c.ToVertCtr);
    }
    gMultVertCtrRA = raDigits;
    gMultVertCtrTo = toDigits;
    // The globals are updated on every path, but the return-address file and setting are written
    // only when the product has one.
    if (gRALabel) {
        WriteDataFile("KeltoWz3.DAT", a);
        WriteProgramSetting("Mult VertCtr RA", raDigits);
    }
    WriteDataFile("KeltoWz4.DAT", texts);
    WriteProgramSetting("Mult VertCtr To", toDigits);
}

// ---- Load ----

void frm10::Form_Load() {
    SetCommandGuard(false);
    SetFormatRefresh(false);
    picLblScroll.Move(0, 0, 32000, 32000);
    BeginLoad(1100, cmdCancel);
    DuplicateMode = gDuplicateLabels;
    CounterTyping = false;

    // This must come before LoadAllLabels, which reads each cell's centring from the digit strings
    // set here.
    GetVertAlign_F10();
    LoadAllLabels();
    ShowSideImage();

    PrepareZoomFitText(*this);
    SetUpToolbar(ActiveBar1, picBar, picBar2, picBar3, picColor2, false);
    if (const std::int32_t charset = KeyboardCharset(); charset != 0) {
        ter::TerSetCharSet(TER[0].hWnd(), charset);
        ter::TerSetCharSet(TER[1].hWnd(), charset);
    }
    InitLabelEditor(TER[0], gResLib, "TerAccTable");
    InitLabelEditor(TER[1], gResLib, "TerAccTable");

    PageZoom = GetPreviewZoom(gLayout.LabelWidth, gLayout.LabelHeight);
    LayOutPicture();
    SetCurrentEditor(1);

    const LabelCell& first = gLabelCells.at(1);
    // Label 1 is shown first; a cell with no text becomes an empty label cell.
    if (gRALabel) {
        SetCurrentEditor(0);
        if (!first.FromRTF.empty()) {
            CreateLabelTable(TER[0]);
            PutLabelRtf(TER[0], first.FromRTF);
            ApplyTextFormat(TER[0], VertCenterFormat(first.FromVertCtr), tfVertCenter);
            SizeLabelCell(TER[0]);
            SetLabelTableFlags(TER[0]);
        } else {
            MakeLabelCell(TER[0]);
        }
        if (!LabelHasText(TER[0])) {
            // Word's user address is offered; it becomes label 1's when label 1 is stored.
            TER[0].SetData("");
            CreateLabelTable(TER[0]);
            ter::InsertTerText(TER[0].hWnd(), dispGetReturnAddress(), true);
            SizeLabelCell(TER[0]);
            SetLabelTableFlags(TER[0]);
        }
        SetCurrentEditor(1);
    }
    // The label-text editor is emptied before label 1's text or an empty cell goes in.
    TER[1].SetData("");
    if (!first.ToRTF.empty()) {
        CreateLabelTable(TER[1]);
        PutLabelRtf(TER[1], first.ToRTF);
        ApplyTextFormat(TER[1], VertCenterFormat(first.ToVertCtr), tfVertCenter);
        SizeLabelCell(TER[1]);
        SetLabelTableFlags(TER[1]);
    } else {
        MakeLabelCell(TER[1]);
    }

    picView.AutoRedraw = true;
    picView.SetVisible(false);
    picView.SetBackColor(forms::RGB(255, 255, 255));
    // This is set before DrawViewer, which marks this label on the sheet.
    CurrentLabel = 1;
    DrawViewer();
    PositionLabelCounter(picView, {&cmdFirstLbl, &cmdPrevLbl, &txtCntLbl, &cmdNextLbl, &cmdLastLbl});

    LoadStrings_F10();
    FitButtonToCaption(cmdNextLabel, *this);
    // The buttons are placed after LoadStrings_F10, because their widths follow the captions it
    // sets.
    PlaceLabelButtons();
    lbl[1].ZOrder(0);
    SetFormatRefresh(true);
    // Format refresh is now on, so the toolbar shows the format of the label text.
    TER_CaretMoved(1);
    FocusOnShow = true;
}

void frm10::PlaceLabelButtons() {
    // Next Label never stands left of the page's column, and Clear All keeps a gap of kButtonGap
    // after it.
    cmdNextLabel.Left = std::max(cmdNextLabel.Left, kColumnLeft);
    FitButtonToCaption(cmdClearAll, *this);
    cmdClearAll.Left = std::max(cmdClearAll.Left, cmdNextLabel.Left + cmdNextLabel.Width + kButtonGap);
}

void frm10::LoadStrings_F10() {
    SetWizardButtonCaptions(*this);
    SetEditMenuCaptions(*this);
    SetCaption(GetResString(1450));
    lbl[0].SetCaption(GetResString(1451 + gLayout.LabelKind));
    // The hint is 1259 with a return address, 1261 when TER[0] holds text without one, and 1260
    // otherwise.
    int hint = 1260;
    if (gRALabel) {
        hint = 1259;
    } else if (LabelHasText(TER[0])) {
        hint = 1261;
    }
    lbl[1].SetCaption(GetResString(hint));
    cmdNextLabel.SetCaption(GetResString(1459 + gLayout.LabelKind));
    cmdClearAll.SetCaption(GetResString(1471 + gLayout.LabelKind));
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(lbl[1], "SubHead");
    SetFontFromRegistry(txtCntLbl, "Label");
    SetFontFromRegistry(cmdNextLabel, "Label");
    SetFontFromRegistry(cmdClearAll, "Label");
}

void frm10::Form_Activate() {
    Activated();
    // FocusOnShow is cleared after each use, so the focus goes to the label text only on the first
    // showing after a load.
    if (gRALabel) ter::TerRepaint(TER[0].hWnd(), true);
    // The label-text editor takes the focus when the page comes up after its load.
    if (FocusOnShow && TER[1].Visible()) TER[1].SetFocus();
    FocusOnShow = false;
}

void frm10::Form_Unload(int& Cancel) {
    ConfirmUnload(Cancel);
    if (Cancel == 0) ReleaseManyLabelsPage();
}

void frm10::DrawViewer() {
    DrawSheetViewer(picView, Height, DuplicateMode ? InsertNumCvtToViewer(CurrentLabel) : CurrentLabel,
                    DuplicateMode);
}

// ---- The counter and the buttons ----

void frm10::SetCounter(int n) { txtCntLbl.SetText(std::to_string(n)); }

void frm10::txtCntLbl_Change() {
    // While the counter has the focus, typing only edits the text; the label changes on Enter or
    // when the counter loses the focus.
    if (CounterTyping) return;
    const double value = rt::Val(txtCntLbl.Text());
    // Round-half-to-even applies: "2.5" would give 2. Only digits reach the counter, though.
    const long long v = rt::RoundEven(value);
    // An empty or zero counter beeps and goes back to 1; a number past LastLabel goes back to the
    // last label.
    if (v <= 0) {
        forms::Beep();
        txtCntLbl.SetText("1");
        return;
    }
    const int last = LastLabel();
    if (value > last) {
        forms::Beep();
        SetCounter(last);
        return;
    }
    // SwitchLabel gets the old number, so that it can store that label before loading the new one.
    const int w = CurrentLabel;
    CurrentLabel = static_cast<int>(v);
    SwitchLabel(w, CurrentLabel);
}

void frm10::txtCntLbl_KeyPress(int& KeyAscii) {
    // Enter is swallowed and counts as leaving the counter, so the typed number takes effect.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        txtCntLbl_LostFocus();
        return;
    }
    // Only Backspace and digits get through; any other key beeps and is dropped.
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    forms::Beep();
    KeyAscii = 0;
}

void frm10::txtCntLbl_GotFocus() {
    txtCntLbl.SetSelStart(0);
    txtCntLbl.SetSelLength(static_cast<int>(txtCntLbl.Text().size()));
    // The whole number is selected, so the first digit typed replaces it.
    CounterTyping = true;
}

void frm10::txtCntLbl_LostFocus() {
    CounterTyping = false;
    txtCntLbl_Change();
}

void frm10::cmdFirstLbl_Click() { SetCounter(1); }

void frm10::cmdPrevLbl_Click() {
    if (CurrentLabel == 1) {
        forms::Beep();
    } else {
        SetCounter(CurrentLabel - 1);
    }
}

void frm10::cmdNextLbl_Click() {
    if (CurrentLabel != LastLabel()) {
        SetCounter(CurrentLabel + 1);
    } else {
        forms::Beep();
    }
}

void frm10::cmdLastLbl_Click() { SetCounter(LastLabel()); }

// Next Label goes back to label 1 after the last label; BackTap goes from label 1 to the last
// label.
void frm10::cmdNextLabel_Click() { SetCounter(CurrentLabel != LastLabel() ? CurrentLabel + 1 : 1); }

void frm10::BackTap() { SetCounter(CurrentLabel == 1 ? LastLabel() : CurrentLabel - 1); }

void frm10::picView_MouseDown(int Button, int Shift, float X, float Y) {
    // 0 means the click hit no label. In duplicate mode the sheet cell is turned into the
    // counter's pair number.
    int n = HitTestViewer(X, Y);
    if (n == 0) return;
    if (DuplicateMode) n = InsertNumCvtFromViewer(n);
    SetCounter(n);
}

void frm10::cmdClearAll_Click() {
    // The editor gets -1 or 0, while the cells get the layout's own value; the next store reads
    // the editor's value back.
    const std::int16_t defaultCentring = Centring(gLayout.VertCenter != 0);
    if (gRALabel) {
        TER[0].SetData("");
        CreateLabelTable(TER[0]);
        SetLabelTableFlags(TER[0]);
        SizeLabelCell(TER[0]);
    }
    TER[1].SetData("");
    CreateLabelTable(TER[1]);
    SetLabelTableFlags(TER[1]);
    SizeLabelCell(TER[1]);
    // The fresh cell takes the default centring, which the next store reads back.
    ClearSelectionSpan();
    ApplyTextFormat(TER[1], VertCenterFormat(defaultCentring), tfVertCenter);

    // Every label is emptied; each label-text centring goes back to the layout's value.
    for (std::size_t i = 1; i < gLabelCells.size(); ++i) {
        gLabelCells[i] = LabelCell{};
        gLabelCells[i].ToVertCtr = gLayout.VertCenter;
    }
    gToVertCtr = gLayout.VertCenter;
    // At any other label the switch to label 1 first stores the emptied editors over that label's
    // cell. At label 1 the sheet picture is only redrawn.
    if (rt::Val(txtCntLbl.Text()) != 1) {
        SetCounter(1);
    } else {
        DrawViewer();
    }
    if (TER[1].Visible()) TER[1].SetFocus();
}

// ---- The editors ----

void frm10::ShowFormatOf(int index) {
    TextFormat f;
    ReadTextFormat(TER[index], f);
    f.Zoom = static_cast<std::int16_t>(PageZoom);
    ShowTextFormat(ActiveBar1, f);
}

void frm10::TER_GotFocus(int Index) {
    SetCurrentEditor(static_cast<std::int16_t>(Index));
    TER_CaretMoved(Index);
}

void frm10::TER_Click(int Index) {
    SetCurrentEditor(static_cast<std::int16_t>(Index));
    // Deselecting the other editor keeps only one selection on the label. With two editors, 1 -
    // Index is always the other one.
    ter::DeselectTerText(TER[1 - Index].hWnd(), true);
    TextFormat f;
    ReadTextFormat(TER[Index], f);
    ShowTextFormat(ActiveBar1, f);
}

void frm10::TER_KeyDown(int Index, int& KeyCode, int Shift) {
    EditorKeyDown(TER[Index], KeyCode, Shift, true, false, &ActiveBar1, false);
    // Tab goes on through the labels instead of leaving the editors: from the label text, Tab
    // moves to the next label and Shift+Tab to the previous one, and both wrap around.
    if (KeyCode != 9) return;
    const bool back = (Shift & forms::vbShiftMask) != 0;
    if (!back) {
        if (Index == 0) {
            TER[1].SetFocus();
        } else {
            cmdNextLabel_Click();
        }
    } else if (Index == 1 && TER[0].Visible()) {
        TER[0].SetFocus();
    } else {
        BackTap();
    }
}

void frm10::TER_KeyUp(int Index, int& KeyCode, int Shift) {
    EndShiftAnchor(TER[Index], KeyCode);
    CaretToSelectionEnd(TER[Index]);
}

void frm10::TER_CaretMoved(int Index) {
    if (GetFormatRefresh()) ShowFormatOf(Index);
}

void frm10::TER_SelectionChanged(int Index) {
    CaretToSelectionEnd(TER[Index]);
    TER_CaretMoved(Index);
}

void frm10::TER_MouseDown(int Index, int Button, int Shift, float X, float Y) {
    if (Button & forms::vbRightButton) {
        UpdateEditMenu(*this, Index);
        PopupMenu(mnuEdit);
    } else {
        EditorMouseDown(TER[Index], Shift, X, Y, false);
    }
}

void frm10::TER_CaretShown(int Index) {
    if (GetFormatRefresh()) ScrollCaretIntoView(TER[Index], picLblFrame, hscrlLbl, vscrlLbl);
}

void frm10::TER_MouseMove(int Index, int Button, int Shift, float X, float Y) {
    EditorMouseMove(TER[Index], Button, Shift, X, Y);
}

void frm10::TER_CommandNotice(int Index, int Kind, int Value) {
    FilterEditorCommand(TER[Index], Kind, Value);
}

// ---- The wizard buttons ----

void frm10::cmdNext_Click() {
    // Back saves like Next, so labels edited here are kept in either direction.
    forms::SetMousePointer(forms::vbHourglass);
    SaveAllLabels();
    LeaveTo(Flow_frm10_Next());
}

void frm10::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    SaveAllLabels();
    LeaveTo(Flow_frm10_Back());
}

void frm10::cmdCancel_Click() { AskCancel(); }

}  // namespace kelto
