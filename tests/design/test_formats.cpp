// The text format exchange and the formatting toolbar, on the test form.
#include <gtest/gtest.h>

#include "engine/Products.h"
#include "engine/Registry.h"
#include "platform/gdi/gdi.h"
#include "platform/operator/operator.h"
#include "tests/design/design_test_support.h"

using namespace kelto;
using testsupport::DesignTest;

namespace {

bool Checked(bar::ActiveBar& b, const char* band, const char* tool) { return b.ToolOf(band, tool).Checked; }

// Collects the names of the checked tools on the ColorPop band, in band order; the tests expect
// exactly one name.
std::vector<std::string> CheckedColours(bar::ActiveBar& b) {
    std::vector<std::string> out;
    for (const bar::Tool& t : b.Bands("ColorPop").tools) {
        if (t.Checked) out.push_back(t.name);
    }
    return out;
}

}  // namespace

TEST_F(DesignTest, ReadingTheFormatAtTheCaret) {
    Form();
    ter::InsertTerText(W(), "bold", true);
    ter::SelectTerText(W(), 0, 0, 0, 4, true);
    ter::SetTerCharStyle(W(), ter::kStyleBold, true, true);
    ter::SetTerParaFmt(W(), ter::kParaCentre, true, true);
    ter::TerCellVertAlign(W(), ter::kSelectedCells, ter::kCellVertCentre, true);
    // The caret sits at column 2, inside the bold, centred word, so the read reflects that
    // formatting.
    ter::SetTerCursorPos(W(), 0, 2, true);
    TextFormat f;
    f.Zoom = 75;
    ReadTextFormat(Ed(), f);
    EXPECT_EQ(f.FontName, "Arial");
    EXPECT_EQ(f.FontSize, 10);
    EXPECT_EQ(f.Bold, -1);
    EXPECT_EQ(f.HorzAlign, 2);
    EXPECT_EQ(f.VertCenter, -1);
    // ReadTextFormat does not touch Zoom, so the preset 75 survives the read.
    EXPECT_EQ(f.Zoom, 75);
    // Clear bits do not clear the fields.
    ter::InsertTerText(W(0), "plain", true);
    TextFormat kept;
    kept.Bold = -1;
    ReadTextFormat(Ed(0), kept);
    // The preset Bold of -1 survives a read of plain text in the other editor.
    EXPECT_EQ(kept.Bold, -1);
    EXPECT_EQ(kept.VertCenter, 0);
}

TEST_F(DesignTest, ApplyingFormatsByCode) {
    Form();
    ter::InsertTerText(W(), "text", true);
    // Code 8 with a selection keeps the same characters selected.
    ter::SelectTerText(W(), 0, 1, 0, 3, true);
    // The globals mirror the 1-to-3 selection, so the same characters can be selected again after
    // the cell change.
    gSelStart = 1;
    gSelEnd = 3;
    TextFormat f;
    f.VertCenter = -1;
    ApplyTextFormat(Ed(), f, tfVertCenter);
    EXPECT_EQ(Shown(), "t[ex]|t#=/");
    // The first cell's flags must equal kCellVertCentre exactly, with no other bits set.
    EXPECT_EQ(Ed().Kit().doc.Cells()[0].flags, ter::kCellVertCentre);
    // Without a selection nothing is selected afterwards.
    ter::SetTerCursorPos(W(), 0, 4, true);
    f.VertCenter = 0;
    ApplyTextFormat(Ed(), f, tfVertCenter);
    EXPECT_EQ(Shown(), "text|#=/");
    // Code 2 repaginates, code 1 does not; code 10 changes nothing.
    const int before = Ed().Kit().repaginations;
    f.FontName = "Times New Roman";
    ApplyTextFormat(Ed(), f, tfFontName);
    EXPECT_EQ(Ed().Kit().repaginations, before);
    f.FontSize = 14;
    ApplyTextFormat(Ed(), f, tfFontSize);
    EXPECT_EQ(Ed().Kit().repaginations, before + 1);
    const std::string rtf = Ed().Data();
    // An unknown code must leave the editor's data byte-for-byte unchanged.
    ApplyTextFormat(Ed(), f, 10);
    EXPECT_EQ(Ed().Data(), rtf);
}

// Code 0 with an empty face or a size below 1 leaves those two alone.
TEST_F(DesignTest, ApplyingEverythingWithoutAFaceOrSize) {
    Form();
    ter::InsertTerText(W(), "abc", true);
    ter::SelectTerText(W(), 0, 0, 0, 3, true);
    TextFormat f;  // fresh: no face, size 0
    f.Bold = -1;
    f.Color = 255;
    ApplyTextFormat(Ed(), f, tfAll);
    // Position 1 lies inside the 0-to-3 selection, so its font shows what tfAll applied.
    const ter::CharFormat& c = Ed().Kit().doc.Font(Ed().Kit().doc.At(1).font);
    EXPECT_EQ(c.face, "Arial");
    EXPECT_EQ(c.points, 10);
    EXPECT_EQ(c.style, ter::kStyleBold);
    EXPECT_EQ(c.color, 255u);
}

TEST_F(DesignTest, TheToolbarShowsTheFormatAtTheCaretAndAppliesItsTools) {
    auto& f = Form();
    bar::ActiveBar& b = f.ActiveBar1;
    EXPECT_EQ(b.ToolOf("Standard", "Bold").ToolTipText, "Tip 1680");
    EXPECT_EQ(b.ToolOf("Standard", "FontSize").ListCount(), 20);
    EXPECT_EQ(b.ToolOf("Standard", "Zoom").list.back(), "Fit label 0");
    EXPECT_EQ(b.Bands("Standard").Flags & 0x20, 0x20);
    f.TER[1].SetFocus();
    forms::UserType("Hello");
    // Bold is clicked with nothing selected, so it affects only " you", which is typed afterwards.
    b.UserClickTool("Bold");
    forms::UserType(" you");
    b.UserClickTool("CenterAlign");
    EXPECT_TRUE(Checked(b, "Standard", "Bold"));
    EXPECT_TRUE(Checked(b, "Standard", "CenterAlign"));
    EXPECT_FALSE(Checked(b, "Standard", "LeftAlign"));
    // Back into the plain word: the toolbar follows the caret.
    forms::UserType("{Left 6}");
    EXPECT_FALSE(Checked(b, "Standard", "Bold"));
    EXPECT_TRUE(Checked(b, "Standard", "CenterAlign"));
    EXPECT_EQ(b.ToolOf("Standard", "FontName").Text, "Arial");
    EXPECT_EQ(b.ToolOf("Standard", "FontSize").Text, "10");
    // A size picked from the list.
    b.UserPickEntry("FontSize", "24");
    EXPECT_TRUE(f.TER[1].HasFocus());
    forms::UserType("!");
    TextFormat now;
    ReadTextFormat(Ed(), now);
    EXPECT_EQ(now.FontSize, 24);
}

TEST_F(DesignTest, TypedSizesAndZoomsGetTheirBounds) {
    auto& f = Form();
    bar::ActiveBar& b = f.ActiveBar1;
    struct Case {
        const char* tool;
        const char* typed;
        const char* shown;
        bool message;
    } cases[] = {
        {"FontSize", "3", "4", false}, {"FontSize", "100", "100", false}, {"Zoom", "250", "200%", true},
        {"Zoom", "15", "20%", true},   {"Zoom", "75", "75%", false},
    };
    // Each typed over what the box shows: a click into it selects its text whole.
    for (const auto& c : cases) {
        b.UserClickCombo(c.tool);
        if (c.message) op::QueueMsgBoxAnswer(1, "Zoom runs");
        forms::UserType(std::string(c.typed) + "{Enter}");
        EXPECT_EQ(b.ToolOf("Standard", c.tool).Text, c.shown) << c.tool << " " << c.typed;
        // A queued answer left over means the expected message box never appeared.
        EXPECT_EQ(op::PendingAnswers(), 0u) << c.typed;
    }
    // The last case leaves 75%, both on the page and in the editor.
    EXPECT_EQ(f.pageZoom, 75);
    EXPECT_EQ(Ed().Kit().zoom, 75);
    f.TER[1].SetFocus();
    // A letter after digits beeps and is taken out.
    b.ToolOf("Standard", "FontSize").Text = "12";
    b.UserClickCombo("FontSize");
    const int beeps = forms::BeepCount();
    // End puts the caret after "12", so the letter follows the digits and is rejected.
    forms::UserType("{End}a");
    EXPECT_EQ(b.ToolOf("Standard", "FontSize").Text, "12");
    EXPECT_EQ(forms::BeepCount(), beeps + 1);
    // Tab goes on to the zoom, Shift+Tab back.
    forms::UserType("{Tab}");
    EXPECT_EQ(b.ActiveTool()->name, "Zoom");
    forms::UserType("{Tab}");
    EXPECT_TRUE(f.TER[1].HasFocus());
}

TEST_F(DesignTest, PickedSizesAndZoomsGetTheBoundsTooAndTheFitEntryShowsItsZoom) {
    auto& f = Form();
    bar::ActiveBar& b = f.ActiveBar1;
    b.UserPickEntry("Zoom", "Fit label 0");
    EXPECT_EQ(b.ToolOf("Standard", "Zoom").Text, std::to_string(GetPreviewZoom(4, 2)) + "%");
    // A fit zoom below 20 (a label 30 inches wide) is bounded like a typed one.
    gLayout.LabelWidth = 30;
    // This check ensures the case really falls below the bound before the clamped 20% is expected.
    ASSERT_LT(GetPreviewZoom(30, 2), 20);
    op::QueueMsgBoxAnswer(1, "Zoom runs");
    b.UserPickEntry("Zoom", "Fit label 0");
    EXPECT_EQ(b.ToolOf("Standard", "Zoom").Text, "20%");
}

TEST_F(DesignTest, EmptyFontNamesApplyNothing) {
    auto& f = Form();
    bar::ActiveBar& b = f.ActiveBar1;
    bar::Tool& name = b.ToolOf("Standard", "FontName");
    ASSERT_GT(name.ListCount(), 0);
    TextFormat format;
    // -1 marks "no code"; empty text must leave it untouched in both handlers.
    int code = -1;
    name.Text.clear();
    TypedFontName(name, format, code);
    EXPECT_EQ(code, -1);
    ComboChanged(name, format, code);
    EXPECT_EQ(code, -1);
    // The lowercase prefix "tim" resolves to "Times New Roman", so the match ignores case.
    name.Text = "tim";
    TypedFontName(name, format, code);
    EXPECT_EQ(code, tfFontName);
    EXPECT_EQ(format.FontName, "Times New Roman");
}

TEST_F(DesignTest, ColoursChecksAndTheStoredColour) {
    auto& f = Form();
    bar::ActiveBar& b = f.ActiveBar1;
    // A fresh page starts with only Black checked.
    EXPECT_EQ(CheckedColours(b), std::vector<std::string>{"Black"});
    b.UserClickTool("ltRed");
    // 255 is pure red as a Windows COLORREF, whose low byte is red.
    EXPECT_EQ(gCurrentColor, 255);
    EXPECT_EQ(CheckedColours(b), std::vector<std::string>{"ltRed"});
    EXPECT_EQ(f.picStrip.BackColor(), 255u);
    // The Color tool's icon: the buffer's first cell with a red strip over rows 12 to 14.
    const bar::Tool& color = b.ToolOf("Standard", "Color");
    EXPECT_EQ(color.maskColor, forms::vbWhite);
    ASSERT_TRUE(color.picture.pixels);
    const gdi::Surface& icon = *color.picture.pixels;
    ASSERT_EQ(icon.Width(), 16);
    ASSERT_EQ(icon.Height(), 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(icon.At(x, y), y >= 12 && y < 15 ? 255u : gdi::GetPixel(f.picBuffer.hDC(), x, y))
                << x << "," << y;
    }
    // The chosen colour is stored as a decimal string under "Font Color".
    EXPECT_EQ(ReadProgramSetting("Font Color"), "255");
    // Color applies the current colour and keeps its name.
    ter::InsertTerText(W(), "x", true);
    b.UserClickTool("Color");
    EXPECT_EQ(gCurrentColorName, "ltRed");
    EXPECT_EQ(CheckedColours(b), std::vector<std::string>{"ltRed"});
    // A new page shows the stored colour's tool checked, not Black.
    f.Unload();
    // The page is unloaded, the toolbar state reset, the font list reloaded and the page shown
    // again, so the check sees a freshly built toolbar.
    ResetActBarState();
    forms::Form fonts("frmFonts");
    LoadFontList(fonts);
    f.Show();
    EXPECT_EQ(CheckedColours(b), std::vector<std::string>{"ltRed"});
    EXPECT_EQ(gCurrentColor, 255);
}

TEST_F(DesignTest, VerticalAlignmentIsKeptPerEditor) {
    auto& f = Form();
    bar::ActiveBar& b = f.ActiveBar1;
    f.withReturnAddress = true;
    f.TER[1].SetFocus();
    b.UserClickTool("VertCenterAlign");
    SetCurrentEditor(0);
    b.UserClickTool("VertTopAlign");
    // ra starts at -1, so reading 0 proves the return-address editor's setting was actually
    // written. Editor 1 keeps centre and editor 0 keeps top.
    int label = 0, ra = -1;
    GetToolbarVertAlign(label, 1);
    GetToolbarVertAlign(ra, 0);
    EXPECT_EQ(label, -1);
    EXPECT_EQ(ra, 0);
}

TEST_F(DesignTest, InstalledFontsAreListedOnceWithoutRasterOrSymbolFaces) {
    std::vector<std::string> faces;
    for (int i = 0; i < gFontCount; ++i) faces.push_back(gFontList[static_cast<std::size_t>(i)].Name);
    // Arial must appear once, with any duplicates dropped. Courier is excluded while Courier New
    // is kept, so the filtering works by face, not by name prefix.
    EXPECT_EQ(std::count(faces.begin(), faces.end(), "Arial"), 1);
    for (const char* gone : {"Symbol", "Wingdings", "Courier", "MS Sans Serif"})
        EXPECT_EQ(std::count(faces.begin(), faces.end(), gone), 0) << gone;
    for (const char* kept : {"Garamond", "Times New Roman", "Courier New"})
        EXPECT_EQ(std::count(faces.begin(), faces.end(), kept), 1) << kept;
}
