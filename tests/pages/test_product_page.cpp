// The welcome and product pages: start-up to the product page and back, the product list and
// its two orders, the chosen product restored, type-ahead, the preview.
#include <gtest/gtest.h>

#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "pages/WizardPages.h"
#include "pages/frm01.h"
#include "pages/frm02.h"
#include "platform/forms/msgbox.h"
#include "platform/system/helpviewer.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

class ProductPageTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        LabelLayout mini = Product("KP-2050", "Business cards, half sheets");
        mini.QuestionBits = kAskMiniSheets;
        mini.Down = 4;
        // Record 2's row begins with record 4's, so a search by text finds record 2 for both.
        WriteProducts({Product("KP-1030", "Address labels"), mini, Product("KP-1030", "Address"),
                       Product("KP-5305", "Tent cards")});
    }

    frm02& page() { return ProductPage(); }
    int ChosenRecord() { return page().List1.ItemData(page().List1.ListIndex()); }
};

TEST_F(ProductPageTest, WelcomeLeadsToTheProductPageWhichKeepsItsChoiceAcrossVisits) {
    Walk(R"(
        expect page frm01
        expect text frm01.lbl(1) "for Microsoft Word 2000"
        expect disabled frm01.cmdBack
        click frm01.cmdNext
        expect page frm02
        expect no page frm01
        choose frm02.List1 3
        click frm02.cmdBack
        expect page frm01
        expect no page frm02
        expect focus frm01.cmdNext
        click frm01.cmdNext
        expect page frm02
        expect text frm02.List1 "KP-5305	Tent cards"
    )");
    EXPECT_EQ(ReadProgramSetting("Last Product"), "5");
    EXPECT_EQ(gProductRecNo, 5);
}

TEST_F(ProductPageTest, TheStoredLastProductIsFoundByRecordNumberAndOutOfRangeMeansTheFirst) {
    struct Case {
        const char* stored;
        int record;
    };
    const Case cases[] = {{"", 2},  {"4", 4}, {"3", 3},  {"5", 5}, {"6", 2},
                          {"0", 2}, {"1", 2}, {"-3", 2}, {"x", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteProgramSetting("Last Product", c.stored);
        ASSERT_TRUE(Restart());
        EXPECT_EQ(gProductRecNo, c.record);
        EXPECT_EQ(ChosenRecord(), c.record);
    }
}

TEST_F(ProductPageTest, ACutLastRecordIsNoProduct) {
    std::string bytes = pagestest::ProductFile({Product("KP-1", "One"), Product("KP-2", "Two")});
    bytes += std::string(200, ' ');  // 3.645 records: the cut one is not listed
    testsupport::WriteMachineFile(pagestest::kProductFilePath, bytes);
    WriteProgramSetting("Last Product", "4");
    ASSERT_TRUE(Start());
    EXPECT_EQ(page().List1.ListCount(), 2);
    EXPECT_EQ(gProductRecNo, 2);
}

TEST_F(ProductPageTest, ChoosingAProductSetsItsFlagsAndClearsTheAnswers) {
    LabelLayout twice = Product("KP-2400", "Name tags, each name twice");
    twice.Flags = kFlagDuplicate | kFlagFrames;
    WriteProducts({Product("KP-1030", "Address labels"), twice});
    ASSERT_TRUE(Start());
    gTabMode = gMiniSheets = gRALabel = gTentCard = gLandscape = true;
    Walk("click frm01.cmdNext\nchoose frm02.List1 1\n", false);
    EXPECT_TRUE(gDuplicateLabels);
    EXPECT_TRUE(gFrameLayout);
    EXPECT_FALSE(gTabMode || gMiniSheets || gRALabel || gTentCard || gLandscape);
    EXPECT_EQ(TrimFixed(gLayout.Code), "KP-2400");
}

TEST_F(ProductPageTest, ThePreviewDrawsEachLabelAndTheGridTwiceForMiniSheets) {
    WriteProgramSetting("Last Product", "3");
    ASSERT_TRUE(Start());
    const forms::PictureBox& view = page().picView;
    EXPECT_EQ(view.DisplayList().size(), 2u * 3 * 4);
    EXPECT_FLOAT_EQ(view.Width, 8.5f * 240 + 72);
    // The second grid's first label lies below the first grid's last row by twice the top margin.
    const auto& first = view.DisplayList().front();
    const auto& second = view.DisplayList()[3 * 4];
    EXPECT_FLOAT_EQ(second.y1 - first.y1, (4 - 1) * 240 + 240 + 2 * 0.5f * 240);

    Walk("click frm01.cmdNext\nchoose frm02.List1 0\n", false);
    EXPECT_EQ(view.DisplayList().size(), 3u * 10);
}

TEST_F(ProductPageTest, NameOrderSortsTheListAndTheNameBoxSearchesIt) {
    WriteProgramSetting("Product List Order", "1");
    ASSERT_TRUE(Start());
    Walk(R"(
        click frm01.cmdNext
        expect text frm02.optOrder(1) "Product name"
        type frm02.Text1(1) "bu"
        expect text frm02.List1 "KP-2050	Business cards, half sheets"
        click frm02.cmd(0)
        expect focus frm02.List1
    )",
         false);
    EXPECT_EQ(page().List1.List(0), "KP-1030\tAddress labels");
    EXPECT_EQ(ReadProgramSetting("Product List Order"), "0");
    EXPECT_EQ(gProductRecNo, 3);
}

TEST_F(ProductPageTest, TypeAheadBeepsOnlyForATypedCharacterNoProductBeginsWith) {
    ASSERT_TRUE(Start());
    Walk(R"(
        click frm01.cmdNext
        type frm02.Text1(0) "5"
        expect text frm02.Text1(0) ""
        type "{Backspace}KP-5"
        expect text frm02.List1 "KP-5305	Tent cards"
        type "{Backspace}{Backspace}"
        type "{Down}"
        expect focus frm02.List1
        expect text frm02.Text1(0) ""
    )",
         false);
    EXPECT_EQ(forms::BeepCount(), 1);
    EXPECT_EQ(gProductRecNo, 3);  // "KP-" finds the first row again, and Down moves one on
}

// The key preview searches only while the list has the focus: a letter there starts the code
// box; Space and any key on a button reach that control.
TEST_F(ProductPageTest, KeysOnOtherControlsReachThemUntouched) {
    ASSERT_TRUE(Start());
    Walk(R"(
        click frm01.cmdNext
        type frm02.List1 "k"
        expect focus frm02.Text1(0)
        expect text frm02.Text1(0) "k"
        click frm02.optOrder(0)
        type frm02.List1 "z"
        expect focus frm02.List1
        click frm02.cmdNext
        expect page frm03
    )",
         false);
    EXPECT_EQ(forms::BeepCount(), 1);  // only the z on the list
}

TEST_F(ProductPageTest, SpaceOnAFocusedButtonPressesIt) {
    ASSERT_TRUE(Start());
    Walk(R"(
        click frm01.cmdNext
        click frm02.cmdHelp
        type " "
        expect focus frm02.cmdHelp
    )",
         false);
    EXPECT_EQ(forms::BeepCount(), 0);
    int topics = 0;
    for (const sys::HelpCall& call : sys::HelpCalls()) topics += call.data == 1020 ? 1 : 0;
    EXPECT_EQ(topics, 2);
}

}  // namespace
