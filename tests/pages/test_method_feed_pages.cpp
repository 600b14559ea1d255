// The creation method page (which methods it offers and proposes, when it empties the saved
// label data) and the printer feed page.
#include <gtest/gtest.h>

#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "pages/WizardPages.h"
#include "pages/frm03.h"
#include "pages/frm14.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

class MethodPageTest : public pagestest::PagesTest {
protected:
    // The method page for product, with the settings stored before the run.
    void ToMethodPage(const LabelLayout& product, const char* format, const char* defaultPath,
                      const char* wizPath) {
        WriteProducts({product});
        WriteProgramSetting("Product Data File Format", format);
        WriteProgramSetting("Product Default Path", defaultPath);
        WriteProgramSetting("Wiz Path", wizPath);
        ASSERT_TRUE(Restart());
        Walk("click frm01.cmdNext\nclick frm02.cmdNext\nexpect page frm03\n", false);
    }

    frm03& page() { return MethodPage(); }
    int Selected() {
        for (int i = 0; i < 5; ++i) {
            if (page().opt[i].Value()) return i;
        }
        return -1;
    }
};

TEST_F(MethodPageTest, ProposesTheStoredChoiceForTheSameKindOfProductElseTheDefault) {
    LabelLayout plain = Product("KP-1030", "Address labels");  // DataFormat 0, DefaultPath 4
    LabelLayout twice = plain;
    twice.Flags = kFlagDuplicate;
    LabelLayout frames = plain;
    frames.Flags = kFlagFrames;
    frames.DefaultPath = 3;
    LabelLayout single = plain;  // one label on the sheet: no "many different labels"
    single.Across = single.Down = 1;
    single.DefaultPath = 3;
    struct Case {
        const char* what;
        LabelLayout product;
        const char *format, *defaultPath, *wizPath;
        int selected;
        bool opt4Shown;
    };
    const Case cases[] = {
        {"stored choice applies", plain, "0", "4", "2", 2, true},
        {"another default path", plain, "0", "2", "2", 3, true},
        {"another data format", plain, "5", "4", "2", 3, true},
        {"no stored choice", plain, "0", "4", "", 3, true},
        {"stored choice hidden for this product", twice, "0", "4", "4", 3, false},
        {"stored choice hidden by the frame layout", frames, "0", "3", "3", 2, false},
        {"stored number out of range, clamped", plain, "0", "4", "9", 4, true},
        {"one label on the sheet", single, "0", "3", "", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToMethodPage(c.product, c.format, c.defaultPath, c.wizPath);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(gWizPath, c.selected);
        EXPECT_TRUE(page().cmdNext.Enabled());
        EXPECT_EQ(page().opt[4].OwnVisible(), c.opt4Shown);
    }
    EXPECT_FALSE(page().opt[2].OwnVisible());
    EXPECT_EQ(page().opt[3].Top, 2760);
    EXPECT_EQ(page().opt[3].Caption(), "Type the text for one label");
}

// With nothing to propose, Next waits for a choice instead of following whatever gWizPath was
// left by an earlier visit.
TEST_F(MethodPageTest, WithoutAProposalNextWaitsForAChoice) {
    LabelLayout noDefault = Product("KP-1030", "Address labels");
    noDefault.DefaultPath = 0;
    gWizPath = 1;
    ToMethodPage(noDefault, "0", "4", "");
    EXPECT_EQ(Selected(), -1);
    Walk(R"(
        expect disabled frm03.cmdNext
        click frm03.opt(3)
        expect enabled frm03.cmdNext
        click frm03.cmdNext
        expect page frm06
    )",
         false);
    EXPECT_EQ(gWizPath, 3);
    EXPECT_EQ(ReadProgramSetting("Wiz Path"), "3");
    EXPECT_EQ(ReadProgramSetting("Product Default Path"), "0");
}

// The arrow keys go through the options in the order they stand on the page, the focus with
// the choice: Down from the top to the bottom, then round to the top; Up back. A sheet of one
// label shows the identical-labels option in the place of the hidden many-labels option.
TEST_F(MethodPageTest, ArrowKeysGoThroughTheOptionsAsTheyStand) {
    LabelLayout plain = Product("KP-1030", "Address labels");
    LabelLayout single = plain;
    single.Across = single.Down = 1;
    struct Case {
        const char* what;
        LabelLayout product;
        std::vector<int> standing;  // the options shown, top to bottom
    };
    const Case cases[] = {
        {"every option", plain, {1, 0, 2, 3, 4}},
        {"one label on the sheet", single, {1, 0, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToMethodPage(c.product, "0", "4", "");
        Walk("click frm03.opt(1)\n", false);
        std::vector<int> down = {Selected()};
        for (std::size_t n = 1; n <= c.standing.size(); ++n) {
            Walk("type \"{Down}\"\n", false);
            down.push_back(Selected());
            EXPECT_TRUE(page().opt[Selected()].HasFocus());
        }
        std::vector<int> expected = c.standing;
        expected.push_back(c.standing.front());
        EXPECT_EQ(down, expected);
        Walk("type \"{Up}{Up}\"\n", false);
        EXPECT_EQ(Selected(), c.standing[c.standing.size() - 2]);
    }
}

TEST_F(MethodPageTest, AnotherDataFormatEmptiesTheSavedLabelDataOnNextOnly) {
    LabelLayout other = Product("KP-2395", "Name badges");
    other.DataFormat = 5;
    WriteDataFile("KeltoWz2.DAT", "saved label");
    WriteProgramSetting("Merge Fields", "Name");
    WriteProgramSetting("Postnet Fields", "Zip");
    ToMethodPage(other, "0", "4", "3");
    Walk("click frm03.cmdBack\nclick frm02.cmdNext\nexpect page frm03\n", false);
    EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), "saved label");
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "Name");
    EXPECT_EQ(ReadProgramSetting("Product Data File Format"), "0");

    Walk("click frm03.cmdNext\nexpect page frm06\n", false);
    EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), "");
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "");
    EXPECT_EQ(ReadProgramSetting("Postnet Fields"), "");
    EXPECT_EQ(ReadProgramSetting("Product Data File Format"), "5");
    EXPECT_EQ(gSampleAnswer, 0);
}

// The printer feed page on its own: the stored option, clamped; option 0 places the labels as
// if the sheet lay at the paper's edge.
TEST_F(MethodPageTest, PrinterFeedPageOffersTheStoredOptionAndClearsTheOffsetWithTheFirst) {
    struct Case {
        const char* stored;
        int selected;
    };
    const Case cases[] = {{"", 0}, {"0", 0}, {"1", 1}, {"5", 1}, {"-1", 0}};
    LabelLayout narrow = Product("KP-3400", "Postcards, one card");
    narrow.SheetWidth = 4, narrow.SheetHeight = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteProgramSetting("Printer Feed", c.stored);
        WriteProducts({narrow});
        ASSERT_TRUE(Restart());
        ASSERT_TRUE(ComputeCenterOffset());
        gWizPath = 3;
        ShowPage(PageId::frm14);
        frm14& feed = FeedPage();
        EXPECT_TRUE(feed.opt[c.selected].Value());
        EXPECT_TRUE(feed.cmdNext.Enabled());
        EXPECT_EQ(ReadProgramSetting("Printer Feed"), std::to_string(c.selected));
    }
    Walk("click frm14.opt(0)\nclick frm14.cmdNext\nexpect page frm07\n", false);
    EXPECT_EQ(gFeedOffset, 0.0f);
    Walk("click frm07.cmdBack\nexpect page frm14\nclick frm14.opt(1)\nclick frm14.cmdNext\n", false);
    EXPECT_FLOAT_EQ(gFeedOffset, (8.5f - 4) / 2);
    Walk("click frm07.cmdBack\nclick frm14.cmdBack\nexpect page frm06\n", false);
}

}  // namespace
