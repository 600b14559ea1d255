// Text metrics and drawing: the fixed metrics, the display list in every scale, and Point with
// the draw modes.
#include <gtest/gtest.h>

#include "tests/platform/forms/forms_test_support.h"

using testsupport::TestDialog;

namespace {

class Drawing : public testsupport::FormsTest {};

TEST(Metrics, FontSizesAreWholePixelsAndTextHasFixedWidths) {
    forms::Font f;
    EXPECT_FLOAT_EQ(f.Size(), 8.25f);
    const std::pair<float, float> sizes[] = {{8, 8.25f}, {10, 9.75f}, {12, 12}, {0, 8.25f}, {-3, 8.25f}};
    for (auto [given, kept] : sizes) {
        f.SetSize(given);
        EXPECT_FLOAT_EQ(f.Size(), kept) << given;
    }
    f.SetSize(8.25f);
    EXPECT_FLOAT_EQ(forms::TextWidthTwips(f, ""), 0);
    EXPECT_FLOAT_EQ(forms::TextWidthTwips(f, "0123456789"), 900);  // 6 pixels a digit
    EXPECT_FLOAT_EQ(forms::TextWidthTwips(f, "iii"), 135);
    EXPECT_FLOAT_EQ(forms::TextWidthTwips(f, "Wide\r\nii"), forms::TextWidthTwips(f, "Wide"));
    f.SetBold(true);
    EXPECT_FLOAT_EQ(forms::TextWidthTwips(f, "iii"), 180);  // bold: 4 pixels each
    EXPECT_FLOAT_EQ(forms::TextHeightTwips(f, ""), 195);    // 13 pixels a line
    EXPECT_FLOAT_EQ(forms::TextHeightTwips(f, "a\r\nb\nc"), 585);
    f.SetName("Times New Roman");
    EXPECT_FLOAT_EQ(forms::TextWidthTwips(f, "iii"), 180);  // the face does not count
}

// A form's Width and Height are its outer size; a bordered form's frame (3 pixels each side, a
// caption bar of 20 pixels) lies around its client area, which is its scale. A form sized by
// its client area gets the frame added.
TEST_F(Drawing, TheClientAreaIsTheOuterSizeWithoutTheFrame) {
    struct Case {
        int border;
        float width, height;  // outer size for a client area of 8775 x 5595
    };
    for (const Case c : {Case{forms::vbBSNone, 8775, 5595}, Case{forms::vbFixedDialog, 8865, 5985},
                         Case{forms::vbSizable, 8865, 5985}}) {
        SCOPED_TRACE(c.border);
        TestDialog dlg;
        dlg.BorderStyle = c.border;
        dlg.SetClientSize(8775, 5595);
        EXPECT_FLOAT_EQ(dlg.Width, c.width);
        EXPECT_FLOAT_EQ(dlg.Height, c.height);
        EXPECT_FLOAT_EQ(dlg.ScaleWidth(), 8775);
        EXPECT_FLOAT_EQ(dlg.ScaleHeight(), 5595);
        EXPECT_FLOAT_EQ(dlg.ClientScreenLeft(), dlg.Left + (c.width - 8775) / 2);
        EXPECT_FLOAT_EQ(dlg.ClientScreenTop(), dlg.Top + (c.height - 5595) - (c.width - 8775) / 2);
    }
}

TEST_F(Drawing, TheDisplayListKeepsEveryCallInTwips) {
    TestDialog dlg;
    dlg.Show();
    forms::PictureBox& pic = dlg.pic;
    pic.BorderStyle = 0;
    pic.SetBackColor(forms::vbWhite);
    pic.Line(0, 0, 100, 50, forms::vbRed);
    pic.Scale(0, 0, 145, 19);  // pixels by a user scale
    pic.FillStyle = forms::vbFSSolid;
    pic.FillColor = forms::vbYellow;
    pic.Box(10, 2, 20, 12);
    pic.SetScaleMode(forms::vbPixels);
    pic.CurrentX = 2;
    pic.CurrentY = 3;
    pic.Print("50%");
    EXPECT_FLOAT_EQ(pic.CurrentX, 0);
    EXPECT_FLOAT_EQ(pic.CurrentY, 3 + 13);
    const auto& ops = pic.DisplayList();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, forms::DrawKind::Line);
    EXPECT_FLOAT_EQ(ops[0].x2, 100);
    EXPECT_EQ(ops[0].color, forms::vbRed);
    EXPECT_EQ(ops[1].kind, forms::DrawKind::Box);
    EXPECT_FLOAT_EQ(ops[1].x1, 150);
    EXPECT_FLOAT_EQ(ops[1].y2, 180);
    EXPECT_TRUE(ops[1].filled);
    EXPECT_EQ(ops[1].color, forms::vbBlack);  // the ForeColor (button text) resolved
    EXPECT_EQ(ops[2].kind, forms::DrawKind::Text);
    EXPECT_FLOAT_EQ(ops[2].x1, 30);
    EXPECT_EQ(pic.PrintedTexts(), std::vector<std::string>{"50%"});
    EXPECT_FLOAT_EQ(pic.TextWidth("50%"), 6 + 6 + 10);  // pixels
    // Cls and a new back colour clear the list.
    const int cls = pic.ClsCount();
    pic.SetBackColor(forms::vbCyan);
    EXPECT_TRUE(pic.DisplayList().empty());
    EXPECT_EQ(pic.ClsCount(), cls + 1);
}

TEST_F(Drawing, PointFollowsTheDrawModes) {
    TestDialog dlg;
    dlg.Show();
    forms::PictureBox& pic = dlg.pic;  // 2175 x 285 twips, with its border 141 x 15 pixels inside
    const forms::Color shadow = forms::GetSysColor(forms::COLOR_BTNSHADOW);
    pic.SetForeColor(shadow);
    pic.SetBackColor(forms::vbWhite);
    // A progress bar at 40 %: the label's ground in the back colour, then the bar in not-xor.
    pic.DrawMode = forms::vbCopyPen;
    pic.FilledBox(900, 30, 1200, 200, forms::vbWhite);
    pic.DrawMode = forms::vbNotXorPen;
    pic.FilledBox(0, 0, 0.4f * (pic.ScaleWidth() - 60), pic.ScaleHeight(), shadow);
    EXPECT_EQ(pic.Point(300, 100), shadow);           // the white ground turned grey
    EXPECT_EQ(pic.Point(1500, 100), forms::vbWhite);  // beyond the bar
    // A second not-xor pass over the same place gives the ground back.
    pic.FilledBox(0, 0, 150, 150, shadow);
    EXPECT_EQ(pic.Point(60, 60), forms::vbWhite);
    EXPECT_EQ(pic.Point(-1, 0), forms::kNoColor);
    EXPECT_EQ(pic.Point(pic.ScaleWidth(), 0), forms::kNoColor);
    // Lines leave out their last pixel; outlines and fillings of boxes.
    pic.DrawMode = forms::vbCopyPen;
    pic.Cls();
    pic.Line(0, 150, 150, 150, forms::vbRed);
    EXPECT_EQ(pic.Point(135, 150), forms::vbRed);
    EXPECT_EQ(pic.Point(150, 150), forms::vbWhite);
    pic.FillStyle = forms::vbFSSolid;
    pic.FillColor = forms::vbGreen;
    pic.Box(300, 0, 600, 195, forms::vbBlue);
    EXPECT_EQ(pic.Point(300, 100), forms::vbBlue);
    EXPECT_EQ(pic.Point(450, 100), forms::vbGreen);
    EXPECT_EQ(forms::RasterOp(forms::vbXorPen, 0x00FF00, 0x00FFFF), 0x0000FFu);
    EXPECT_EQ(forms::RasterOp(forms::vbInvert, 0, 0x123456), 0xEDCBA9u);
}

TEST_F(Drawing, PaintRunsWhenShownOrRefreshedUnlessTheDrawingIsKept) {
    TestDialog dlg;
    int paints = 0;
    dlg.pic.Paint = [&] { ++paints; };
    dlg.Show();
    EXPECT_EQ(paints, 1);
    dlg.pic.Refresh();
    EXPECT_EQ(paints, 2);
    dlg.pic.AutoRedraw = true;
    dlg.pic.Refresh();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(dlg.pic.RefreshCount(), 2);
    dlg.ClearLog();
    dlg.Refresh();
    EXPECT_EQ(dlg.log, std::vector<std::string>{"Form_Paint"});
}

TEST_F(Drawing, ThePictureBoxContextDrawsOnItsPixels) {
    TestDialog dlg;
    dlg.Show();
    forms::PictureBox& pic = dlg.pic;
    pic.BorderStyle = 0;
    pic.SetBackColor(forms::vbButtonFace);
    pic.Width = 4 * forms::kTwipsPerPixel;
    pic.Height = 3 * forms::kTwipsPerPixel;
    const gdi::HDC dc = pic.hDC();
    ASSERT_NE(dc, 0);
    EXPECT_EQ(gdi::GetPixel(dc, 3, 2), forms::GetSysColor(forms::COLOR_BTNFACE));  // the back colour resolved
    EXPECT_EQ(gdi::GetPixel(dc, 4, 0), gdi::CLR_INVALID);
    gdi::FillRect(dc, gdi::RECT{0, 0, 2, 1}, gdi::GetStockObject(gdi::BLACK_BRUSH));
    // A wider box keeps what was drawn; the context stays the same.
    pic.Width = 6 * forms::kTwipsPerPixel;
    EXPECT_EQ(pic.hDC(), dc);
    EXPECT_EQ(gdi::GetPixel(dc, 1, 0), forms::vbBlack);
    EXPECT_EQ(gdi::GetPixel(dc, 5, 2), forms::GetSysColor(forms::COLOR_BTNFACE));
    EXPECT_TRUE(pic.DisplayList().empty());  // apart from the drawing methods
}

}  // namespace
