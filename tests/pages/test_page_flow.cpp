// The page flow, row by row: each row of the flow table as the state it needs, the move, the
// target and the flags the move sets. Rows of one page and button come in the table's order,
// so that a row whose condition also holds for a later row is seen to win.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/frmMain.h"
#include "pages/PageFlow.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;

namespace {

// The state a row needs (what the table's conditions read).
struct Given {
    int W = 3;
    bool QB = false;          // the product has questions
    bool noCreation = false;  // Flags bit 4
    bool tabKind = false;     // LabelKind 6
    bool T = false;
    int S = 0;
    bool V = false;
    bool feed = false;  // a sheet narrower than the paper
};

// What the move must set; a flag not named must stay as it was.
struct Sets {
    std::optional<int> W = std::nullopt;
    std::optional<bool> questionsForward = std::nullopt;
    std::optional<bool> T = std::nullopt;
    std::optional<int> S = std::nullopt;
    std::optional<bool> V = std::nullopt;
    bool feedOffsetZero = false;
};

struct Row {
    const char* row;
    Given given;
    std::function<PageId()> move;
    PageId target;
    Sets sets = {};
};

using P = PageId;

const Row kRows[] = {
    {"frm01 Next", {}, Flow_frm01_Next, P::frm02},
    {"frm02 Next: QB (even without creation page)",
     {.QB = true, .noCreation = true},
     Flow_frm02_Next,
     P::frm18,
     {.questionsForward = true}},
    {"frm02 Next: no creation page, whatever the kind",
     {.W = 0, .noCreation = true, .tabKind = true},
     Flow_frm02_Next,
     P::frm06,
     {.W = 3}},
    {"frm02 Next: otherwise", {.W = 0}, Flow_frm02_Next, P::frm03},
    {"frm02 Back", {.QB = true}, Flow_frm02_Back, P::frm01},
    {"frm18 Next: not the last question",
     {.QB = true},
     [] { return Flow_frm18_Next(false); },
     P::NextQuestion},
    {"frm18 Next: last, creation page",
     {.W = 1, .QB = true, .tabKind = true},
     [] { return Flow_frm18_Next(true); },
     P::frm03},
    {"frm18 Next: last, tab kind",
     {.W = 0, .QB = true, .noCreation = true, .tabKind = true},
     [] { return Flow_frm18_Next(true); },
     P::frm12,
     {.W = 4, .T = true}},
    {"frm18 Next: last, otherwise",
     {.W = 0, .QB = true, .noCreation = true},
     [] { return Flow_frm18_Next(true); },
     P::frm06,
     {.W = 3}},
    {"frm18 Back: not the first question",
     {.QB = true},
     [] { return Flow_frm18_Back(false); },
     P::PreviousQuestion},
    {"frm18 Back: first question", {.QB = true}, [] { return Flow_frm18_Back(true); }, P::frm02},
    {"frm03 Next: W 0", {.W = 0, .S = 2}, Flow_frm03_Next, P::frm04, {.S = 0}},
    {"frm03 Next: W 1", {.W = 1, .S = 1}, Flow_frm03_Next, P::frm08, {.S = 0}},
    {"frm03 Next: W 2", {.W = 2, .S = 1}, Flow_frm03_Next, P::frm10, {.S = 0}},
    {"frm03 Next: W 3", {.W = 3, .S = 1}, Flow_frm03_Next, P::frm06, {.S = 0}},
    {"frm03 Next: W 4", {.W = 4, .S = 1}, Flow_frm03_Next, P::frm12, {.S = 0}},
    {"frm03 Next: W out of range", {.W = 7, .S = 1}, Flow_frm03_Next, P::Stay},
    {"frm03 Back: QB", {.QB = true}, Flow_frm03_Back, P::frm18, {.questionsForward = false}},
    {"frm03 Back: otherwise", {}, Flow_frm03_Back, P::frm02},
    {"frm04 Next: cannot be read",
     {.W = 0, .V = true},
     [] { return Flow_frm04_Next(SourceCheck::Unreadable); },
     P::Stay,
     {.V = false}},
    {"frm04 Next: list field format",
     {.W = 0, .V = true},
     [] { return Flow_frm04_Next(SourceCheck::ListFieldFormat); },
     P::frm09,
     {.V = false}},
    {"frm04 Next: otherwise",
     {.W = 0, .V = true},
     [] { return Flow_frm04_Next(SourceCheck::Other); },
     P::frm05,
     {.V = false}},
    {"frm04 View: cannot be shown", {.W = 0}, [] { return Flow_frm04_View(false); }, P::Stay},
    {"frm04 View: otherwise", {.W = 0}, [] { return Flow_frm04_View(true); }, P::frm16, {.V = true}},
    {"frm04 Back", {.W = 0}, Flow_frm04_Back, P::frm03},
    {"frm08 Next: refused", {.W = 1}, [] { return Flow_frm08_Next(false); }, P::Stay},
    {"frm08 Next: otherwise", {.W = 1}, [] { return Flow_frm08_Next(true); }, P::frm16},
    {"frm08 Back", {.W = 1}, Flow_frm08_Back, P::frm03},
    {"frm16 Next: one row or none", {.W = 1}, [] { return Flow_frm16_Next(true, true); }, P::Stay},
    {"frm16 Next: list field format", {.W = 1}, [] { return Flow_frm16_Next(false, true); }, P::frm09},
    {"frm16 Next: otherwise", {.W = 1}, [] { return Flow_frm16_Next(false, false); }, P::frm05},
    {"frm16 Back: W not 0", {.W = 1}, Flow_frm16_Back, P::frm08},
    {"frm16 Back: otherwise", {.W = 0, .V = true}, Flow_frm16_Back, P::frm04},
    {"frm05 Next: bar code box", {.W = 0}, [] { return Flow_frm05_Next(true); }, P::frm15},
    {"frm05 Next: otherwise", {.W = 0}, [] { return Flow_frm05_Next(false); }, P::frm06},
    {"frm05 Back: list field format", {.W = 1}, [] { return Flow_frm05_Back(true); }, P::frm09},
    {"frm05 Back: W 0, not V", {.W = 0}, [] { return Flow_frm05_Back(false); }, P::frm04},
    {"frm05 Back: W 1", {.W = 1}, [] { return Flow_frm05_Back(false); }, P::frm16},
    {"frm05 Back: W 0 and V", {.W = 0, .V = true}, [] { return Flow_frm05_Back(false); }, P::frm16},
    {"frm09 Next: S 1, bar code box", {.W = 0, .S = 1}, [] { return Flow_frm09_Next(true); }, P::frm15},
    {"frm09 Next: S 1", {.W = 0, .S = 1}, [] { return Flow_frm09_Next(false); }, P::frm06},
    {"frm09 Next: S 2", {.W = 0, .S = 2}, [] { return Flow_frm09_Next(true); }, P::frm05},
    {"frm09 Back: W not 0", {.W = 1, .S = 1}, Flow_frm09_Back, P::frm16},
    {"frm09 Back: V", {.W = 0, .S = 1, .V = true}, Flow_frm09_Back, P::frm16},
    {"frm09 Back: otherwise", {.W = 0, .S = 1}, Flow_frm09_Back, P::frm04},
    {"frm15 Next", {.W = 0}, Flow_frm15_Next, P::frm06},
    {"frm15 Back: S not 0", {.W = 0, .S = 2}, Flow_frm15_Back, P::frm09},
    {"frm15 Back: otherwise", {.W = 0}, Flow_frm15_Back, P::frm05},
    {"frm06 Next: W 0, no merge field",
     {.W = 0, .feed = true},
     [] { return Flow_frm06_Next(false); },
     P::Stay},
    {"frm06 Next: W 1, no merge field", {.W = 1}, [] { return Flow_frm06_Next(false); }, P::Stay},
    {"frm06 Next: Feed", {.W = 3, .feed = true}, [] { return Flow_frm06_Next(false); }, P::frm14},
    {"frm06 Next: W 0 with a field, Feed",
     {.W = 0, .feed = true},
     [] { return Flow_frm06_Next(true); },
     P::frm14},
    {"frm06 Next: otherwise", {.W = 3}, [] { return Flow_frm06_Next(false); }, P::frm07},
    {"frm06 Back: no creation page, QB",
     {.W = 3, .QB = true, .noCreation = true},
     [] { return Flow_frm06_Back(true); },
     P::frm18,
     {.questionsForward = false}},
    {"frm06 Back: no creation page",
     {.W = 3, .noCreation = true},
     [] { return Flow_frm06_Back(true); },
     P::frm02},
    {"frm06 Back: W 0, Use Postnet", {.W = 0, .S = 1}, [] { return Flow_frm06_Back(true); }, P::frm15},
    {"frm06 Back: W 1, S 1", {.W = 1, .S = 1}, [] { return Flow_frm06_Back(false); }, P::frm09},
    {"frm06 Back: W 0", {.W = 0, .S = 2}, [] { return Flow_frm06_Back(false); }, P::frm05},
    {"frm06 Back: W 3", {.W = 3, .QB = true, .S = 1}, [] { return Flow_frm06_Back(true); }, P::frm03},
    {"frm10 Next: Feed", {.W = 2, .feed = true}, Flow_frm10_Next, P::frm14},
    {"frm10 Next: otherwise", {.W = 2}, Flow_frm10_Next, P::frm07},
    {"frm10 Back", {.W = 2, .QB = true}, Flow_frm10_Back, P::frm03},
    {"frm12 Next: no texts",
     {.W = 4, .T = true, .feed = true},
     [] { return Flow_frm12_Next(true); },
     P::Stay},
    {"frm12 Next: not T", {.W = 4, .feed = true}, [] { return Flow_frm12_Next(false); }, P::frm13},
    {"frm12 Next: T and Feed",
     {.W = 4, .T = true, .feed = true},
     [] { return Flow_frm12_Next(false); },
     P::frm14},
    {"frm12 Next: T", {.W = 4, .T = true}, [] { return Flow_frm12_Next(false); }, P::frm07},
    {"frm12 Back: not T", {.W = 4, .QB = true}, Flow_frm12_Back, P::frm03},
    {"frm12 Back: QB",
     {.W = 4, .QB = true, .T = true},
     Flow_frm12_Back,
     P::frm18,
     {.questionsForward = false}},
    {"frm12 Back: otherwise", {.W = 4, .T = true}, Flow_frm12_Back, P::frm02},
    {"frm13 Next: Feed", {.W = 4, .feed = true}, Flow_frm13_Next, P::frm14},
    {"frm13 Next: otherwise", {.W = 4}, Flow_frm13_Next, P::frm07},
    {"frm13 Back", {.W = 4}, Flow_frm13_Back, P::frm12},
    {"frm14 Next: first option",
     {.W = 3, .feed = true},
     [] { return Flow_frm14_Next(true); },
     P::frm07,
     {.feedOffsetZero = true}},
    {"frm14 Next: second option", {.W = 3, .feed = true}, [] { return Flow_frm14_Next(false); }, P::frm07},
    {"frm14 Back: W 2", {.W = 2, .feed = true}, Flow_frm14_Back, P::frm10},
    {"frm14 Back: W 4 and T", {.W = 4, .T = true, .feed = true}, Flow_frm14_Back, P::frm12},
    {"frm14 Back: W 4", {.W = 4, .feed = true}, Flow_frm14_Back, P::frm13},
    {"frm14 Back: W 0", {.W = 0, .feed = true}, Flow_frm14_Back, P::frm06},
    {"frm14 Back: W 1", {.W = 1, .feed = true}, Flow_frm14_Back, P::frm06},
    {"frm14 Back: W 3", {.W = 3, .feed = true}, Flow_frm14_Back, P::frm06},
    {"frm07 Back: Feed", {.W = 2, .feed = true}, Flow_frm07_Back, P::frm14},
    {"frm07 Back: W 2", {.W = 2}, Flow_frm07_Back, P::frm10},
    {"frm07 Back: W 4 and T", {.W = 4, .T = true}, Flow_frm07_Back, P::frm12},
    {"frm07 Back: W 4", {.W = 4}, Flow_frm07_Back, P::frm13},
    {"frm07 Back: W 0", {.W = 0}, Flow_frm07_Back, P::frm06},
    {"frm07 Back: W 3", {.W = 3}, Flow_frm07_Back, P::frm06},
    {"frm07 Finish", {.W = 3, .feed = true}, Flow_frm07_Finish, P::End},
};

class PageFlow : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gProductFile = "KTUSENG.DAT";
    }

    // The state of the row; each flag the row may set starts at the opposite of what it must
    // become, so that leaving it alone shows.
    static void Arrange(const Given& g, const Sets& s) {
        gLayout = pagestest::Product("KP-1", "Test");
        if (g.feed) gLayout.SheetWidth = 4.25f;
        gLayout.QuestionBits = g.QB ? kAskReturnAddress : 0;
        gLayout.Flags = g.noCreation ? kFlagNoCreationPage : 0;
        gLayout.LabelKind = g.tabKind ? 6 : 0;
        gWizPath = g.W;
        gTabMode = g.T;
        gSampleAnswer = g.S;
        gListViewed = g.V;
        gQuestionsForward = s.questionsForward ? !*s.questionsForward : true;
        gFeedOffset = 1.5f;
    }
};

TEST_F(PageFlow, EveryRowOfTheTableLeadsToItsTargetAndSetsItsFlags) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.row);
        Arrange(r.given, r.sets);
        const bool questionsForwardBefore = gQuestionsForward;
        const PageId target = r.move();
        EXPECT_STREQ(PageName(target), PageName(r.target));
        EXPECT_EQ(gWizPath, r.sets.W.value_or(r.given.W));
        EXPECT_EQ(gTabMode, r.sets.T.value_or(r.given.T));
        EXPECT_EQ(gSampleAnswer, r.sets.S.value_or(r.given.S));
        EXPECT_EQ(gListViewed, r.sets.V.value_or(r.given.V));
        EXPECT_EQ(gQuestionsForward, r.sets.questionsForward.value_or(questionsForwardBefore));
        if (r.sets.feedOffsetZero) {
            EXPECT_EQ(gFeedOffset, 0.0f);
        }
    }
}

TEST_F(PageFlow, TheFeedTestRecomputesTheOffsetEachTime) {
    gLayout = pagestest::Product("KP-1", "Test");
    gLayout.SheetWidth = 4.25f;
    gFeedOffset = 0;
    EXPECT_STREQ(PageName(Flow_frm07_Back()), "frm14");
    EXPECT_FLOAT_EQ(gFeedOffset, (8.5f - 4.25f) / 2);
    gLayout.SheetWidth = 8.5f;
    gWizPath = 3;
    EXPECT_STREQ(PageName(Flow_frm07_Back()), "frm06");
    EXPECT_EQ(gFeedOffset, 0.0f);
}

TEST_F(PageFlow, QuestionBitsAboveSixteenAreNoQuestions) {
    gLayout = pagestest::Product("KP-1", "Test");
    gWizPath = 0;
    for (int bits : {32, 64, 0x4000, -32768}) {
        SCOPED_TRACE(bits);
        gLayout.QuestionBits = static_cast<std::int16_t>(bits);
        EXPECT_STREQ(PageName(Flow_frm02_Next()), "frm03");
        EXPECT_STREQ(PageName(Flow_frm03_Back()), "frm02");
    }
    gLayout.QuestionBits = 16 | 32;
    EXPECT_STREQ(PageName(Flow_frm02_Next()), "frm18");
}

}  // namespace
