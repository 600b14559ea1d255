// The many-different-labels page: the counter and the buttons, duplicate mode, mini sheets,
// the centring digits, the scratch files and settings, Clear All, return addresses carried from
// label to label, and the format an empty label starts in.
#include <gtest/gtest.h>

#include "design/DesignPages.h"
#include "design/SheetViewer.h"
#include "design/frm10.h"
#include "design/modTer_KW.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/wz_Kelto.h"
#include "pages/PageProtocol.h"
#include "platform/editor/ter.h"
#include "platform/forms/msgbox.h"
#include "tests/design/many_pages_support.h"

using namespace kelto;
using manytest::Sheet;

namespace {

class ManyLabelsTest : public manytest::ManyPagesTest {
protected:
    frm10& Page() { return ManyLabelsPage(); }
    int Beeps() { return forms::BeepCount(); }
    std::string Counter() { return Page().txtCntLbl.Text(); }
    // The counter typed into: every digit replaced, then Enter (or the focus moved away).
    void TypeCounter(const std::string& text, bool enter = true) {
        Do("type frm10.txtCntLbl \"{BS 3}" + text + (enter ? "{Enter}\"" : "\"\nclick frm10.TER(1) 30 30"));
    }
    std::vector<std::string> StoredTexts(const std::string& file) {
        std::vector<std::string> texts;
        std::string all = ReadDataFile(file);
        while (!all.empty()) texts.push_back(TextOf(CutToken(all, std::string(1, '\0'))));
        return texts;
    }
};

// Cases run in order on the same page, so each starts from the label the previous one left. An
// out-of-range entry is mended with one beep: 0 becomes 1, and 999 becomes 30, the count of a 3 x
// 10 sheet. An empty entry left by moving the focus also becomes 1 with a beep. In-range numbers
// never beep.
TEST_F(ManyLabelsTest, TheCounterTakesWholeNumbersInRangeAndMendsTheRest) {
    ShowManyLabels(Sheet(3, 10));
    struct Case {
        const char* typed;
        bool enter;
        const char* shown;
        int label;
        int beeps;
    } cases[] = {
        {"7", true, "7", 7, 0},     {"0", true, "1", 1, 1}, {"999", true, "30", 30, 1},
        {"12", false, "12", 12, 0}, {"", false, "1", 1, 1}, {"30", true, "30", 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // BeepCount keeps adding up over the test, so each check compares against the count taken
        // just before the step.
        const int before = Beeps();
        TypeCounter(c.typed, c.enter);
        EXPECT_EQ(Counter(), c.shown);
        EXPECT_EQ(Page().CurrentLabel, c.label);
        EXPECT_EQ(Beeps() - before, c.beeps);
    }
    // A letter is refused with a beep.
    const int before = Beeps();
    // No Enter and no focus move follow, so the beep can only come from the refused keystroke
    // itself.
    Do("type frm10.txtCntLbl \"x\"");
    EXPECT_EQ(Beeps() - before, 1);
}

TEST_F(ManyLabelsTest, EnterOnTheNumberShownChangesNothing) {
    frm10& page = ShowManyLabels(Sheet(3, 10));
    // Enter on the counter while it still reads 1 must not reload the label, so the typed "One"
    // has to survive.
    Do("type frm10.TER(1) \"One\"\ntype frm10.txtCntLbl \"{Enter}\"\nclick frm10.TER(1) 30 30");
    EXPECT_EQ(page.CurrentLabel, 1);
    // Both editors and the format display must still be refreshing after the no-op Enter, or later
    // typing would not repaint.
    EXPECT_TRUE(page.TER[1].Kit().refresh);
    EXPECT_TRUE(page.TER[0].Kit().refresh);
    EXPECT_TRUE(GetFormatRefresh());
    EXPECT_EQ(CellText(page.TER[1]), "One");
    // The toolbar goes on following the caret.
    Do("type frm10.TER(1) \"{End}\"\nchoose frm10.ActiveBar1 \"Bold\"\ntype frm10.TER(1) \"B\"");
    EXPECT_TRUE(page.ActiveBar1.ToolOf("Standard", "Bold").Checked);
    Do("type frm10.TER(1) \"{Home}\"");
    EXPECT_EQ(page.ActiveBar1.ToolOf("Standard", "Bold").Checked, false);
}

// Steps share one page. Prev on label 1 and Next on label 30 beep and stay put. cmdNextLabel, a
// control apart from cmdNextLbl, wraps 30 to 1, and Tab and Shift+Tab wrap both ways.
TEST_F(ManyLabelsTest, TheButtonsAndTabStopAtBothEndsOrWrap) {
    frm10& page = ShowManyLabels(Sheet(3, 10));
    struct Step {
        const char* script;
        int label;
        int beeps;
    } steps[] = {
        {"click frm10.cmdPrevLbl", 1, 1},
        {"click frm10.cmdNextLbl", 2, 0},
        {"click frm10.cmdLastLbl", 30, 0},
        {"click frm10.cmdNextLbl", 30, 1},
        {"click frm10.cmdNextLabel", 1, 0},
        {"type frm10.TER(1) \"+{Tab}\"", 30, 0},  // no return address: Shift+Tab goes back, wrapping
        {"type frm10.TER(1) \"{Tab}\"", 1, 0},
        {"click frm10.cmdNextLabel", 2, 0},
        {"click frm10.cmdFirstLbl", 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        const int before = Beeps();
        Do(s.script);
        EXPECT_EQ(page.CurrentLabel, s.label);
        // The counter text must match CurrentLabel after every step, not only after typed entries.
        EXPECT_EQ(Counter(), std::to_string(s.label));
        EXPECT_EQ(Beeps() - before, s.beeps);
    }
    // Both Tab keystrokes earlier in the table must have been taken as navigation, leaving label
    // 1's text empty.
    EXPECT_EQ(CellText(page.TER[1]), "");  // no Tab character was typed on the way
}

TEST_F(ManyLabelsTest, TabWalksBothEditorsOfAReturnAddressProduct) {
    // The return-address product is switched on, and Word is started with an empty user address so
    // TER(0) starts blank.
    gRALabel = true;
    StartWord("");
    frm10& page = ShowManyLabels(Sheet(3, 10));
    struct Step {
        const char* keys;
        int focused;  // editor with the focus afterwards
        int label;
    } steps[] = {
        {"{Tab}", 1, 1},    // from the return address to the label text
        {"+{Tab}", 0, 1},   // back to the return address
        {"+{Tab}", 1, 30},  // from the return address: the label before, wrapping
        {"{Tab}", 1, 1},    // from the label text: the next label, wrapping
    };
    // The walk starts in the return-address editor. Each step's keys go to whichever control holds
    // the focus after the previous step.
    Do("click frm10.TER(0) 20 20");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        Do(std::string("type \"") + s.keys + "\"");
        EXPECT_TRUE(page.TER[s.focused].HasFocus());
        EXPECT_EQ(page.CurrentLabel, s.label);
    }
}

TEST_F(ManyLabelsTest, LabelsKeepTheirTextsAcrossSwitchesAndIntoTheScratchFile) {
    frm10& page = ShowManyLabels(Sheet(3, 10));
    // The click on the picture lands at x 1140 (4.75 x 240) and y 408 (1.7 x 240). The expectation
    // that follows places it on label 6.
    Do("type frm10.TER(1) \"First\"\nclick frm10.cmdNextLbl\ntype frm10.TER(1) \"Second\"\n"
       "click frm10.picView " +
       std::to_string(static_cast<int>((0.25 + 2 * 2 + 0.5) * 240)) + " " +
       std::to_string(static_cast<int>(1.7 * 240)) + "\ntype frm10.TER(1) \"Sixth\"\n");
    EXPECT_EQ(page.CurrentLabel, 6);
    // Going back to label 1 through the counter proves "First" was kept while labels 2 and 6 were
    // edited.
    TypeCounter("1");
    EXPECT_EQ(CellText(page.TER[1]), "First");
    // Back writes every label's text into KeltoWz4.DAT, one NUL-separated entry per label,
    // untouched labels included as empty entries.
    Do("click frm10.cmdBack");
    const auto texts = StoredTexts("KeltoWz4.DAT");
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7),
              (std::vector<std::string>{"First", "Second", "", "", "", "Sixth", ""}));
    // The centring setting holds one character per label of the sheet.
    EXPECT_EQ(ReadProgramSetting("Mult VertCtr To").size(), 30u);
}

TEST_F(ManyLabelsTest, DuplicateModeEditsPairsWithEvenAndOddCounts) {
    struct Case {
        int across, down;
        int last;
    } cases[] = {{2, 10, 10}, {3, 5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across * c.down);
        LabelLayout sheet = Sheet(c.across, c.down);
        gDuplicateLabels = true;
        frm10& page = ShowManyLabels(sheet);
        Do("click frm10.cmdLastLbl");
        EXPECT_EQ(Counter(), std::to_string(c.last));  // a whole number, also for 15 labels
        // 99 is past the last pair, so it is mended back to the last pair's number.
        TypeCounter("99");
        EXPECT_EQ(Counter(), std::to_string(c.last));
        // Prev on label 1 does not wrap in duplicate mode. Label 1 stays current, with the last
        // label's text already set.
        Do("type frm10.TER(1) \"Last\"\nclick frm10.cmdFirstLbl\nclick frm10.cmdPrevLbl");
        EXPECT_EQ(page.CurrentLabel, 1);
        Do("type frm10.TER(1) \"{Tab}\"");  // BackTap on label 1 would go to the last; Tab goes on
        EXPECT_EQ(page.CurrentLabel, 2);
        // Two Shift+Tabs go from 2 to 1, then wrap from 1 to the last pair.
        Do("type frm10.TER(1) \"+{Tab}+{Tab}\"");
        EXPECT_EQ(page.CurrentLabel, c.last);
        // Label 3 is sheet cell 5; leaving it copies its text into cell 6.
        TypeCounter("3");
        Do("type frm10.TER(1) \"Three\"\nclick frm10.cmdFirstLbl");
        EXPECT_EQ(TextOf(gLabelCells[5].ToRTF), "Three");
        EXPECT_EQ(TextOf(gLabelCells[6].ToRTF), "Three");
        // Either cell of the pair on the thumbnail shows label 3.
        for (int cell : {5, 6}) {
            float left = 0, top = 0;
            ASSERT_TRUE(ViewerLabelPlace(cell, left, top));
            Do("click frm10.cmdFirstLbl\nclick frm10.picView " + std::to_string(static_cast<int>(left + 20)) +
               " " + std::to_string(static_cast<int>(top + 20)));
            EXPECT_EQ(page.CurrentLabel, 3);
            EXPECT_EQ(CellText(page.TER[1]), "Three");
        }
        Do("click frm10.cmdNext");
        const auto texts = StoredTexts("KeltoWz4.DAT");
        ASSERT_EQ(static_cast<int>(texts.size()), c.across * c.down);
        // The last pair starts at cell 2 x last - 1. For 20 cells this is cell 19, with cell 20 as
        // its partner. For 15 cells it is cell 15, which has no partner, hence the bound check.
        // The texts are zero-based, so cell n sits at index n - 1.
        const int lastCell = 2 * c.last - 1;
        EXPECT_EQ(texts[static_cast<std::size_t>(lastCell - 1)], "Last");
        if (lastCell < c.across * c.down) {
            EXPECT_EQ(texts[static_cast<std::size_t>(lastCell)], "Last");
        }
        // Saved data is cleared and another page shown, so the next case builds the page from
        // scratch with its own sheet.
        ClearSavedLabelData();
        ShowPage(PageId::frm03);
    }
}

TEST_F(ManyLabelsTest, MiniSheetsDoubleTheLabels) {
    gMiniSheets = true;
    frm10& page = ShowManyLabels(Sheet(3, 10));
    // A 3 x 10 sheet gives 60 labels with mini sheets, and 61 is mended back to 60.
    TypeCounter("60");
    EXPECT_EQ(page.CurrentLabel, 60);
    TypeCounter("61");
    EXPECT_EQ(Counter(), "60");
    // The cells are sized one past the label count, since cells are counted from 1.
    EXPECT_EQ(gLabelCells.size(), 61u);
}

TEST_F(ManyLabelsTest, TheCentringDigitsArePaddedAndCut) {
    // The stored texts string is 10 digits short and is padded from the sheet's centring (1) up to
    // 30. The 40-digit return-address string is cut to 30.
    WriteProgramSetting("Mult VertCtr To", "0000000000");
    WriteProgramSetting("Mult VertCtr RA", std::string(40, '1').c_str());
    LabelLayout sheet = Sheet(3, 10);
    sheet.VertCenter = 1;
    ShowManyLabels(sheet);
    EXPECT_EQ(gMultVertCtrTo, std::string(10, '0') + std::string(20, '1'));
    EXPECT_EQ(gMultVertCtrRA, std::string(30, '1'));
    // Label 1's centring comes from the first digit of each string.
    EXPECT_EQ(gToVertCtr, 0);
    EXPECT_EQ(gFromVertCtr, 1);
    // Cell 10 takes the last stored '0', while cell 11 takes the first padded '1'.
    EXPECT_EQ(gLabelCells[11].ToVertCtr, 1);
    EXPECT_EQ(gLabelCells[10].ToVertCtr, 0);

    // Without a stored string: "0" for the return addresses, the product's default for the texts.
    Leave(ManyLabelsPage());
    ClearSavedLabelData();
    sheet.VertCenter = 0;
    ShowManyLabels(sheet);
    EXPECT_EQ(gMultVertCtrTo, std::string(30, '0'));
    EXPECT_EQ(gMultVertCtrRA, std::string(30, '0'));
}

TEST_F(ManyLabelsTest, WithoutReturnAddressTheReturnAddressFileAndSettingStayAsTheyWere) {
    WriteDataFile("KeltoWz3.DAT", "old");
    WriteProgramSetting("Mult VertCtr RA", "101");
    ShowManyLabels(Sheet(3, 10));
    Do("click frm10.cmdNext");
    EXPECT_EQ(ReadDataFile("KeltoWz3.DAT"), "old");
    EXPECT_EQ(ReadProgramSetting("Mult VertCtr RA"), "101");
    // Without the return-address product, the stored "101" is still read and padded with '0' to
    // 30. Neither the file nor the setting is written back.
    EXPECT_EQ(gMultVertCtrRA, "101" + std::string(27, '0'));
    EXPECT_EQ(ReadDataFile("KeltoWz4.DAT"), std::string(30, '\0'));
    EXPECT_EQ(ReadProgramSetting("Mult VertCtr To"), std::string(30, '0'));
}

TEST_F(ManyLabelsTest, ReturnAddressesAreCarriedToTheNextLabelAndStoredAsItsOwn) {
    gRALabel = true;
    // "Ann Smith" is the address Word offers, and it fills the return-address editor of label 1.
    StartWord("Ann Smith");
    frm10& page = ShowManyLabels(Sheet(3, 10));
    EXPECT_TRUE(page.TER[0].OwnVisible());
    EXPECT_EQ(CellText(page.TER[0]), "Ann Smith");  // the word processor's user address offered
    // {BS 9} deletes exactly the nine characters of "Ann Smith" before "From me" is typed.
    Do("type frm10.TER(0) \"{End}{BS 9}From me\"\ntype frm10.TER(1) \"To you\"\nclick frm10.cmdNextLbl");
    EXPECT_EQ(CellText(page.TER[0]), "From me");
    EXPECT_EQ(CellText(page.TER[1]), "");
    // Label 2 extends the carried address. Moving on to label 3 carries "From me, 2" there, and
    // label 4 is never shown, so it stays empty.
    Do("type frm10.TER(0) \"{End}, 2\"\nclick frm10.cmdNextLbl\nclick frm10.cmdNext");
    const auto from = StoredTexts("KeltoWz3.DAT");
    ASSERT_EQ(from.size(), 30u);
    // Label 3 took label 2's address when it was shown, and kept it as its own.
    EXPECT_EQ(std::vector<std::string>(from.begin(), from.begin() + 4),
              (std::vector<std::string>{"From me", "From me, 2", "From me, 2", ""}));
    EXPECT_EQ(ReadProgramSetting("Mult VertCtr RA").size(), 30u);
}

TEST_F(ManyLabelsTest, AnEmptyLabelStartsInTheFormatAtTheEndOfThePreviousText) {
    frm10& page = ShowManyLabels(Sheet(3, 10));
    // Bold and centring are turned on mid-text, so the end of label 1 is bold and centred while
    // its start is not.
    Do("type frm10.TER(1) \"Plain \"\nchoose frm10.ActiveBar1 \"Bold\"\nchoose frm10.ActiveBar1 "
       "\"CenterAlign\"\n"
       "type frm10.TER(1) \"bold\"\nclick frm10.cmdNextLbl");
    TextFormat f;
    ReadTextFormat(page.TER[1], f);
    // Bold reads -1 and HorzAlign reads 2 in the new, empty label, the values the end of label 1
    // had.
    EXPECT_EQ(f.Bold, -1);
    EXPECT_EQ(f.HorzAlign, 2);
    Do("type frm10.TER(1) \"x\"");
    const ter::Model& doc = page.TER[1].Kit().doc;
    // The first character typed into the empty label must carry the bold style bit in its font.
    EXPECT_EQ(doc.Font(doc.At(0).font).style & ter::kStyleBold, ter::kStyleBold);
}

TEST_F(ManyLabelsTest, ClearAllEmptiesEveryLabelAndKeepsTheDefaultCentring) {
    LabelLayout sheet = Sheet(3, 10);
    sheet.VertCenter = 1;
    // Clear All is tried from label 7 and from label 1, and each pass ends on another page so the
    // next starts fresh.
    for (const char* counter : {"7", "1"}) {
        SCOPED_TRACE(counter);
        frm10& page = ShowManyLabels(sheet);
        Do("type frm10.TER(1) \"One\"\nchoose frm10.ActiveBar1 \"VertTopAlign\"\nclick frm10.cmdNextLbl\n"
           "type frm10.TER(1) \"Two\"");
        TypeCounter(counter);
        Do("click frm10.cmdClearAll");
        EXPECT_EQ(page.CurrentLabel, 1);
        EXPECT_EQ(CellText(page.TER[1]), "");
        EXPECT_TRUE(page.TER[1].HasFocus());
        // No label is drawn grey afterwards, since every label is now empty.
        for (const forms::DrawOp& op : page.picView.DisplayList())
            EXPECT_NE(op.color, forms::RGB(192, 192, 192));
        Do("click frm10.cmdNext");
        EXPECT_EQ(ReadDataFile("KeltoWz4.DAT"), std::string(30, '\0'));
        // The label shown after Clear All keeps the default centring, as every other label.
        EXPECT_EQ(ReadProgramSetting("Mult VertCtr To"), std::string(30, '1'));
        ShowPage(PageId::frm03);
    }
}

}  // namespace
