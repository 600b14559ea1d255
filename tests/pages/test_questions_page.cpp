// The product questions page: each question's candidates, the answers applied to the layout
// and the flags, the stored answers offered again, the ask-no-more box, the ways out.
#include <gtest/gtest.h>

#include "engine/PageState.h"
#include "engine/Registry.h"
#include "pages/WizardPages.h"
#include "pages/frm18.h"
#include "platform/system/helpviewer.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

class QuestionsPageTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        LabelLayout miniTurn = Product("KP-3380", "Business cards, half sheets");  // record 2
        miniTurn.QuestionBits = kAskMiniSheets | kAskOrientation;
        LabelLayout miniRA = Product("KP-8935", "Labels with return address");  // record 3
        miniRA.QuestionBits = kAskMiniSheets | kAskReturnAddress;
        LabelLayout oneRow = Product("KP-3410", "Postcards, one row");  // record 4
        oneRow.QuestionBits = kAskMiniSheets;
        oneRow.Down = 1;
        oneRow.LabelHeight = oneRow.VertPitch = 5.5f;
        LabelLayout tabs = Product("KP-7105", "Tab dividers");  // record 5
        tabs.QuestionBits = kAskOrientation;
        tabs.Flags = kFlagNoCreationPage;
        tabs.LabelKind = 6;
        LabelLayout cards = Product("KP-5305", "Tent and folded cards");  // record 6
        cards.QuestionBits = kAskTentCard | kAskFoldedCard | 64;
        cards.SheetWidth = 11, cards.SheetHeight = 8.5f;
        WriteProducts({miniTurn, miniRA, oneRow, tabs, cards});
    }

    // From the welcome page to the questions page with the product of that record.
    void ToQuestions(int record) {
        WriteProgramSetting("Last Product", std::to_string(record).c_str());
        ASSERT_TRUE(Restart());
        Walk("click frm01.cmdNext\nclick frm02.cmdNext\nexpect page frm18\n", false);
    }

    frm18& page() { return QuestionsPage(); }
};

// The orientation question turns the layout as the mini-sheet answer left it: a half sheet
// stays a half sheet when it is turned.
TEST_F(QuestionsPageTest, EachAnswerWorksOnTheLayoutTheEarlierAnswersLeft) {
    struct Case {
        int mini, turn;
        float sheetWidth, sheetHeight;
        bool miniSheets;
    };
    const Case cases[] = {
        {0, 0, 8.5f, 11, true}, {1, 0, 8.5f, 5.5f, false}, {0, 1, 11, 8.5f, true}, {1, 1, 5.5f, 8.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mini " << c.mini << ", turn " << c.turn);
        ToQuestions(2);
        Walk("click frm18.opt(" + std::to_string(c.mini) + ")\nclick frm18.cmdNext\nclick frm18.opt(" +
                 std::to_string(c.turn) + ")\nclick frm18.cmdNext\nexpect page frm03\n",
             false);
        EXPECT_FLOAT_EQ(gLayout.SheetWidth, c.sheetWidth);
        EXPECT_FLOAT_EQ(gLayout.SheetHeight, c.sheetHeight);
        EXPECT_EQ(gMiniSheets, c.miniSheets);
        EXPECT_EQ(gLandscape, c.turn == 1);
        EXPECT_EQ(ReadProgramSetting("PQ Mini Sheets"), std::to_string(c.mini));
        EXPECT_EQ(ReadProgramSetting("PQ Landscape Portrait"), std::to_string(c.turn));
    }
}

TEST_F(QuestionsPageTest, BackAndForthKeepsTheChoicesAndBackFromTheMethodPageStartsAtTheLast) {
    ToQuestions(3);
    Walk(R"walk(
        expect text frm18.opt(0) "Print on the whole sheet (both halves)"
        click frm18.opt(1)
        click frm18.cmdNext
        expect text frm18.opt(0) "With a return address at the top"
        click frm18.opt(0)
        click frm18.cmdBack
        expect visible frm18.chk
        click frm18.cmdNext
        click frm18.cmdNext
        expect page frm03
        click frm03.cmdBack
        expect page frm18
        expect text frm18.opt(0) "With a return address at the top"
        click frm18.cmdBack
        click frm18.cmdBack
        expect page frm02
    )walk",
         false);
    EXPECT_TRUE(gRALabel);
    EXPECT_FALSE(gMiniSheets);
    EXPECT_FLOAT_EQ(gLayout.SheetHeight, 5.5f);
    EXPECT_EQ(ReadProgramSetting("PQ Mini Sheets"), "1");
    // Choosing option 1 of the mini-sheet question by hand shows the pop-up; the page's own
    // selection of the stored option does not.
    int popups = 0;
    for (const sys::HelpCall& call : sys::HelpCalls()) popups += call.data == 2036 ? 1 : 0;
    EXPECT_EQ(popups, 1);
}

TEST_F(QuestionsPageTest, AHalfSheetOfOneRowSkipsTheMethodPage) {
    ToQuestions(4);
    Walk("click frm18.opt(1)\nclick frm18.cmdNext\nexpect page frm06\n", false);
    EXPECT_EQ(gWizPath, 3);
    EXPECT_NE(gLayout.Flags & kFlagNoCreationPage, 0);
    EXPECT_EQ(gLayout.Down, 1);
    EXPECT_FLOAT_EQ(gLayout.SheetHeight, 5.5f);
}

TEST_F(QuestionsPageTest, TheAskNoMoreBoxKeepsOptionZeroAndSkipsTheQuestionBothWays) {
    ToQuestions(3);
    Walk(R"(
        click frm18.opt(1)
        tick frm18.chk
        expect disabled frm18.opt(1)
        click frm18.cmdNext
        expect text frm18.opt(0) "With a return address at the top"
        click frm18.cmdBack
        expect page frm02
        click frm02.cmdNext
        expect page frm18
        expect text frm18.opt(0) "With a return address at the top"
    )",
         false);
    EXPECT_EQ(ReadProgramSetting("PQ Mini Sheets No Show"), "1");
    EXPECT_EQ(ReadProgramSetting("PQ Mini Sheets"), "0");
    EXPECT_TRUE(gMiniSheets);
}

TEST_F(QuestionsPageTest, StoredOptionsOutsideZeroAndOneAreClamped) {
    WriteProgramSetting("PQ Mini Sheets", "-4");
    WriteProgramSetting("PQ RA Label", "7");
    ToQuestions(3);
    EXPECT_TRUE(page().opt[0].Value());
    Walk("click frm18.cmdNext\n", false);
    EXPECT_TRUE(page().opt[1].Value());
    Walk("click frm18.cmdNext\n", false);
    EXPECT_FALSE(gRALabel);
}

TEST_F(QuestionsPageTest, ATabProductIsAskedWithPicturesAndGoesToTheTabTitles) {
    ToQuestions(5);
    EXPECT_TRUE(gTabMode);
    EXPECT_TRUE(page().fra[0].OwnVisible());
    EXPECT_FALSE(page().picView[0].OwnVisible());
    EXPECT_EQ(page().HelpContextID, 2033);
    Walk(
        "expect text frm18.opt(1) \"Tab titles down the page (portrait)\"\nclick frm18.cmdNext\nexpect page "
        "frm12\n",
        false);
    EXPECT_EQ(gWizPath, 4);
    EXPECT_TRUE(gTabMode);
}

// Bits above 16 ask nothing; the folded card turns the layout the tent-card answer left.
TEST_F(QuestionsPageTest, QuestionBitsAboveSixteenAreNotAsked) {
    ToQuestions(6);
    EXPECT_EQ(page().QuestionCount, 2);
    Walk(
        "click frm18.opt(1)\nclick frm18.cmdNext\nclick frm18.opt(1)\nclick frm18.cmdNext\nexpect page "
        "frm03\n",
        false);
    EXPECT_TRUE(gTentCard);
    EXPECT_FLOAT_EQ(gLayout.SheetWidth, 8.5f);
    EXPECT_EQ(ReadProgramSetting("PQ Folded Card"), "1");
}

}  // namespace
