// The label cell, moving text in and out, the sheet page and the bar-code line.
#include <gtest/gtest.h>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "tests/design/design_test_support.h"

using namespace kelto;
using testsupport::DesignTest;

namespace {

struct CellSize {
    int width, height;
};
CellSize SizeOf(ter::TerControl& ed) {
    const auto& cells = ed.Kit().doc.Cells();
    const auto& rows = ed.Kit().doc.Rows();
    return {cells.empty() ? 0 : cells[0].width, rows.empty() ? 0 : rows[0].height};
}

}  // namespace

TEST_F(DesignTest, TheCellTakesThePrintableAreaOfOneLabel) {
    struct Case {
        const char* what;
        bool tabMode, landscape, returnAddress;
        CellSize cell;
    } cases[] = {
        {"plain", false, false, false, {5472, -2592}},                  // 3.8 x 1.8 inches
        {"tab dividers upright swap the sides", true, false, false, {2592, -5472}},
        {"tab dividers in landscape", true, true, false, {5472, -2592}},
        {"return address: half the height less half the gap", false, false, true, {5472, -1152}},
    };
    gLayout.PartGap = 0.2f;
    for (const auto& c : cases) {
        gTabMode = c.tabMode;
        gLandscape = c.landscape;
        gRALabel = c.returnAddress;
        Ed().SetData("");
        MakeLabelCell(Ed());
        const CellSize s = SizeOf(Ed());
        EXPECT_EQ(s.width, c.cell.width) << c.what;
        EXPECT_EQ(s.height, c.cell.height) << c.what;
    }
    EXPECT_EQ(Ed().Kit().flags3 & 0xA0, 0xA0);
    EXPECT_TRUE(Ed().Kit().doc.protection);
    EXPECT_TRUE(Ed().Kit().gridlines);
    EXPECT_EQ(Ed().Kit().defaultFont.face, "Arial");
    EXPECT_EQ(gKeyMap, "BIULERAZXCVNS");
}

TEST_F(DesignTest, SavedTextLoadsBackWithItsParagraphsAndLastAlignment) {
    Form();
    ter::InsertTerText(W(), "Dear \xABName\xBB\rStreet", true);
    ter::SetTerParaFmt(W(), ter::kParaRight, true, true);  // the last paragraph
    ter::SelectTerText(W(), 0, 0, 0, 4, true);
    ter::SetTerCharStyle(W(), ter::kStyleBold, true, true);
    const std::string rtf = GetLabelRtf(Ed());
    EXPECT_NE(rtf.find("\\pard\\plain\\ql\\f0\\fs20\\b Dear\\plain\\f0\\fs20  \\'abName\\'bb\\par"), std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("\\qr\\plain\\f0\\fs20 Street\\par}"), std::string::npos) << rtf;
    // Into a fresh cell of the other editor.
    PutLabelRtf(Ed(0), rtf);
    EXPECT_EQ(PlainOf(0), "Dear \xABName\xBB\nStreet");
    TextFormat format;
    ReadTextFormat(Ed(0), format);
    EXPECT_EQ(format.HorzAlign, 1);
    EXPECT_EQ(Shown(0), "Dear \xABName\xBB/Street|#=/");
    // Saved again, the same text.
    EXPECT_EQ(GetLabelRtf(Ed(0)), rtf);
    // An empty text changes nothing (it used to delete at the start of the cell).
    ter::SetTerCursorPos(W(0), 0, 0, true);
    PutLabelRtf(Ed(0), "");
    EXPECT_EQ(PlainOf(0), "Dear \xABName\xBB\nStreet\n");
}

TEST_F(DesignTest, TextOfTheEditorsAsThePagesReadIt) {
    Form();
    EXPECT_FALSE(LabelHasText(Ed()));
    ter::InsertTerText(W(), "ab", true);
    EXPECT_TRUE(LabelHasText(Ed()));
    EXPECT_EQ(PlainOf(), "ab");
    // A plain editor with only a line end counts as empty.
    SetEditorData(Ed(0), "", ter::kFormatText);
    ter::InsertTerText(W(0), "\r\n", true);
    EXPECT_EQ(GetEditorText(Ed(0), ter::kFormatText, true), "");
    ter::InsertTerText(W(0), "x", true);
    EXPECT_EQ(GetEditorText(Ed(0), ter::kFormatText, true), "\r\nx\r\n");
}

TEST_F(DesignTest, SheetPageOrientationAndMargins) {
    Form();
    SetSheetPage(Ed());
    EXPECT_EQ(Ed().Kit().paper.orientation, 1);
    EXPECT_EQ(Ed().Kit().paper.width, 115200);
    // left 0.1 + 0.25; right 8.5 - (4.125 + 4 + 0.25); top 0.1 + 0.5; bottom 11 - (4 x 2 + 2 + 0.5).
    EXPECT_EQ(Ed().Kit().margins.left, 504);
    EXPECT_EQ(Ed().Kit().margins.right, 180);
    EXPECT_EQ(Ed().Kit().margins.top, 864);
    EXPECT_EQ(Ed().Kit().margins.bottom, 720);
    gLayout.SheetWidth = 11;
    gLayout.SheetHeight = 8.5f;
    SetSheetPage(Ed());
    EXPECT_EQ(Ed().Kit().paper.orientation, 2);
}

TEST_F(DesignTest, TheBarCodeLineIsProtectedAndSkippedAndGoesAgain) {
    Form();
    std::string asked = "none";
    SetTerInsertBarCode([&](sys::HWND w, const std::string& text) {
        asked = text;
        return ter::TerPastePicture(w, 14, "EMF", 3750, 270, true);
    });
    ter::InsertTerText(W(), "Dear", true);
    InsertBarCode(Ed());
    EXPECT_EQ(asked, "");
    EXPECT_TRUE(gBarCodeShown);
    EXPECT_EQ(Shown(), "P/Dear|#=/");
    // The line cannot be typed into, and the cell's text starts after it.
    ter::SetTerCursorPos(W(), 0, 1, true);
    EXPECT_FALSE(ter::InsertTerText(W(), "x", true));
    SelectCellText(Ed());
    EXPECT_EQ(Shown(), "P/[Dear]|#=/");
    ter::SetTerCursorPos(W(), 0, 0, true);
    KeepCaretOffBarCode(Ed());
    EXPECT_EQ(Shown(), "P/|Dear#=/");
    // The return-address editor's cell text starts on line 0.
    ter::InsertTerText(W(0), "From", true);
    SelectCellText(Ed(0));
    EXPECT_EQ(Shown(0), "[From]|#=/");
    RemoveBarCode(Ed());
    EXPECT_FALSE(gBarCodeShown);
    EXPECT_EQ(Shown(), "|Dear#=/");
}

// A bar code that could not be pasted leaves no empty protected line behind.
TEST_F(DesignTest, AFailedBarCodeLeavesTheTextAsItWas) {
    Form();
    ter::InsertTerText(W(), "Dear\rStreet", true);
    ter::SetTerCursorPos(W(), 1, 2, true);
    SetTerInsertBarCode(nullptr);  // the library is not there
    InsertBarCode(Ed());
    EXPECT_FALSE(gBarCodeShown);
    EXPECT_EQ(Shown(), "Dear/St|reet#=/");
    SetTerInsertBarCode([](sys::HWND, const std::string&) { return 0; });  // the paste refused
    InsertBarCode(Ed());
    EXPECT_FALSE(gBarCodeShown);
    EXPECT_EQ(Shown(), "Dear/St|reet#=/");
    EXPECT_TRUE(ter::InsertTerText(W(), "x", true));
}
