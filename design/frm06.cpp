#include "design/frm06.h"

#include <cmath>

#include "design/DesignPages.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "pages/PageWord.h"
#include "platform/editor/ter.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"

namespace kelto {

namespace {

// Beside the side picture, under the toolbar: the title, the hint, and the label picture with its
// scroll bars.
const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 480, 5895, 285},  // title
    {"lbl", 1, 2640, 765, 5895, 540},  // hint
    {"picLblFrame", -1, 2640, 1350, 5295, 3495},
    {"picLblScroll", -1, 0, 0, 32000, 32000},
    {"vscrlLbl", -1, 7935, 1350, 255, 3495},
    {"hscrlLbl", -1, 2640, 4845, 5295, 255},
};

constexpr int kHelpTopic = 1060;
constexpr int kKeyTab = 9;

bool UsePostnet() { return rt::Val(ReadProgramSetting("Use Postnet")) > 0; }

// Paths 0 and 1: the label draws on a data source and carries merge fields.
bool OneLabelWithFields() { return gWizPath == 0 || gWizPath == 1; }

std::string PlainTextOf(TerEditor& editor) {
    std::int32_t size = 0;
    return GetPlainText(editor, size);
}

}  // namespace

frm06::frm06() : LabelPicturePage("frm06") {
    PlaceControls(*this, kPlaces);
    shp.FillStyle = 0;
    shp.FillColor = forms::vbWhite;

    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(kHelpTopic); };

    // The editors' events.
    TER.GotFocus = [](int i) { SetCurrentEditor(static_cast<std::int16_t>(i)); };
    TER.Click = [this](int i) {
        SetCurrentEditor(static_cast<std::int16_t>(i));
        ShowFormatOf(i, false);
    };
    TER.KeyDown = [this](int i, int& key, int shift) { TER_KeyDown(i, key, shift); };
    TER.KeyPress = [](int, int& key) { DropTabCharacter(key); };
    TER.KeyUp = [this](int i, int& key, int) {
        EndShiftAnchor(TER[i], key);
        CaretToSelectionEnd(TER[i]);
    };
    TER.CaretMoved = [this](int i) {
        if (GetFormatRefresh()) ShowFormatOf(i, true);
    };
    TER.SelectionChanged = [this](int i, int, int, int, int) { CaretToSelectionEnd(TER[i]); };
    TER.MouseDown = [this](int i, int button, int shift, float x, float y) {
        if (button & forms::vbRightButton) {
            UpdateEditMenu(*this, i);
            PopupMenu(mnuEdit);
            return;
        }
        EditorMouseDown(TER[i], shift, x, y, false);
    };
    TER.CaretShown = [this](int i, int, int) {
        if (GetFormatRefresh()) ScrollCaretIntoView(TER[i], picLblFrame, hscrlLbl, vscrlLbl);
    };
    TER.MouseMove = [this](int i, int button, int shift, float x, float y) {
        EditorMouseMove(TER[i], button, shift, x, y);
    };
    TER.CommandNotice = [this](int i, int kind, int value) { FilterEditorCommand(TER[i], kind, value); };

    // The other controls.
    mnuEditItem.Click = [this](int n) { RunEditMenuCommand(TER[GetCurrentEditor()], n, true); };
    picTBHolder.GotFocus = [this] { ActiveBar1.SetToolFocus("Standard", "FontName"); };
}

void frm06::Form_Load() {
    BeginLoad(kHelpTopic, cmdCancel);
    ShowSideImage();
    picLblScroll.Move(0, 0, 32000, 32000);
    SetFormatRefresh(false);

    PrepareZoomFitText(*this);
    SetUpToolbar(ActiveBar1, picBar, picBar2, picBar3, picColor2, false);

    if (const std::int32_t charset = KeyboardCharset(); charset != 0) {
        for (int i = 0; i < 2; ++i) ter::TerSetCharSet(TER[i].hWnd(), charset);
    }
    for (int i = 0; i < 2; ++i) InitLabelEditor(TER[i], gResLib, "TerAccTable");

    PageZoom = GetPreviewZoom(gLayout.LabelWidth, gLayout.LabelHeight);
    LayOutPicture();

    SetCurrentEditor(1);
    SetCommandGuard(false);
    if (gRALabel) LoadReturnAddress();
    LoadLabelText();
    LoadStrings_F06();

    if (OneLabelWithFields() && UsePostnet()) {
        InsertBarCode(TER[1]);
        BarCodeShown = gBarCodeShown;
    }

    SetFormatRefresh(true);
    forms::DoEvents();
    ShowFormatOf(1, true);
}

void frm06::LoadReturnAddress() {
    TerEditor& ra = TER[0];
    const std::string text = ReadDataFile("KeltoWz1.DAT");
    CreateLabelTable(ra);
    SetLabelTableFlags(ra);
    if (!text.empty()) {
        PutLabelRtf(ra, text);
        ApplyStoredCentring(ra, "Single VertCtr RA");
    }
    if (!LabelHasText(ra)) {
        EmptyLabel(ra);
        ter::InsertTerText(ra.hWnd(), PageWord().dispGetReturnAddress(), true);
    }
    SizeLabelCell(ra);
}

void frm06::LoadLabelText() {
    TerEditor& label = TER[1];
    const std::string text = ReadDataFile("KeltoWz2.DAT");
    CreateLabelTable(label);
    SetLabelTableFlags(label);
    if (!text.empty()) {
        PutLabelRtf(label, text);
        ApplyStoredCentring(label, "Single VertCtr To");
    }
    SetSheetPage(label);
    SizeLabelCell(label);

    // Which text the label starts with: on paths 0 and 1 one with a merge field, else the
    // field layout; on the identical-labels path none with a merge field.
    const std::string layout = ReadProgramSetting("Merge Fields");
    bool rebuild = false;
    if (!text.empty()) {
        const bool hasField = HoldsMergeField(PlainTextOf(label));
        if (OneLabelWithFields() && !hasField) {
            rebuild = true;
        } else if (!OneLabelWithFields() && hasField) {
            EmptyLabel(label);
            SetSheetPage(label);
            SizeLabelCell(label);
        }
    } else {
        rebuild = OneLabelWithFields() && !layout.empty();
    }
    if (rebuild) {
        EmptyLabel(label);
        ter::InsertTerText(label.hWnd(), layout, true);
        SetSheetPage(label);
        SizeLabelCell(label);
        ApplyStoredCentring(label, "Single VertCtr To");
    }
}

void frm06::EmptyLabel(TerEditor& editor) {
    SetEditorData(editor, "", ter::kFormatRtf);
    CreateLabelTable(editor);
    SetLabelTableFlags(editor);
}

void frm06::ApplyStoredCentring(TerEditor& editor, const char* setting) {
    TextFormat f;
    f.VertCenter = static_cast<std::int16_t>(std::nearbyint(rt::Val(ReadProgramSetting(setting))));
    ApplyTextFormat(editor, f, tfVertCenter);
}

void frm06::LoadStrings_F06() {
    SetWizardButtonCaptions(*this);
    SetEditMenuCaptions(*this);
    SetCaption(GetResString(1250));
    lbl[0].SetCaption(gWizPath == 3 ? GetResString(1252 + gLayout.LabelKind) : GetResString(1251));
    lbl[1].SetCaption(GetResString(gRALabel ? 1259 : 1261));
    lbl[1].ZOrder(0);
}

void frm06::ShowFormatOf(int index, bool withPageZoom) {
    TextFormat f;
    ReadTextFormat(TER[index], f);
    if (withPageZoom) f.Zoom = static_cast<std::int16_t>(PageZoom);
    ShowTextFormat(ActiveBar1, f);
}

// Tab moves between the two editors, on to Help (or Back) and back to the toolbar's zoom.
void frm06::TER_KeyDown(int index, int& keyCode, int shift) {
    EditorKeyDown(TER[index], keyCode, shift, true, false, &ActiveBar1, false);
    if (keyCode != kKeyTab) return;
    const bool back = (shift & forms::vbShiftMask) != 0;
    const bool raShown = TER[0].Visible();
    if (!back) {
        if (index == 0) {
            TER[1].SetFocus();
        } else if (cmdHelp.Enabled()) {
            cmdHelp.SetFocus();
        } else {
            cmdBack.SetFocus();
        }
    } else if (index == 1 && raShown) {
        TER[0].SetFocus();
    } else {
        ActiveBar1.SetToolFocus("Standard", "Zoom");
    }
}

void frm06::InsertData() {
    for (int i = 0; i < 2; ++i) ter::TerEnableRefresh(TER[i].hWnd(), false);
    struct Cell {
        int index;
        const char* file;
        const char* setting;
    };
    const Cell cells[] = {{0, "KeltoWz1.DAT", "Single VertCtr RA"}, {1, "KeltoWz2.DAT", "Single VertCtr To"}};
    for (const Cell& c : cells) {
        if (c.index == 0 && !gRALabel) continue;
        SetCurrentEditor(static_cast<std::int16_t>(c.index));
        TextFormat f;
        ReadTextFormat(TER[c.index], f);
        WriteDataFile(c.file, GetLabelRtf(TER[c.index]));
        WriteProgramSetting(c.setting, std::to_string(f.VertCenter).c_str());
    }
}

void frm06::TakeOutBarCode() {
    if (!BarCodeShown) return;
    RemoveBarCode(TER[1]);
    BarCodeShown = false;
}

// On paths 0 and 1 the label text must hold a merge field; a refused Next leaves the page as it
// was, the bar-code line included.
void frm06::cmdNext_Click() {
    const bool holdsField = !OneLabelWithFields() || HoldsMergeField(PlainTextOf(TER[1]));
    const PageId target = Flow_frm06_Next(holdsField);
    if (target == PageId::Stay) {
        forms::MsgBox(GetResString(1628) + "\r\n\r\n" + GetResString(1629), forms::vbExclamation);
        return;
    }
    TakeOutBarCode();
    forms::SetMousePointer(forms::vbHourglass);
    InsertData();
    LeaveTo(target);
}

// Back saves too; with the bar code on paths 0 and 1 the label text is dropped again, so that the
// next showing rebuilds it from the field layout.
void frm06::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    TakeOutBarCode();
    InsertData();
    if (OneLabelWithFields() && UsePostnet()) WriteDataFile("KeltoWz2.DAT", "");
    LeaveTo(Flow_frm06_Back(rt::Val(ReadProgramSetting("Use Postnet")) != 0));
}

void frm06::cmdCancel_Click() { AskCancel(); }

// The label-text editor takes the focus, so that what the person types goes onto the label.
void frm06::Form_Activate() {
    Activated();
    if (TER[1].Visible()) TER[1].SetFocus();
}

// The page's help goes with it, as on every page: left open, it would show this page's topic
// over the next one.
void frm06::Form_Unload(int& Cancel) {
    ConfirmUnload(Cancel);
    if (Cancel != 0) return;
    for (int i = 0; i < 2; ++i) TER[i].SetCommand(ter::kCmdProtectionLock);
    ReleaseOneLabelPage();
}

}  // namespace kelto
