// The zoomed label views.
#include <gtest/gtest.h>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "tests/design/design_test_support.h"

using namespace kelto;
using testsupport::DesignTest;

TEST_F(DesignTest, ThePreviewPlacesTheEditorsOverThePrintableArea) {
    auto& f = Form();
    // 4 x 2 inches at 100: 5760 x 2880, wider than the frame can show.
    EXPECT_EQ(f.shp.Width, 5760);
    EXPECT_EQ(f.shp.Height, 2880);
    // The frame shows at most 5295 twips inside its border, 2 pixels (30 twips) each side.
    EXPECT_EQ(f.picLblFrame.Width, 5295 + 60);
    EXPECT_EQ(f.picLblFrame.Height, 2880 + 60);
    EXPECT_TRUE(f.hscrlLbl.OwnVisible());
    EXPECT_EQ(f.hscrlLbl.Max(), 465);
    EXPECT_EQ(f.hscrlLbl.SmallChange(), 46);
    EXPECT_EQ(f.hscrlLbl.LargeChange(), 5295);
    EXPECT_FALSE(f.vscrlLbl.OwnVisible());
    // The editor covers the printable area with a pixel to spare on each side.
    EXPECT_EQ(f.TER[1].Left, 144 - 15);
    EXPECT_EQ(f.TER[1].Top, 144 - 15);
    EXPECT_EQ(f.TER[1].Width, 5472 + 30);
    EXPECT_EQ(f.TER[1].Height, 2592 + 30);
    EXPECT_FALSE(f.TER[0].OwnVisible());
    EXPECT_EQ(f.TER[1].Kit().zoom, 100);  // zoom 100 is not set

    // With a return address at 50: both editors, half heights, both zoomed.
    gLayout.PartGap = 0.2f;
    LayoutLabelPreview(f.TER[0], f.TER[1], f.picLblFrame, f.shp, f.vscrlLbl, f.hscrlLbl, true, 50);
    EXPECT_TRUE(f.TER[0].OwnVisible());
    EXPECT_EQ(f.TER[0].Height, 576 + 30);
    EXPECT_EQ(f.TER[1].Height, 576 + 30);
    EXPECT_EQ(f.TER[1].Top, 792 - 15);  // 0.5 x (0.1 + 2 + 0.2 - 0.1) / 2 inches
    EXPECT_EQ(f.TER[0].Kit().zoom, 50);
    EXPECT_EQ(f.TER[1].Kit().zoom, 50);
    EXPECT_FALSE(f.hscrlLbl.OwnVisible());
    // Zoom 0 changes nothing.
    LayoutLabelPreview(f.TER[0], f.TER[1], f.picLblFrame, f.shp, f.vscrlLbl, f.hscrlLbl, false, 0);
    EXPECT_TRUE(f.TER[0].OwnVisible());
}

TEST_F(DesignTest, AZoomedHeightTwoTwipsTooTallScrollsByTwo) {
    auto& f = Form();
    gLayout.LabelHeight = 3497.0f / 1440.0f;
    LayoutLabelPreview(f.TER[0], f.TER[1], f.picLblFrame, f.shp, f.vscrlLbl, f.hscrlLbl, false, 100);
    EXPECT_TRUE(f.vscrlLbl.OwnVisible());
    EXPECT_EQ(f.vscrlLbl.Max(), 2);
    EXPECT_EQ(f.vscrlLbl.SmallChange(), 1);
}

TEST_F(DesignTest, TheCaretIsScrolledIntoView) {
    auto& f = Form();
    // The frame shows 5295 of 5760 twips; the scroll box moves the label as the page does.
    f.hscrlLbl.Change = [&] { f.picLblScroll.Left = static_cast<float>(-f.hscrlLbl.Value()); };
    f.TER[1].SetFocus();
    forms::UserType(std::string(60, 'x'));  // beyond the frame's right edge
    ScrollCaretIntoView(f.TER[1], f.picLblFrame, f.hscrlLbl, f.vscrlLbl);
    EXPECT_EQ(f.hscrlLbl.Value(), f.hscrlLbl.Max());  // further than the bar goes: its maximum
    // Back at the start: left of the frame, the bar goes back to its minimum.
    forms::UserType("{Home}");
    ScrollCaretIntoView(f.TER[1], f.picLblFrame, f.hscrlLbl, f.vscrlLbl);
    EXPECT_EQ(f.hscrlLbl.Value(), 0);
}
