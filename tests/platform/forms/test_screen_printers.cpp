// The screen and the printers collection.
#include <gtest/gtest.h>

#include "platform/system/printers.h"
#include "tests/platform/forms/forms_test_support.h"

namespace {

class ScreenPrinters : public testsupport::FormsTest {};

TEST_F(ScreenPrinters, TheScreenIsMeasuredInTwips) {
    EXPECT_FLOAT_EQ(forms::Screen.Width(), 1024 * 15);
    EXPECT_FLOAT_EQ(forms::Screen.TwipsPerPixelY(), 15);
    forms::SetScreenPixels(800, 600);
    EXPECT_FLOAT_EQ(forms::Screen.Height(), 9000);
    forms::Screen.SetMousePointer(forms::vbHourglass);
    EXPECT_EQ(forms::MousePointer(), forms::vbHourglass);
    testsupport::TestDialog dlg;
    dlg.Show();
    dlg.Top = 9000;  // just below the screen
    EXPECT_FALSE(dlg.OnScreen());
    dlg.Top = 8999;
    EXPECT_TRUE(dlg.OnScreen());
    // Control rectangles in screen pixels: the form's frame, then the containers.
    dlg.Left = 0;
    dlg.Top = 0;
    const auto r = dlg.opt(1).ScreenRect();
    EXPECT_EQ(r.left, (45 + 120 + 120) / 15);
    EXPECT_EQ(r.top, (345 + 600 + 600) / 15);
}

TEST_F(ScreenPrinters, ThePrintersAreTheMachines) {
    for (const auto& p : sys::Printers()) sys::RemovePrinter(p.name);
    EXPECT_TRUE(forms::Printers().empty());
    EXPECT_EQ(forms::Printer().DeviceName, "");
    ASSERT_TRUE(sys::AddPrinter("Office Laser", "LaserDrv", "LPT1:"));
    ASSERT_TRUE(sys::AddPrinter("Labels", "LabelDrv", "LPT2:", true));
    ASSERT_EQ(forms::Printers().size(), 2u);
    EXPECT_EQ(forms::Printer().DeviceName, "Labels");
    EXPECT_EQ(forms::Printer().Port, "LPT2:");
}

}  // namespace
