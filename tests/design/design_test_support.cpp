#include "tests/design/design_test_support.h"

#include "design/LabelPageDesign.h"
#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "engine/frmMain.h"
#include "platform/operator/operator.h"

namespace testsupport {

using namespace kelto;

frmLabelTest::frmLabelTest() : Form("frmLabelTest") {
    Width = 9000;
    Height = 7000;
    picLblFrame.Move(1500, 800, 5295, 3495);
    picLblScroll.Move(0, 0, 32000, 32000);
    vscrlLbl.Move(6795, 800, 255, 3495);
    hscrlLbl.Move(1500, 4295, 5295, 255);
    ActiveBar1.Move(0, 0, 9000, 450);
    cmdCancel.Move(6000, 6000, 1000, 375);
    cmdCancel.SetCaption("Cancel");
    DesignToolbarSurfaces(picBuffer, picIcon, picStrip, picBlack);
    mnuEdit.SetVisible(false);

    DesignLabelToolbar(ActiveBar1);

    // The editors' events, as the one-label page routes them.
    TER.Click = [this](int i) {
        SetCurrentEditor(static_cast<std::int16_t>(i));
        TextFormat f;
        ReadTextFormat(TER[i], f);
        ShowTextFormat(ActiveBar1, f);
    };
    TER.KeyDown = [this](int i, int& key, int shift) {
        EditorKeyDown(TER[i], key, shift, true, false, &ActiveBar1, false);
    };
    TER.KeyUp = [this](int i, int& key, int) {
        EndShiftAnchor(TER[i], key);
        CaretToSelectionEnd(TER[i]);
    };
    TER.CaretMoved = [this](int i) {
        if (!GetFormatRefresh()) return;
        TextFormat f;
        ReadTextFormat(TER[i], f);
        f.Zoom = static_cast<std::int16_t>(pageZoom);
        ShowTextFormat(ActiveBar1, f);
    };
    TER.SelectionChanged = [this](int i, int, int, int, int) { CaretToSelectionEnd(TER[i]); };
    TER.MouseDown = [this](int i, int button, int shift, float x, float y) {
        if (button & forms::vbRightButton) return;
        EditorMouseDown(TER[i], shift, x, y, false);
    };
    TER.MouseMove = [this](int i, int button, int shift, float x, float y) {
        EditorMouseMove(TER[i], button, shift, x, y);
    };
    TER.CommandNotice = [this](int i, int kind, int value) { FilterEditorCommand(TER[i], kind, value); };
    TER.GotFocus = [](int i) { SetCurrentEditor(static_cast<std::int16_t>(i)); };

    // The toolbar's events.
    ActiveBar1.ToolClick = [this](bar::Tool& tool) {
        TextFormat f;
        int code = -1;
        ToolClicked(ActiveBar1, tool, f, code, picBuffer, picIcon, picStrip);
        Apply(f, code);
    };
    ActiveBar1.ComboSelChange = [this](bar::Tool& tool) {
        TextFormat f;
        int code = -1;
        ComboChanged(tool, f, code);
        Apply(f, code);
    };
    ActiveBar1.ComboChange = [](bar::Tool& tool) { ComboTyping(tool); };
    ActiveBar1.ComboKeyDown = [this](bar::Band& band, bar::Tool& tool, int& key, int shift) {
        TextFormat f;
        int code = -1;
        bool apply = false;
        ComboKeyDown(ActiveBar1, band, tool, key, shift, &cmdCancel, &Current(), apply, f, code);
        if (apply) Apply(f, code);
    };
    ActiveBar1.QueryCustomize = [](bool& cancel) { cancel = true; };
}

void frmLabelTest::Apply(const TextFormat& format, int code) {
    if (code < 0) return;
    if (code == tfZoom) {
        pageZoom = format.Zoom;
        LayoutLabelPreview(TER[0], TER[1], picLblFrame, shp, vscrlLbl, hscrlLbl, withReturnAddress, pageZoom);
    }
    ApplyTextFormat(Current(), format, code);
    if (Current().Visible()) Current().SetFocus();
}

void frmLabelTest::Form_Load() {
    SetFormatRefresh(false);
    PrepareZoomFitText(*this);
    SetUpToolbar(ActiveBar1, picBuffer, picIcon, picStrip, picBlack, false);
    for (int i = 0; i < 2; ++i) {
        InitLabelEditor(TER[i], gResLib, "TerAccTable");
        MakeLabelCell(TER[i]);
    }
    LayoutLabelPreview(TER[0], TER[1], picLblFrame, shp, vscrlLbl, hscrlLbl, withReturnAddress, pageZoom);
    SetFormatRefresh(true);
}

void UseLayout(float labelWidth, float labelHeight) {
    LabelLayout l;
    l.SheetWidth = 8.5f;
    l.SheetHeight = 11;
    l.LeftMargin = 0.25f;
    l.TopMargin = 0.5f;
    l.LabelWidth = labelWidth;
    l.LabelHeight = labelHeight;
    l.HorzPitch = labelWidth + 0.125f;
    l.VertPitch = labelHeight;
    l.Across = 2;
    l.Down = 5;
    l.InnerLeft = l.InnerRight = l.InnerTop = l.InnerBottom = 0.1f;
    l.FontName = FixedText("Arial", kFontNameWidth);
    l.FontSize = 10;
    gLayout = l;
}

void DesignTest::SetUp() {
    EngineTest::SetUp();
    std::map<std::uint32_t, std::string> texts = {
        {1699, "BIULERAZXCVNS"}, {1697, "Zoom runs from 20% to 200%."}, {1010, "Label"}};
    for (std::uint32_t id = 1671; id <= 1677; ++id) texts[id] = "Fit label " + std::to_string(id - 1671);
    for (std::uint32_t id = 1678; id <= 1689; ++id) texts[id] = "Tip " + std::to_string(id);
    LoadLanguageTexts(texts);
    UseLayout();
    forms::Form fonts("frmFonts");
    LoadFontList(fonts);
}

void DesignTest::TearDown() {
    form_.reset();
    EngineTest::TearDown();
}

frmLabelTest& DesignTest::Form() {
    if (!form_) {
        form_ = std::make_unique<frmLabelTest>();
        form_->Show();
    }
    return *form_;
}

std::string DesignTest::Shown(int i) { return Ed(i).Kit().Sketch(); }

float DesignTest::AtColumn(int column, int i) {
    const ter::Editor& kit = Ed(i).Kit();
    int x = kit.Layout().at(0).x;
    for (int c = 0; c < column; ++c) x += kit.AdvanceAt(c);
    return static_cast<float>(x + 30);
}

std::string DesignTest::PlainOf(int i) {
    std::int32_t size = 0;
    return GetPlainText(Ed(i), size);
}

}  // namespace testsupport
