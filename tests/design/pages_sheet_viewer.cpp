// The sheet viewer: the picture's size and place, the colours of empty, filled and current
// labels, the duplicate pair, the second grid of mini sheets, and the hit test.
#include <gtest/gtest.h>

#include "design/SheetViewer.h"
#include "design/frm10.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "platform/forms/forms.h"
#include "tests/design/many_pages_support.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;
using manytest::Sheet;

namespace {

// Grey fills labels with text, cyan the current label, and white is the background and empty
// labels.
constexpr forms::Color kGrey = forms::RGB(192, 192, 192);
constexpr forms::Color kCyan = forms::RGB(0, 255, 255);
constexpr forms::Color kWhite = forms::RGB(255, 255, 255);

// The viewer is drawn into a picture box of the fixture's own, with a white back and no border.
class SheetViewerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        form.Show();
        view.SetBackColor(kWhite);
        view.BorderStyle = 0;
    }
    // A sheet of 3 x 10 labels of 2.5 x 1 inches, pitch 2.75 x 1, margins 0.1875 and 0.5.
    void UseSheet(int across = 3, int down = 10) {
        gLayout = Sheet(across, down);
        // These measures are set over what Sheet gives, and the label height and vertical pitch
        // stay as Sheet makes them.
        gLayout.LabelWidth = 2.5f, gLayout.HorzPitch = 2.75f;
        gLayout.LeftMargin = 0.1875f;
        // The cell vector is sized one past the label count because cells are counted from 1.
        gLabelCells.assign(static_cast<std::size_t>(SheetLabelCount()) + 1, LabelCell{});
    }
    // The middle of label n in the picture.
    forms::Color ColourOf(int n) {
        float left = 0, top = 0;
        EXPECT_TRUE(ViewerLabelPlace(n, left, top));
        // The picture draws 240 units per inch, so adding width x 120 and height x 120 to the
        // label's corner samples its middle.
        return view.Point(left + gLayout.LabelWidth * 120, top + gLayout.LabelHeight * 120);
    }
    int FilledBoxes(forms::Color colour) {
        int n = 0;
        for (const forms::DrawOp& op : view.DisplayList())
            n += op.kind == forms::DrawKind::FilledBox && op.color == colour;
        return n;
    }

    forms::Form form{"frmView"};
    forms::PictureBox view{&form, "picView"};
};

TEST_F(SheetViewerTest, ALetterSheetGivesAPictureOfOneSixthItsSizeCentredOnThePage) {
    UseSheet();
    view.Left = 6600;
    DrawSheetViewer(view, 5595, 1, false);
    EXPECT_FLOAT_EQ(view.Width, 2112);
    EXPECT_FLOAT_EQ(view.Height, 2712);
    // The picture is centred in the 5595-high area and raised 255: (5595 - 2712) / 2 - 255 =
    // 1186.5.
    EXPECT_FLOAT_EQ(view.Top, (5595 - 2712) / 2.0f - 255);
    EXPECT_FLOAT_EQ(view.Left, 6600);
    EXPECT_TRUE(view.OwnVisible());

    forms::TextBox counter(&form, "txtCntLbl");
    forms::CommandButton first(&form, "cmdFirstLbl");
    first.Left = 100;
    PositionLabelCounter(view, {&first, &counter});
    // The counter sits 72 below the picture's bottom. 1186.5 + 2712 = 3898.5, rounded half to
    // even, gives 3898. The button shares its top and keeps its left.
    EXPECT_FLOAT_EQ(counter.Top, 3898 + 72);  // 3898.5 rounded half to even
    EXPECT_FLOAT_EQ(first.Top, counter.Top);
    EXPECT_FLOAT_EQ(first.Left, 100);
}

TEST_F(SheetViewerTest, FilledLabelsAreGreyTheCurrentOneCyanTheRestWhite) {
    UseSheet();
    gLabelCells[2].ToRTF = "{\\rtf1 a}";
    gLabelCells[4].ToRTF = "{\\rtf1 b}";
    gLabelCells[9].ToRTF = "{\\rtf1 c}";
    DrawSheetViewer(view, 5595, 4, false);
    float left = 0, top = 0;
    ASSERT_TRUE(ViewerLabelPlace(4, left, top));
    // Label 4 starts the second row: its left is the 0.1875-inch margin (45), and its top is 0.5 +
    // 1 inch (360).
    EXPECT_FLOAT_EQ(left, 0.1875f * 240);  // the first label of the second row
    EXPECT_FLOAT_EQ(top, 1.5f * 240);
    EXPECT_EQ(ColourOf(4), kCyan);
    EXPECT_EQ(ColourOf(2), kGrey);
    EXPECT_EQ(ColourOf(9), kGrey);
    EXPECT_EQ(ColourOf(1), kWhite);
    EXPECT_EQ(ColourOf(30), kWhite);
    // Label 4 has no text and shows cyan, so only labels 2 and 9 are grey.
    EXPECT_EQ(FilledBoxes(kGrey), 2);  // the current label is not greyed beneath
    // Every label outlined, the current one twice (under and over its fill).
    int outlines = 0;
    for (const forms::DrawOp& op : view.DisplayList()) outlines += op.kind == forms::DrawKind::Box;
    // There are 30 outlines plus one more for the current label, which is drawn last so it lies on
    // top.
    EXPECT_EQ(outlines, 31);
    EXPECT_EQ(view.DisplayList().back().kind, forms::DrawKind::Box);
}

TEST_F(SheetViewerTest, DuplicateModeDrawsThePairAsOneCyanBoxOfTwoLabels) {
    UseSheet(2, 10);
    // Setting the pitch to the label width makes the paired cells touch.
    gLayout.HorzPitch = gLayout.LabelWidth;
    DrawSheetViewer(view, 5595, 3, true);  // label 2 of the pairs
    const forms::DrawOp* cyan = nullptr;
    for (const forms::DrawOp& op : view.DisplayList())
        if (op.kind == forms::DrawKind::FilledBox && op.color == kCyan) cyan = &op;
    ASSERT_NE(cyan, nullptr);
    float left = 0, top = 0;
    ASSERT_TRUE(ViewerLabelPlace(3, left, top));
    EXPECT_FLOAT_EQ(cyan->x1, left);
    // Label 3 pairs with cell 4, so the cyan box starts at cell 3 and spans two 600-wide labels.
    EXPECT_FLOAT_EQ(cyan->x2 - cyan->x1, 2 * 2.5f * 240);
    EXPECT_EQ(ColourOf(4), kCyan);
    const auto& ops = view.DisplayList();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_FLOAT_EQ(ops[ops.size() - 1].x1, left + 600);  // the outline of the neighbour
    EXPECT_FLOAT_EQ(ops[ops.size() - 2].x1, left);

    // A last cell without neighbour (odd count) is drawn alone.
    UseSheet(3, 5);
    DrawSheetViewer(view, 5595, 15, true);
    EXPECT_EQ(FilledBoxes(kCyan), 1);
    for (const forms::DrawOp& op : view.DisplayList())
        if (op.kind == forms::DrawKind::FilledBox && op.color == kCyan) {
            EXPECT_FLOAT_EQ(op.x2 - op.x1, 600);
        }
}

TEST_F(SheetViewerTest, MiniSheetsPutTheSecondGridBelowOrBesideTheFirst) {
    struct Case {
        bool landscape;
        float left, top;  // of label 31
    } cases[] = {
        {false, 0.1875f * 240, 9 * 240 + 240 + 3 * 0.5f * 240},
        {true, 2 * 2.75f * 240 + 2.5f * 240 + 3 * 0.1875f * 240, 0.5f * 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape);
        gMiniSheets = true;
        UseSheet();
        if (c.landscape) gLayout.Flags |= kFlagLandscape;
        EXPECT_EQ(SheetLabelCount(), 60);
        float left = 0, top = 0;
        ASSERT_TRUE(ViewerLabelPlace(31, left, top));
        EXPECT_FLOAT_EQ(left, c.left);
        EXPECT_FLOAT_EQ(top, c.top);
        EXPECT_EQ(HitTestViewer(left + 10, top + 10), 31);
        // One pitch right and one row down from label 31 is label 35, the second of the grid's
        // second row.
        EXPECT_EQ(HitTestViewer(left + 2.75f * 240 + 10, top + 240 + 10), 35);
        EXPECT_FALSE(ViewerLabelPlace(61, left, top));
    }
}

TEST_F(SheetViewerTest, TheHitTestGivesNothingOnABorderBetweenLabelsOrInTheMargin) {
    UseSheet();
    // The figures are the left margin, top margin, label width, label height and horizontal pitch,
    // all in picture units.
    const float l = 0.1875f * 240, t = 0.5f * 240, w = 600, h = 240, p = 660;
    struct Case {
        float x, y;
        int label;
    } cases[] = {
        {l + 1, t + 1, 1},       {l + w - 1, t + h - 1, 1}, {l, t + 10, 0},          {l + 10, t, 0},
        {l + w, t + 10, 0},      {l + 10, t + h, 0},        {l + w + 30, t + 10, 0}, {5, 5, 0},
        {l + p + 10, t + 10, 2}, {l + 10, t + h + 10, 4},   {2100, 2700, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(HitTestViewer(c.x, c.y), c.label) << c.x << ", " << c.y;
}

TEST_F(SheetViewerTest, AReturnAddressWithoutReturnAddressProductGreysOnlyTheSecondGrid) {
    gMiniSheets = true;
    // With mini sheets, each 3 x 4 grid holds 12 labels, so cell 2 is in the first grid and cell
    // 14 in the second.
    UseSheet(3, 4);
    gLabelCells[2].FromRTF = "{\\rtf1 ra}";
    gLabelCells[14].FromRTF = "{\\rtf1 ra}";
    DrawSheetViewer(view, 5595, 1, false);
    EXPECT_EQ(ColourOf(2), kWhite);
    EXPECT_EQ(ColourOf(14), kGrey);
    // With the return-address product on, a return address greys a first-grid label too.
    gRALabel = true;
    DrawSheetViewer(view, 5595, 1, false);
    EXPECT_EQ(ColourOf(2), kGrey);
}

}  // namespace
