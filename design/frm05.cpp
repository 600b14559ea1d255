#include "design/frm05.h"

#include "data/pages/AddressBook.h"
#include "design/FieldPages.h"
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
#include "platform/runtime/text.h"

namespace kelto {

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 120, 5895, 495},         {"lbl", 1, 2640, 645, 5895, 735},
    {"lbl", 2, 2640, 1440, 1455, 255},        {"lbl", 3, 4275, 1440, 4215, 255},
    {"List1", -1, 2640, 1740, 1455, 2355},    {"TER", -1, 4305, 1770, 4155, 2640},
    {"cmdInsFld", -1, 2640, 4200, 1455, 315}, {"cmdNL", -1, 2640, 4605, 1455, 315},
    {"cmdDelFld", -1, 4275, 4605, 1335, 315}, {"cmdClearAll", -1, 5700, 4605, 1335, 315},
    {"cmdFilter", -1, 7140, 4605, 1335, 315}, {"chkBarCode", -1, 2640, 1140, 5895, 255},
};

// The etched frame around the editor, as high as the editor and its margins; the button rows
// stand under it and the list, clear of each other and of the wizard buttons.
constexpr float kEditorFrameHeight = 2700;

// The label role's face, trimmed.
std::string LabelFace() {
    return std::string(rt::TrimRightBlanks(rt::TrimLeftBlanks(GetFontNameFromRegistry("Label"))));
}

// The data file of the creation method: the chosen source, or the new address list.
std::string SourceOfPath() { return gWizPath != 0 ? gNewListFile : gDataSource; }

}  // namespace

void DropFieldsNotFound(std::string& sFlds, const forms::ListControl& lst) {
    if (gFieldOpen.empty() || gFieldClose.empty()) return;
    std::size_t p = 0;
    while (true) {
        std::size_t o = sFlds.find(gFieldOpen, p);
        if (o == std::string::npos) return;
        const std::size_t c = sFlds.find(gFieldClose, o + gFieldOpen.size());
        if (c == std::string::npos) return;  // no field closes after it: the rest is text
        // The field is opened by the last opening marker before its closing one.
        o = sFlds.rfind(gFieldOpen, c - gFieldOpen.size());
        const std::size_t nameStart = o + gFieldOpen.size();
        const std::string name = sFlds.substr(nameStart, c - nameStart);
        if (lst.FindStringExact(name) >= 0) {
            p = c + gFieldClose.size();
        } else {
            sFlds.erase(o, c + gFieldClose.size() - o);
            p = o;
        }
    }
}

std::string ReadFieldLayout(TerEditor& editor) {
    editor.SetDataFormat(ter::kFormatText);
    int size = 0;
    const int handle = ter::GetTerBuffer(editor.hWnd(), size);
    std::string layout = ter::HandleToStr(handle, size);
    if (layout.size() >= 2 && layout.compare(layout.size() - 2, 2, "\r\n") == 0)
        layout.erase(layout.size() - 2);
    return layout;
}

frm05::frm05() : WizardPage("frm05") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    mnuEdit.SetVisible(false);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { AskCancel(); };
    cmdInsFld.Click = [this] { cmdInsFld_Click(); };
    List1.DblClick = [this] { cmdInsFld_Click(); };
    cmdNL.Click = [this] { cmdNL_Click(); };
    cmdDelFld.Click = [this] { cmdDelFld_Click(); };
    cmdClearAll.Click = [this] { cmdClearAll_Click(); };
    cmdFilter.Click = [this] { cmdFilter_Click(); };
    chkBarCode.Click = [this] { chkBarCode_Click(); };
    mnuEditItem.Click = [this](int i) { RunEditMenuCommand(TER, i, false); };
    TER.KeyDown = [this](int& key, int shift) { TER_KeyDown(key, shift); };
    TER.KeyUp = [this](int&, int) { EnableEditButtons(); };
    TER.SelectionChanged = [this](int, int, int, int) { EnableEditButtons(); };
    TER.MouseDown = [this](int button, int shift, float x, float y) { TER_MouseDown(button, shift, x, y); };
    TER.MouseMove = [this](int button, int shift, float x, float y) {
        EditorMouseMove(TER, button, shift, x, y);
    };
    TER.CommandNotice = [this](int kind, int value) { FilterEditorCommand(TER, kind, value); };
}

void frm05::Form_Load() {
    BeginLoad(1050, cmdCancel);
    ShowSideImage();
    std::string source = SourceOfPath();
    std::string query = gWizPath != 0 ? std::string() : gDataQuery;
    if (dispGetDataFields(source, query) != 0) {
        forms::MsgBox(
            GetResString(1601) + source + GetResString(source.find('\\') == std::string::npos ? 1602 : 1640),
            forms::vbExclamation | forms::vbOKOnly);
        gPageChange = true;
        Unload();
        return;
    }
    FillFieldNameList(List1);
    if (List1.ListCount() > 0) {
        List1.SetListIndex(0);
    } else {
        cmdInsFld.SetEnabled(false);
    }
    if (const std::int32_t charset = KeyboardCharset(); charset != 0) ter::TerSetCharSet(TER.hWnd(), charset);
    InitLabelEditor(TER, gResLib, "TerAccTable");
    const std::string face = LabelFace();
    const double size = GetFontSizeFromRegistry("Label");
    ter::SetTerDefaultFont(TER.hWnd(), face, static_cast<int>(rt::RoundEven(size)), 0, 0, true);
    std::string layout = ReadProgramSetting("Merge Fields");
    if (!layout.empty()) {
        DropFieldsNotFound(layout, List1);
        SetEditorData(TER, layout, ter::kFormatText);
        TER.SetCommand(ter::kCmdSelectAll);
        ter::SetTerDefaultFont(TER.hWnd(), face, static_cast<int>(rt::RoundEven(-(size * 20))), 0, 0, true);
        TER.SetCommand(ter::kCmdParaStart);
    }
    EnableEditButtons();
    SetUpPostnetBox(chkBarCode);
    LoadStrings_F05();
}

void frm05::LoadStrings_F05() {
    SetWizardButtonCaptions(*this);
    SetEditMenuCaptions(*this);
    SetCaption(GetResString(1200));
    lbl[0].SetCaption(GetResString(1201 + gLayout.LabelKind));
    lbl[1].SetCaption(GetResString(1208));
    lbl[2].SetCaption(GetResString(1209));
    lbl[3].SetCaption(GetResString(1210 + gLayout.LabelKind));
    cmdInsFld.SetCaption(GetResString(1217));
    cmdNL.SetCaption(GetResString(1218));
    cmdDelFld.SetCaption(GetResString(1219));
    cmdClearAll.SetCaption(GetResString(1220));
    cmdFilter.SetCaption(GetResString(1221));
    CaptionPostnetBox(chkBarCode);
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(lbl[1], "SubHead");
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &lbl[2], &lbl[3], &cmdInsFld, &cmdNL, &cmdDelFld, &cmdClearAll, &cmdFilter, &List1, &chkBarCode})
        SetFontFromRegistry(*c, "Label");
}

void frm05::EnableEditButtons() {
    cmdDelFld.SetEnabled(ter::TerMenuEnable(TER.hWnd(), ter::kCmdCut) == 0);
    cmdClearAll.SetEnabled(!GetEditorText(TER, ter::kFormatText, true).empty());
}

void frm05::cmdInsFld_Click() {
    ter::InsertTerText(TER.hWnd(), gFieldOpen + List1.Text() + gFieldClose, true);
    if (List1.ListIndex() < List1.ListCount() - 1) List1.SetListIndex(List1.ListIndex() + 1);
    EnableEditButtons();
    TER.SetFocus();
}

void frm05::cmdNL_Click() {
    ter::InsertTerText(TER.hWnd(), "\r\n", true);
    TER.SetFocus();
    EnableEditButtons();
}

void frm05::cmdDelFld_Click() {
    FieldSpan span;
    GetCaretRowCol(TER, span);
    if (CaretInClosedField(TER, span)) {
        ExtendSpanToLine(TER, span);
        SelectWholeField(TER, span, false);
    }
    TER.SetCommand(ter::kCmdDelete);
    EnableEditButtons();
    TER.SetFocus();
}

void frm05::cmdClearAll_Click() {
    SetEditorData(TER, std::string(), ter::kFormatText);
    if (chkBarCode.Value() != 0) chkBarCode.SetValue(0);
    EnableEditButtons();
    TER.SetFocus();
}

void frm05::cmdFilter_Click() {
    if (dispDataSourceOpen(gDataFile, gDataQuery)) {
        dispQueryOptions();
        dispDataSourceClose();
    }
}

void frm05::chkBarCode_Click() { WriteProgramSetting("Use Postnet", chkBarCode.Value() != 0 ? "1" : "0"); }

// Stores the layout the editor holds. The one-label page's formatted label (KeltoWz2.DAT) was
// made from the layout stored before; it is deleted, so that the page rebuilds it, only when
// the layout changed: a layout passed unchanged keeps the person's formatting.
void frm05::StoreLayout() {
    std::string layout = ReadFieldLayout(TER);
    if (layout == ReadProgramSetting("Merge Fields")) return;
    WriteProgramSetting("Merge Fields", layout);
    WriteDataFile("KeltoWz2.DAT", std::string());
}

void frm05::cmdNext_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    StoreLayout();
    LeaveTo(Flow_frm05_Next(chkBarCode.Value() != 0));
}

void frm05::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    StoreLayout();
    LeaveTo(Flow_frm05_Back(ListHasFieldFormat()));
}

void frm05::TER_KeyDown(int& KeyCode, int Shift) {
    EditorKeyDown(TER, KeyCode, Shift, false, true, nullptr, false);
    if (KeyCode != 9) return;
    if (Shift & forms::vbShiftMask) {
        cmdNL.SetFocus();
    } else if (chkBarCode.Visible()) {
        chkBarCode.SetFocus();
    } else if (cmdDelFld.Enabled()) {
        cmdDelFld.SetFocus();
    } else if (cmdClearAll.Enabled()) {
        cmdClearAll.SetFocus();
    } else if (cmdHelp.Enabled()) {
        cmdHelp.SetFocus();
    } else {
        cmdBack.SetFocus();
    }
}

void frm05::TER_MouseDown(int Button, int Shift, float X, float Y) {
    if (Button == forms::vbRightButton) {
        UpdateEditMenu(*this, -1);
        PopupMenu(mnuEdit);
        return;
    }
    SetCommandGuard(true);
    EditorMouseDown(TER, Shift, X, Y, true);
}

void frm05::Form_Paint() {
    const forms::Color shadow = forms::vbButtonShadow, light = forms::vb3DHighlight;
    for (auto [d, colour] : {std::pair<float, forms::Color>{0, shadow}, {10, light}}) {
        const float l = 4275 + d, t = 1740 + d, r = l + 4215, b = t + kEditorFrameHeight;
        Line(l, t, r, t, colour);
        Line(r, t, r, b, colour);
        Line(r, b, l, b, colour);
        Line(l, b, l, t, colour);
    }
}

// The person starts by picking a field: the list takes the focus.
void frm05::Form_Activate() {
    Activated();
    if (List1.Visible()) List1.SetFocus();
}

void frm05::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
