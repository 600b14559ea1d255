#include "pages/frm02.h"

#include <algorithm>

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "pages/SheetSketch.h"
#include "platform/forms/keyboard.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace kelto {

std::vector<FieldPair> gProductList;

namespace {

// The sheet's picture in the side column, over the side picture's own sheet: as large as a
// letter sheet's picture.
constexpr float kPanelWidth = kSketchLetterWidth;
constexpr float kPanelHeight = kSketchLetterHeight;

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 240, 5895, 375},        // question
    {"lbl", 1, 2640, 600, 5895, 615},        // explanation
    {"lbl", 2, 2640, 1260, 1455, 255},       // heading of the order choice
    {"optOrder", 0, 2640, 1560, 1440, 285},  // by code, beside its box
    {"Text1", 0, 4140, 1545, 1335, 315},
    {"optOrder", 1, 2640, 1920, 1440, 285},  // by name, beside its box
    {"Text1", 1, 4140, 1905, 4395, 315},
    {"cmd", 0, 2640, 2340, 1500, 255},  // column buttons over the list
    {"cmd", 1, 4140, 2340, 4395, 255},
    {"List1", -1, 2640, 2595, 5895, 1815},
    {"List2", -1, 2640, 2595, 5895, 1815},                  // hidden
    {"picView", -1, 120, 1260, kPanelWidth, kPanelHeight},  // the sheet's panel
    {"picProductDB", -1, 2640, 4530, 3735, 375},
    {"optProductDB", 0, 60, 60, 1560, 255},
    {"optProductDB", 1, 1740, 60, 1560, 255},
    {"cmdOther", -1, 6540, 4530, 1995, 375},
};

constexpr float kPixel = forms::kTwipsPerPixel;
constexpr int kCodeBoxLength = 12;

std::string Trimmed(const std::string& field) {
    return std::string(rt::TrimLeftBlanks(rt::TrimRightBlanks(TrimFixed(field))));
}

// Key codes that pass to a type-ahead box.
bool TypeAheadKey(int keyCode) {
    return (keyCode >= 'A' && keyCode <= 'Z') || keyCode == forms::vbKeySpace ||
           (keyCode >= '0' && keyCode <= '9') || (keyCode >= 96 && keyCode <= 105) ||
           keyCode == forms::vbKeyBack || keyCode == forms::vbKeyDelete || keyCode == 109 || keyCode == 189;
}

}  // namespace

frm02::frm02() : WizardPage("frm02") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    KeyPreview = true;
    List2.SetVisible(false);
    List2.SetSorted(true);
    Text1[0].SetMaxLength(kCodeBoxLength);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(1020); };
    cmdOther.Click = [this] { cmdOther_Click(); };
    cmd.Click = [this](int i) { cmd_Click(i); };
    optOrder.Click = [this](int i) { optOrder_Click(i); };
    optProductDB.Click = [this](int i) { optProductDB_Click(i); };
    List1.Click = [this] { List1_Click(); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Text1.KeyDown = [this](int i, int& code, int shift) { Text1_KeyDown(i, code, shift); };
    Text1.KeyPress = [this](int i, int& ascii) { Text1_KeyPress(i, ascii); };
}

void frm02::Form_Load() {
    BeginLoad(1020, cmdCancel);
    ShowSideImage();
    cmdNext.SetDefault(true);
    Text1[0].SetText("");
    Text1[1].SetText("");
    picView.AutoRedraw = true;
    picView.SetVisible(false);
    picView.SetBackColor(forms::vbWhite);

    LoadStrings_F02();
    FitButtonToCaption(cmdOther, *this);
    SizeOptOrder();

    const std::string region = gProductFile.size() >= 4 ? gProductFile.substr(2, 2) : std::string("US");
    if (gDualProducts) {
        picProductDB.SetVisible(true);
        optProductDB[region == "A4" ? 1 : 0].SetValue(true);
    } else {
        picProductDB.SetVisible(false);
        LoadProducts(region);
    }
    // A stored order other than 0 or 1 is no option of the page: by code.
    ListOrder = rt::Val(ReadProgramSetting("Product List Order")) == 1 ? 1 : 0;
    gProductRecNo = static_cast<int>(rt::Val(ReadProgramSetting("Last Product")));
    if (gProductRecNo < 2 || gProductRecNo > List1.ListCount() + 1) gProductRecNo = 2;
    SelectProduct(gProductRecNo);
}

void frm02::LoadStrings_F02() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1050));
    for (int i = 0; i <= 2; ++i) lbl[i].SetCaption(GetResString(1051 + i));
    optOrder[0].SetCaption(GetResString(1054));
    optOrder[1].SetCaption(GetResString(1055));
    cmd[0].SetCaption(GetResString(1056));
    cmd[1].SetCaption(GetResString(1057));
    cmdOther.SetCaption(GetResString(1058));
    if (gDualProducts) {
        optProductDB[0].SetCaption(GetResString(1059));
        optProductDB[1].SetCaption(GetResString(1060));
    }
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(lbl[1], "SubHead");
    SetFontFromRegistry(lbl[2], "Label");
    for (int i = 0; i <= 1; ++i) {
        SetFontFromRegistry(optOrder[i], "Label");
        SetFontFromRegistry(cmd[i], "Label");
        SetFontFromRegistry(Text1[i], "Label");
        SetFontFromRegistry(optProductDB[i], "Label");
    }
    SetFontFromRegistry(cmdOther, "Label");
    SetFontFromRegistry(List1, "Label");
}

void frm02::SizeOptOrder() {
    const float w = std::max(TextWidth(optOrder[0].Caption()), TextWidth(optOrder[1].Caption())) + 270;
    const float right = optOrder[0].Left + optOrder[0].Width;
    for (int i = 0; i <= 1; ++i) {
        optOrder[i].Width = w;
        optOrder[i].Left = right - w;
    }
}

void frm02::LoadProducts(const std::string& region) {
    List1.Clear();
    List2.Clear();
    gProductFile = "KT" + region + (gProductFile.size() > 4 ? gProductFile.substr(4) : std::string());
    const std::string path = gAppPath + gProductFile;
    if (!FileExists(path, true)) ShutDownWizard();
    const int fileNo = OpenProductFile(path);
    if (fileNo == 0) ShutDownWizard();
    CheckProductFileHeader(fileNo, path);
    try {
        // Whole records only: a cut last record is no product.
        const int n = static_cast<int>(rt::Lof(fileNo) / kProductRecordLength);
        gProductList.assign(static_cast<std::size_t>(n) + 1, FieldPair{});
        SetListTab(List1, 11);
        for (int rec = 2; rec <= n; ++rec) {
            gLayout = UnpackLayout(rt::GetRecord(fileNo, rec));
            FieldPair& product = gProductList[static_cast<std::size_t>(rec)];
            product.Name = Trimmed(gLayout.Code);
            product.Value = Trimmed(gLayout.Name);
            List1.AddItem(ProductRow(rec));
            List1.SetItemData(List1.NewIndex(), rec);
            List2.AddItem(product.Value);
            List2.SetItemData(List2.NewIndex(), rec);
        }
        rt::FileClose(fileNo);
    } catch (const rt::RtError& e) {
        ShowError(e.number, "LoadProducts", true);
    }
}

std::string frm02::ProductRow(int recNo) const {
    const FieldPair& product = gProductList.at(static_cast<std::size_t>(recNo));
    return product.Name + "\t" + product.Value;
}

void frm02::SortList(bool bBySKU) {
    const int remembered = List1.ListIndex() >= 0 ? List1.ItemData(List1.ListIndex()) : 0;
    List1.Clear();
    const int c = List2.ListCount();
    for (int i = 0; i < c; ++i) {
        const int rec = bBySKU ? i + 2 : List2.ItemData(i);
        List1.AddItem(ProductRow(rec));
        List1.SetItemData(List1.NewIndex(), rec);
    }
    SelectProduct(remembered);
}

// The row of the product is found by its record number, not by its text: two products may
// share code and name, or one's row may begin with another's.
void frm02::SelectProduct(int recNo) {
    if (recNo == 0) recNo = 2;
    if (List1.ListCount() == 0) return;
    int row = 0;
    for (int i = 0; i < List1.ListCount(); ++i) {
        if (List1.ItemData(i) == recNo) {
            row = i;
            break;
        }
    }
    if (row == List1.ListIndex()) {
        List1_Click();
    } else {
        List1.SetListIndex(row);
    }
}

void frm02::List1_Click() {
    if (List1.ListIndex() >= 0) gProductRecNo = List1.ItemData(List1.ListIndex());
    if (!ReadProductRecord(gProductRecNo, gLayout)) ShutDownWizard();
    gDuplicateLabels = (gLayout.Flags & kFlagDuplicate) != 0;
    gFrameLayout = (gLayout.Flags & kFlagFrames) != 0;
    gTentCard = false;
    gTabMode = false;
    gMiniSheets = false;
    gRALabel = false;
    gLandscape = false;
    DrawProductPreview();
}

void frm02::DrawProductPreview() {
    picView.SetVisible(true);
    picView.Cls();
    // The panel keeps its size, so that each product's picture covers the last one's; a sheet
    // larger than a letter sheet (a landscape one) is drawn smaller, to stay in the panel.
    const float roomWidth = kPanelWidth - kSketchBorder, roomHeight = kPanelHeight - kSketchBorder;
    const float s = SketchScale(gLayout.SheetWidth, gLayout.SheetHeight, kPanelWidth, kPanelHeight);
    const float width = gLayout.SheetWidth * s, height = gLayout.SheetHeight * s;
    const float left = (picView.ClientWidthTwips() - width) / 2;
    const float top = (picView.ClientHeightTwips() - height) / 2;
    // A sheet that leaves room in the panel shows its paper's edge.
    if (roomWidth - width > kPixel || roomHeight - height > kPixel)
        picView.Box(left, top, left + width, top + height, forms::vbButtonShadow);
    DrawLabelGrid(picView, gLayout, s, left, top);
    if ((gLayout.QuestionBits & kAskMiniSheets) != 0)
        DrawLabelGrid(picView, gLayout, s, left, top + SecondGridShiftDown(gLayout, s));
}

void frm02::optOrder_Click(int Index) {
    if (Index != ListOrder) {
        ListOrder = Index;
        WriteProgramSetting("Product List Order", std::to_string(Index).c_str());
    }
    SortList(Index == 0);
    if (Text1[Index].Visible()) Text1[Index].SetFocus();
}

void frm02::cmd_Click(int Index) {
    optOrder[Index].SetValue(true);
    if (List1.Visible()) List1.SetFocus();
}

void frm02::optProductDB_Click(int Index) {
    const std::string region = Index == 1 ? "A4" : "US";
    WriteProgramSetting("Selected Product", region.c_str());
    LoadProducts(region);
    if (!Visible()) return;  // during the load the list stays in file order
    if (optOrder[0].Value()) {
        SortList(true);
    } else {
        optOrder[0].SetValue(true);
    }
    SelectProduct(2);
}

void frm02::Text1_GotFocus(int Index) {
    TypingInBox = true;
    optOrder[Index].SetValue(true);
}

void frm02::Text1_LostFocus(int Index) {
    TypingInBox = false;
    Text1[Index].SetText("");
}

void frm02::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    if (TypeAheadKey(KeyCode)) return;
    if (KeyCode == forms::vbKeyDown || KeyCode == forms::vbKeyUp) {
        List1.SetFocus();
        List1.DefaultKeyDown(KeyCode, Shift);
    } else if (KeyCode == forms::vbKeyF1) {
        ShowHelpTopic(1020);
    }
    KeyCode = 0;
}

void frm02::Text1_KeyPress(int Index, int& KeyAscii) {
    forms::TextBox& box = Text1[Index];
    const std::string& text = box.Text();
    std::string wanted;
    if (KeyAscii == forms::vbKeyBack) {
        if (text.empty()) return;
        wanted = text.substr(0, text.size() - 1);
    } else {
        const auto start = static_cast<std::size_t>(box.SelStart());
        wanted = text.substr(0, start) + static_cast<char>(KeyAscii) +
                 text.substr(std::min(text.size(), start + static_cast<std::size_t>(box.SelLength())));
    }
    const int row = (Index == 0 ? List1 : List2).FindString(wanted);
    if (row >= 0) {
        List1.SetListIndex(row);
    } else if (KeyAscii != forms::vbKeyBack) {
        forms::Beep();
        KeyAscii = 0;
    }
}

// Type-ahead from the list: a printable key typed while the list has the focus finds the first
// product of the current order that begins with it and starts that order's box with it. Space
// and control keys pass to the list, and keys on any other control pass to that control.
void frm02::Form_KeyPress(int& KeyAscii) {
    if (TypingInBox || ActiveControl() != &List1) return;
    if (KeyAscii <= forms::vbKeySpace) return;
    const std::string typed(1, static_cast<char>(KeyAscii));
    const int order = optOrder[0].Value() ? 0 : 1;
    const int row = (order == 0 ? List1 : List2).FindString(typed);
    if (row >= 0) {
        List1.SetListIndex(row);
        forms::TextBox& box = Text1[order];
        box.SetFocus();
        box.SetText(typed);
        box.SetSelStart(1);
    } else {
        forms::Beep();
    }
    KeyAscii = 0;
}

void frm02::Form_Activate() {
    gActivePageHwnd = hWnd();
    ShowFormOnscreen(*this);
    cmdNext.SetFocus();
    optOrder[ListOrder].SetValue(true);
    forms::SetMousePointer(forms::vbDefault);
}

void frm02::SaveLastProduct() {
    if (gProductRecNo != 0) WriteProgramSetting("Last Product", std::to_string(gProductRecNo).c_str());
}

void frm02::cmdNext_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    SaveLastProduct();
    ShowPage(Flow_frm02_Next());
    CloseHelp();
    HideFormOffscreen(*this);
}

void frm02::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    SaveLastProduct();
    ShowPage(Flow_frm02_Back());
    if (auto* next = PageForm(PageId::frm01).Find<forms::CommandButton>("cmdNext")) {
        next->SetEnabled(true);
        next->SetFocus();
    }
    CloseHelp();
    HideFormOffscreen(*this);
    forms::SetMousePointer(forms::vbDefault);
}

void frm02::cmdCancel_Click() { AskCancel(); }

void frm02::cmdOther_Click() { ShowHelpTopic(2004); }

void frm02::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
