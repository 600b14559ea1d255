/*
 * Builds the page that edits each of the label's texts in its own editor, one editor per text (or,
 * in tab mode, one per label across or down), laid out in columns inside a fixed room that scrolls
 * when the editors do not fit. Form_Load lays out the editors, fits the room and fills them from
 * the NUL-separated pieces of KeltoWz5.DAT and the centring digits of "Mult VertCtr Index". Next
 * and Back write both back through SaveAllTexts. The toolbar acts on the current editor, or on
 * every editor while select-all mode is on. The Tab key moves focus between the editors.
 */
#include "design/frm12.h"

#include <algorithm>
#include <cmath>

#include "design/LabelPageDesign.h"
#include "design/modActBar.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/editor/ter.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"
#include "platform/system/eventloop.h"

namespace kelto {

// The number of editors LayoutLabelEditors laid out, read by FitEntriesRoom and by Tab navigation;
// it is left unchanged when the layout finds no texts.
int gEditorCount = 0;

namespace {

// Design places in twips; the second field is -1 for the plain controls and 0 for element 0 of the
// arrays lbl, shp and TER.
const std::vector<ControlPlace> kPlaces = {
    {"lblText", -1, 2640, 480, 5895, 285}, {"lblSubText", -1, 2640, 765, 5895, 480},
    {"lbl", 0, 2640, 1440, 1095, 255},     {"shp", 0, 3840, 1320, 1440, 720},
    {"TER", 0, 3900, 1380, 1320, 600},     {"cmdSelectAll", -1, 7200, 4680, 1335, 375},
};

// The entries' room on the page (twips), and the margin the editors keep inside it.
constexpr float kRoomLeft = 2640, kRoomTop = 1260, kRoomRight = 8535, kRoomBottom = 4620;
constexpr float kRoomMargin = 60;
// Thickness of a scroll bar in twips; a shown bar takes this much from the room's other dimension.
constexpr float kBar = 255;
constexpr float kStep = forms::kTwipsPerPixel;  // a scroll bar's unit: one pixel

// Indexed by gLayout.Shape; a value outside 0 to 2 falls back to the rectangle.
constexpr int kShapeOf[] = {forms::vbShapeRectangle, forms::vbShapeRoundedRectangle, forms::vbShapeCircle};

}  // namespace

// On a portrait page in tab mode the label is shown turned: width and height swap, and the top and
// bottom margins become the left and right ones.
EntryLabelBox EntryLabelBoxOf() {
    const LabelLayout& l = gLayout;
    if (gTabMode && !gLandscape)
        return {l.LabelHeight, l.LabelWidth, l.InnerTop, l.InnerBottom, l.InnerLeft, l.InnerRight};
    return {l.LabelWidth, l.LabelHeight, l.InnerLeft, l.InnerRight, l.InnerTop, l.InnerBottom};
}

frm12::frm12() : LabelTextPage("frm12") {
    PlaceControls(*this, kPlaces);
    shp[0].FillStyle = forms::vbFSSolid;
    shp[0].FillColor = forms::RGB(255, 255, 255);
    shp[0].BackStyle = 1;
    lbl[0].Alignment = forms::vbRightJustify;
    for (forms::PictureBox* room : {&picEntries, &picEntriesScroll}) {
        room->BorderStyle = 0;
        room->SetBackColor(BackColor());
    }
    picEntries.Move(kRoomLeft, kRoomTop, kRoomRight - kRoomLeft, kRoomBottom - kRoomTop);
    // The inner picture is shifted back by the room's own offset, so controls keep their page
    // coordinates: one at x 2640 shows at the room's left edge.
    picEntriesScroll.Move(-kRoomLeft, -kRoomTop, kRoomRight, kRoomBottom);
    // A bar value of 10 moves the content 10 pixels, so each bar's Max is counted in pixels.
    hscrEntries.Change = [this] { picEntriesScroll.Left = -kRoomLeft - hscrEntries.Value() * kStep; };
    vscrEntries.Change = [this] { picEntriesScroll.Top = -kRoomTop - vscrEntries.Value() * kStep; };

    cmdSelectAll.Click = [this] { cmdSelectAll_Click(); };
    lbl.Click = [this](int) { SelectAllOff(); };
    lblText.Click = [this] { SelectAllOff(); };
    lblSubText.Click = [this] { SelectAllOff(); };
    img.Click = [this] { SelectAllOff(); };
    picTBHolder.GotFocus = [this] { ActiveBar1.SetToolFocus("Standard", "FontName"); };

    TER.GotFocus = [this](int i) { TER_GotFocus(i); };
    TER.Click = [this](int i) { TER_Click(i); };
    TER.KeyDown = [this](int i, int& k, int s) { TER_KeyDown(i, k, s); };
    // The Tab character is dropped here because TER_KeyDown uses Tab to move focus.
    TER.KeyPress = [](int, int& k) { DropTabCharacter(k); };
    TER.KeyUp = [this](int i, int& k, int s) { TER_KeyUp(i, k, s); };
    TER.CaretMoved = [this](int i) { TER_CaretMoved(i); };
    TER.SelectionChanged = [this](int i, int, int, int, int) { CaretToSelectionEnd(TER[i]); };
    TER.MouseDown = [this](int i, int b, int s, float x, float y) { TER_MouseDown(i, b, s, x, y); };
    TER.MouseMove = [this](int i, int b, int s, float x, float y) { EditorMouseMove(TER[i], b, s, x, y); };
    TER.CommandNotice = [this](int i, int kind, int value) { FilterEditorCommand(TER[i], kind, value); };

    ActiveBar1.QueryDock = [](int& allow) { allow = 0; };

    mnuEditItem.Click = [this](int n) { RunEditMenuCommand(Current(), n, true); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [this] { cmdHelp_Click(); };
}

void frm12::ForEachEditor(const std::function<void(ter::TerControl&)>& fn) {
    for (int i : TER.Indexes()) fn(TER[i]);
}

// ---- Layout ----

void frm12::GetVertAlign_F12() {
    // Pads the stored digits to TextCount with the default centring digit, or cuts them down to
    // it: with "10", a count of 4 and the default centred, the result is "1011"; with "10110" and
    // a count of 3, it is "101".
    std::string s = ReadProgramSetting("Mult VertCtr Index");
    const int n = gLayout.TextCount;
    if (static_cast<int>(s.size()) < n) {
        s += std::string(static_cast<std::size_t>(n) - s.size(), gLayout.VertCenter != 0 ? '1' : '0');
    } else {
        s = s.substr(0, static_cast<std::size_t>(std::max(n, 0)));
    }
    gMultVertCtrIndex = s;
}

int frm12::LayoutLabelEditors() {
    int n = gLayout.TextCount;
    if (gTabMode) n = gLandscape ? gLayout.Across : gLayout.Down;
    // With no texts the page keeps its design layout and its old gEditorCount.
    if (n < 1) return 0;
    gEditorCount = n;

    // Twips per pixel is truncated to a whole number, so the pixel rounding below uses the same
    // unit as the Move.
    const float tpp = static_cast<float>(static_cast<int>(forms::Screen.TwipsPerPixelX()));
    const EntryLabelBox box = EntryLabelBoxOf();
    forms::Shape& outline = shp[0];
    outline.Kind = kShapeOf[gLayout.Shape >= 0 && gLayout.Shape <= 2 ? gLayout.Shape : 0];
    outline.Width = box.Width * 1440;
    outline.Height = box.Height * 1440;

    auto pixels = [](double v) { return static_cast<float>(rt::RoundEven(v)); };
    // The editor covers the label inside its margins plus one pixel on each side; for example a
    // 2.625-inch label with 0.1-inch margins at 15 twips per pixel gives 3492 / 15 + 2 = 234.8,
    // rounded to 235 pixels (3525 twips).
    const float width = pixels((box.Width - box.InnerLeft - box.InnerRight) * 1440 / tpp + 2);
    const float height = pixels((box.Height - box.InnerTop - box.InnerBottom) * 1440 / tpp + 2);
    const float left = pixels((outline.Left + box.InnerLeft * 1440) / tpp - 1);
    const float top = pixels((outline.Top + box.InnerTop * 1440) / tpp - 1);
    TER[0].Move(left * tpp, top * tpp, width * tpp, height * tpp);
    lbl[0].Top = outline.Top + (outline.Height - lbl[0].Height) / 2;

    InitLabelEditor(TER[0], gResLib, "TerAccTable");
    CreateLabelTable(TER[0]);
    SetLabelTableFlags(TER[0]);
    SizeLabelCell(TER[0]);

    // Up to 5 editors stand in one column, 6 to 10 in columns of n / 2, more in columns of n / 3.
    // For 7 that is rows = 3: editors 1 and 2 stack under 0, and each later one stands right of
    // the editor three before it, giving columns of 3, 3 and 1.
    const int rows = n <= 5 ? n : (n <= 10 ? n / 2 : n / 3);
    for (int i = 1; i < n; ++i) AddLabelEditor(i, i < rows ? 0 : rows);
    for (int i = 0; i < n; ++i) {
        // The captions come from consecutive resource strings starting at 1552.
        lbl[i].SetCaption(GetResString(1552 + i));
        lbl[i].ZOrder(0);
    }
    return n;
}

// Only the outlines and captions set the reach; the editors sit inside their outlines.
void frm12::FitEntriesRoom() {
    // How far the entries reach, with their margin; the room may be larger than that.
    float right = kRoomLeft, bottom = kRoomTop;
    for (int i = 0; i < gEditorCount; ++i) {
        for (const forms::Control* c :
             {static_cast<forms::Control*>(&shp[i]), static_cast<forms::Control*>(&lbl[i])}) {
            right = std::max(right, c->Left + c->Width + kRoomMargin);
            bottom = std::max(bottom, c->Top + c->Height + kRoomMargin);
        }
    }
    // A bar takes room from the other direction, which may then need its own bar too.
    float width = kRoomRight - kRoomLeft, height = kRoomBottom - kRoomTop;
    bool across = right > kRoomRight, down = bottom > kRoomBottom;
    if (across) height -= kBar;
    if (down) width -= kBar;
    // The second test catches a bar made necessary only by the other one: with a right edge of
    // 9000 the height drops to 3105, and a bottom of 4500 then needs a vertical bar although it
    // fit the full 3360.
    down = down || bottom > kRoomTop + height;
    across = across || right > kRoomLeft + width;
    width = kRoomRight - kRoomLeft - (down ? kBar : 0);
    height = kRoomBottom - kRoomTop - (across ? kBar : 0);
    picEntries.Move(kRoomLeft, kRoomTop, width, height);
    // The content is at least as large as the room, so the background covers it even with no bars.
    picEntriesScroll.Move(-kRoomLeft, -kRoomTop, std::max(right, kRoomRight), std::max(bottom, kRoomBottom));
    auto setUp = [](forms::ScrollBar& bar, bool shown, float beyond, float page) {
        // Scrolling is reset before Max changes, so an old value never lies beyond the new range.
        bar.SetValue(0);
        bar.SetMax(shown ? static_cast<int>(std::ceil(beyond / kStep)) : 0);
        bar.SetSmallChange(std::max(1, static_cast<int>(600 / kStep)));
        bar.SetLargeChange(std::max(1, static_cast<int>(page / kStep)));
        bar.SetVisible(shown);
    };
    vscrEntries.Move(kRoomLeft + width, kRoomTop, kBar, height);
    hscrEntries.Move(kRoomLeft, kRoomTop + height, width, kBar);
    setUp(vscrEntries, down, bottom - (kRoomTop + height), height);
    setUp(hscrEntries, across, right - (kRoomLeft + width), width);
}

// Each visible bar moves only as far as needed to show the entry with its margin. The start is
// tested last, so an entry larger than the view shows its start. For example, with a room of 3105
// high, a shape at top 4000 and height 720 ends at 4780, beyond 1260 + 3105, so the view scrolls
// 415 twips, rounded up to whole pixels.
void frm12::ScrollEntryIntoView(int i) {
    if (!shp.Exists(i)) return;
    auto show = [](forms::ScrollBar& bar, float start, float end, float roomStart, float roomSize) {
        if (!bar.OwnVisible()) return;
        float scrolled = bar.Value() * kStep;  // how far the room shows past its own start
        if (end > roomStart + scrolled + roomSize) scrolled = end - roomStart - roomSize;
        if (start < roomStart + scrolled) scrolled = start - roomStart;
        bar.SetValue(std::clamp(static_cast<int>(std::ceil(scrolled / kStep)), 0, bar.Max()));
    };
    show(vscrEntries, shp[i].Top - kRoomMargin, shp[i].Top + shp[i].Height + kRoomMargin, kRoomTop,
         picEntries.Height);
    // Horizontally the entry runs from its caption's left edge to its outline's right edge.
    show(hscrEntries, lbl[i].Left - kRoomMargin, shp[i].Left + shp[i].Width + kRoomMargin, kRoomLeft,
         picEntries.Width);
}

// Loads element i of each array and places it: when k is 0 it goes under element i - 1, otherwise
// one column step right of element i - k. Element i - k, or i - 1, must already exist, so i starts
// at 1.
void frm12::AddLabelEditor(int i, int k) {
    lbl.Load(i);
    shp.Load(i);
    TER.Load(i);
    forms::Control* trio[] = {&lbl[i], &shp[i], &TER[i]};
    const forms::Control* before[] = {&lbl[i - (k ? k : 1)], &shp[i - (k ? k : 1)], &TER[i - (k ? k : 1)]};
    // A column step is the width of an outline plus its caption plus 160 twips, truncated to whole
    // twips.
    const float step = static_cast<float>(static_cast<int>(shp[0].Width + lbl[0].Width + 160));
    for (int j = 0; j < 3; ++j) {
        trio[j]->SetVisible(true);
        if (k != 0) {
            trio[j]->Left = before[j]->Left + step;
            trio[j]->Top = before[j]->Top;
        } else {
            trio[j]->Top = before[j]->Top + shp[0].Height;
        }
    }
    // The keyboard's charset is set before the editor is set up, and only when it is non-zero.
    if (const std::int32_t charset = KeyboardCharset(); charset != 0)
        ter::TerSetCharSet(TER[i].hWnd(), charset);
    InitLabelEditor(TER[i], gResLib, "TerAccTable");
    CreateLabelTable(TER[i]);
    SetLabelTableFlags(TER[i]);
    SizeLabelCell(TER[i]);
}

// ---- Load and save ----

void frm12::Form_Load() {
    // The format display is off while loading, so editors filled below do not redraw the toolbar;
    // the final TER_CaretMoved(0) then shows editor 0's format.
    SetFormatRefresh(false);
    BeginLoad(2029, cmdCancel);
    ShowSideImage();
    SelectAllMode = false;
    GetVertAlign_F12();
    PrepareZoomFitText(*this);
    SetUpToolbar(ActiveBar1, picBar, picBar2, picBar3, picColor2, true);

    if (const std::int32_t charset = KeyboardCharset(); charset != 0)
        ter::TerSetCharSet(TER[0].hWnd(), charset);
    const int n = LayoutLabelEditors();
    FitEntriesRoom();
    SetCurrentEditor(0);

    std::string text = ReadDataFile("KeltoWz5.DAT");
    // The centring digits are read from the setting itself, not from gMultVertCtrIndex; an editor
    // beyond the digits is loaded top-aligned.
    const std::string digits = ReadProgramSetting("Mult VertCtr Index");
    if (!text.empty()) {
        SetCommandGuard(false);
        const std::string nul(1, '\0');
        for (int i = 0; i < n; ++i) {
            const std::string piece = CutToken(text, nul);
            PutLabelRtf(TER[i], piece);
            TextFormat f;
            const bool centred = i < static_cast<int>(digits.size()) &&
                                 rt::Val(digits.substr(static_cast<std::size_t>(i), 1)) == 1;
            // A centred text is stored as -1 and a top-aligned one as 0.
            f.VertCenter = centred ? -1 : 0;
            ApplyTextFormat(TER[i], f, tfVertCenter);
            SetLabelTableFlags(TER[i]);
        }
    }
    LoadStrings_F12();
    SizeAndPosSelectAll(cmdSelectAll);
    SetFormatRefresh(true);
    TER_CaretMoved(0);
}

void frm12::LoadStrings_F12() {
    SetWizardButtonCaptions(*this);
    SetEditMenuCaptions(*this);
    SetCaption(GetResString(1550));
    lblText.SetCaption(GetResString(1551));
    lblSubText.SetCaption(GetResString(1570));
    cmdSelectAll.SetCaption(GetResString(1571));
    SetFontFromRegistry(lblText, "Head");
    SetFontFromRegistry(lblSubText, "SubHead");
    SetFontFromRegistry(cmdSelectAll, "Label");
    for (int i : lbl.Indexes()) SetFontFromRegistry(lbl[i], "Label");
}

// Keeps the button's right edge and fits its width to the caption plus 360 twips, so it grows to
// the left.
void frm12::SizeAndPosSelectAll(forms::CommandButton& button) {
    const float right = button.Left + button.Width;
    button.Width = TextWidth(button.Caption()) + 360;
    button.Left = right - button.Width;
}

void frm12::Form_Activate() {
    Activated();
    if (TER[0].Visible()) TER[0].SetFocus();
}

void frm12::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

// Walks the editors from last to first. Outside tab mode, trailing empty editors are skipped, but
// every editor from the last one with text down to 0 is written, empty or not. With text in
// editors 0 and 2 of 4, three pieces and three digits are stored in index order, each piece ending
// in NUL. With no text at all, the file and the digits are written empty.
void frm12::SaveAllTexts() {
    ForEachEditor([](ter::TerControl& e) { ter::TerEnableRefresh(e.hWnd(), false); });
    std::string text, digits;
    bool taking = gTabMode;
    const std::vector<int> indexes = TER.Indexes();
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        ter::TerControl& e = TER[*it];
        if (!taking && LabelHasText(e)) taking = true;
        if (!taking) continue;
        TextFormat f;
        ReadTextFormat(e, f);
        digits.insert(0, f.VertCenter ? "1" : "0");
        text.insert(0, GetLabelRtf(e) + '\0');
    }
    WriteDataFile("KeltoWz5.DAT", text);
    gMultVertCtrIndex = digits;
    WriteProgramSetting("Mult VertCtr Index", gMultVertCtrIndex);
    ForEachEditor([](ter::TerControl& e) { ter::TerEnableRefresh(e.hWnd(), true); });
}

// ---- Select-all mode ----

void frm12::SelectEveryCell() {
    ForEachEditor([](ter::TerControl& e) { SelectCellText(e); });
}

// DoEvents lets pending events finish before every editor is selected. A second click keeps the
// mode and only returns focus to editor 0.
void frm12::cmdSelectAll_Click() {
    sys::DoEvents();
    if (!SelectAllMode) {
        SelectEveryCell();
        sys::DoEvents();
        SelectAllMode = true;
    }
    TER[0].SetFocus();
}

void frm12::SelectAllOff() {
    if (!SelectAllMode) return;
    SelectAllMode = false;
    ForEachEditor([](ter::TerControl& e) { ter::DeselectTerText(e.hWnd(), true); });
}

// ---- The editors ----

void frm12::ShowFormatOf(int index) {
    TextFormat f;
    ReadTextFormat(TER[index], f);
    ShowTextFormat(ActiveBar1, f);
}

// Outside select-all mode the previous editor loses its selection and its whole format is copied
// to the editor reached, so typing goes on in that format. In select-all mode the selections are
// kept.
void frm12::TER_GotFocus(int Index) {
    ScrollEntryIntoView(Index);
    if (!SelectAllMode) {
        const int p = GetCurrentEditor();
        SetCurrentEditor(static_cast<std::int16_t>(Index));
        if (TER.Exists(p)) {
            ter::DeselectTerText(TER[p].hWnd(), true);
            TextFormat f;
            ReadTextFormat(TER[p], f);
            ApplyTextFormat(TER[Index], f, tfAll);
        }
    } else {
        SetCurrentEditor(static_cast<std::int16_t>(Index));
    }
    TER_CaretMoved(Index);
}

void frm12::TER_Click(int Index) {
    SelectAllOff();
    ShowFormatOf(Index);
    TER[Index].SetFocus();
}

void frm12::TER_KeyDown(int Index, int& KeyCode, int Shift) {
    if (!SelectAllMode) {
        EditorKeyDown(TER[Index], KeyCode, Shift, true, false, &ActiveBar1, false);
    } else {
        // The focused editor acts on its own selection (the delete keys go to the kit); every
        // other editor, and for a format key the focused one too, takes the key here.
        const bool format = IsFormatKey(KeyCode, Shift);
        for (int j : TER.Indexes()) {
            if (j != Index || format) EditorKeyDown(TER[j], KeyCode, Shift, true, false, &ActiveBar1, true);
        }
        // Key code 90 with Ctrl (Ctrl+Z) also goes to the focused editor in the ordinary way, and
        // then every editor is selected again.
        if (KeyCode == 90 && (Shift & forms::vbCtrlMask)) {
            EditorKeyDown(TER[Index], KeyCode, Shift, true, false, &ActiveBar1, false);
            SelectEveryCell();
        }
    }
    // Tab is handled after the key has been passed on. It moves to the next editor, or from the
    // last one to Select All; Shift+Tab moves to the previous editor, or from the first one to the
    // toolbar's FontSize.
    if (KeyCode != 9) return;
    const int n = gEditorCount;
    if ((Shift & forms::vbShiftMask) == 0) {
        if (Index + 1 < n) {
            TER[Index + 1].SetFocus();
        } else {
            cmdSelectAll.SetFocus();
        }
    } else if (Index > 0) {
        TER[Index - 1].SetFocus();
    } else {
        ActiveBar1.SetToolFocus("Standard", "FontSize");
    }
}

void frm12::TER_KeyUp(int Index, int& KeyCode, int Shift) {
    EndShiftAnchor(TER[Index], KeyCode);
    CaretToSelectionEnd(TER[Index]);
}

// The format is shown only while the format display is on, so this stays silent during Form_Load.
void frm12::TER_CaretMoved(int Index) {
    if (GetFormatRefresh()) ShowFormatOf(Index);
}

// In select-all mode a right click only focuses the editor, with no menu; otherwise the edit menu
// is updated for this editor and shown.
void frm12::TER_MouseDown(int Index, int Button, int Shift, float X, float Y) {
    if (Button & forms::vbRightButton) {
        if (SelectAllMode) {
            TER[Index].SetFocus();
        } else {
            UpdateEditMenu(*this, Index);
            PopupMenu(mnuEdit);
        }
    } else {
        EditorMouseDown(TER[Index], Shift, X, Y, false);
    }
}

// ---- The toolbar ----

void frm12::ActiveBar1_ToolClick(bar::Tool& tool) {
    // A negative code means the tool changes no text format. After a vertical-centring change in
    // select-all mode, every editor is selected again.
    TextFormat f;
    int code = -1;
    ToolClicked(ActiveBar1, tool, f, code, picBar, picBar2, picBar3);
    if (code < 0) return;
    if (SelectAllMode) {
        ForEachEditor([&](ter::TerControl& e) { ApplyTextFormat(e, f, code); });
        if (code == tfVertCenter) SelectEveryCell();
    } else {
        ApplyTextFormat(Current(), f, code);
    }
}

void frm12::ActiveBar1_ComboSelChange(bar::Tool& tool) {
    TextFormat f;
    int code = -1;
    ComboChanged(tool, f, code);
    if (code < 0) return;
    if (SelectAllMode) {
        ForEachEditor([&](ter::TerControl& e) { ApplyTextFormat(e, f, code); });
        return;
    }
    // A zoom change is applied to every editor in select-all mode and ignored otherwise; other
    // changes return focus to the current editor.
    if (code == tfZoom) return;
    ApplyTextFormat(Current(), f, code);
    if (Current().Visible()) Current().SetFocus();
}

void frm12::ActiveBar1_ComboKeyDown(bar::Band& band, bar::Tool& tool, int& KeyCode, int Shift) {
    TextFormat f;
    int code = -1;
    bool apply = false;
    ComboKeyDown(ActiveBar1, band, tool, KeyCode, Shift, &cmdCancel, &TER[0], apply, f, code);
    // Acts only on the current editor, even in select-all mode, and only when ComboKeyDown asks
    // for it.
    if (!apply || code < 0) return;
    ApplyTextFormat(Current(), f, code);
    if (Current().Visible()) Current().SetFocus();
}

// ---- The wizard buttons ----

void frm12::cmdNext_Click() {
    // The texts are saved before the check, so an empty KeltoWz5.DAT, meaning no text in any
    // editor outside tab mode, shows a message and stays on the page; the flow is only reached
    // with a non-empty file.
    SelectAllOff();
    forms::SetMousePointer(forms::vbHourglass);
    SaveAllTexts();
    const bool empty = ReadDataFile("KeltoWz5.DAT").empty();
    if (empty) {
        forms::SetMousePointer(forms::vbDefault);
        forms::MsgBox(GetResString(1639), forms::vbExclamation);
        return;
    }
    LeaveTo(Flow_frm12_Next(empty));
}

// Back saves without the emptiness check, so an empty page can be left this way.
void frm12::cmdBack_Click() {
    SelectAllOff();
    forms::SetMousePointer(forms::vbHourglass);
    SaveAllTexts();
    LeaveTo(Flow_frm12_Back());
}

void frm12::cmdHelp_Click() {
    SelectAllOff();
    ShowHelpTopic(2029);
}

void frm12::cmdCancel_Click() {
    SelectAllOff();
    AskCancel();
}

}  // namespace kelto
