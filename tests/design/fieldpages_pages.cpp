// The field layout, sample label, POSTNET fields and sets-per-sheet pages on a machine with
// the program's texts, started as a run starts. The data source's fields are given as the
// word processor read them last (its cache), so the pages find them without reading a file.
#include <gtest/gtest.h>

#include "design/FieldPages.h"
#include "design/frm05.h"
#include "design/frm09.h"
#include "design/frm13.h"
#include "design/frm15.h"
#include "engine/Fields.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "platform/editor/ter.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

// The path of the data source and of the file the cached fields are said to come from; SetUp and
// Source give both this same path, so the cached fields belong to the current source.
const std::string kSource = "C:\\T\\addresses.csv";
// The opening and closing markers around a field name in a stored layout; every layout in these
// tests is built from them.
const std::string O = "\xAB", C = "\xBB";  // the markers of a Western code page
// Wraps a name in both markers, as a stored field: F("Zip") is O + "Zip" + C, six characters, one
// marker on each side of the three letters.
std::string F(const std::string& name) { return O + name + C; }

class FieldPagesTest : public pagestest::PagesTest {
protected:
    // The product file is written before Start so the program finds it; the page state is set only
    // after the start and the page install. Path 0 makes gDataSource the source, and kFlagPostnet
    // lets the pages show the POSTNET box.
    void SetUp() override {
        PagesTest::SetUp();
        WriteProducts({Product("KT-5160", "Address labels")});
        // ASSERT stops the test here when the start fails, before any page state is set.
        ASSERT_TRUE(Start());
        InstallFieldPages();
        gLayout = Product("KT-5160", "Address labels");
        // Flags is replaced, not added to; the test of the hidden box sets it to 0.
        gLayout.Flags = kFlagPostnet;
        gWizPath = 0;
        gDataSource = kSource;
        // Four fields, so List1 runs Name 0, Street 1, City 2, Zip 3.
        Source({"Name", "Street", "City", "Zip"});
    }
    // The source's fields, as the word processor read them.
    void Source(const std::vector<std::string>& names) {
        // The cache is refilled from scratch: each field gets the value "v" plus its name, e.g.
        // "vCity".
        gFields.clear();
        for (const std::string& n : names) gFields.push_back({n, "v" + n});
        // The count is kept in step with the vector, and the file is set to kSource so the cache
        // matches the source SetUp chose.
        gFieldCount = static_cast<int>(gFields.size());
        gFieldsFile = kSource;
    }
    std::string Setting(const char* name) { return ReadProgramSetting(name); }
    frm05& layoutPage() { return FieldLayoutPage(); }
    // The layout read back from the page's editor, in the same marker form as the "Merge Fields"
    // setting.
    std::string EditorLayout() { return ReadFieldLayout(layoutPage().TER); }
};

// ---- Field layout page ----

TEST_F(FieldPagesTest, LayoutLoadsWithoutTheFieldsTheSourceLacksAndNextStoresIt) {
    // Line one holds Name; line two holds Zip, a space and Title. The source has NAME and City:
    // NAME matches Name letter case aside, while Zip and Title go and leave their line break and
    // space, so "\r\n " remains.
    WriteProgramSetting("Merge Fields", (F("Name") + "\r\n" + F("Zip") + " " + F("Title")).c_str());
    Source({"NAME", "City"});
    // A formatted label is stored, to see that loading a trimmed layout drops it.
    WriteDataFile("KeltoWz2.DAT", "formatted label");
    ShowPage(PageId::frm05);
    EXPECT_EQ(EditorLayout(), F("Name") + "\r\n ");
    EXPECT_EQ(layoutPage().List1.ListIndex(), 0);

    Walk("click frm05.cmdNext\nexpect page frm06\n", false);
    // Next stores the trimmed layout, not the one that was stored before.
    EXPECT_EQ(Setting("Merge Fields"), F("Name") + "\r\n ");
    EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), "");  // the fields the source lacks were dropped
}

// Shown again, the page shows the remembered layout in the label's size, and what is inserted
// and typed after it in the same: the editor holds no other size.
TEST_F(FieldPagesTest, ARememberedLayoutAndWhatFollowsItStandInTheLabelsSize) {
    // The label font role: the default value is the face and "Size" the points; every character of
    // the editor must take both.
    const std::string role = SettingsKey + "Fonts\\Label";
    RegSetString(sys::HKEY_CURRENT_USER, role, "", "Book Antiqua");
    RegSetString(sys::HKEY_CURRENT_USER, role, "Size", "11");
    WriteProgramSetting("Merge Fields", (F("Name") + "\r\n" + F("City")).c_str());
    ShowPage(PageId::frm05);
    ter::SetTerCursorPos(layoutPage().TER.hWnd(), 1, 6, true);
    Walk("choose frm05.List1 \"Zip\"\nclick frm05.cmdInsFld\ntype \" x\"\n", false);
    EXPECT_EQ(EditorLayout(), F("Name") + "\r\n" + F("City") + F("Zip") + " x");
    const ter::Model& doc = layoutPage().TER.Kit().doc;
    // Each position is checked on its own, so a character in another face or size fails with its
    // position traced.
    for (int pos = 0; pos < doc.Size(); ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(doc.Font(doc.At(pos).font).face, "Book Antiqua");
        EXPECT_EQ(doc.Font(doc.At(pos).font).points, 11);
    }
}

// The one-label page's formatted label is made from the layout stored before: leaving the page
// with that layout unchanged keeps it, a changed layout drops it, so that it is made anew.
TEST_F(FieldPagesTest, LeavingWithTheLayoutUnchangedKeepsTheFormattedLabel) {
    // kept tells whether KeltoWz2.DAT still holds the formatted label. Leaving by Next or Back
    // with nothing changed keeps it; a new line, an inserted field or Clear All drops it,
    // whichever button leaves.
    struct Case {
        const char* walk;
        bool kept;
    } cases[] = {
        {"click frm05.cmdNext\nexpect page frm06\n", true},
        {"click frm05.cmdBack\nexpect page frm04\n", true},
        {"click frm05.cmdNL\nclick frm05.cmdNext\nexpect page frm06\n", false},
        {"click frm05.cmdInsFld\nclick frm05.cmdBack\nexpect page frm04\n", false},
        {"click frm05.cmdClearAll\nclick frm05.cmdNext\nexpect page frm06\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk);
        // Each case starts again from the same layout and label, since an earlier case may have
        // emptied the file.
        WriteProgramSetting("Merge Fields", (F("Name") + "\r\n" + F("City")).c_str());
        WriteDataFile("KeltoWz2.DAT", "formatted label");
        ShowPage(PageId::frm05);
        Walk(c.walk, false);
        EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), c.kept ? "formatted label" : "");
    }
}

TEST_F(FieldPagesTest, InsertFieldNewLineAndBackStoreTheLayoutWithoutItsFinalLineBreak) {
    ShowPage(PageId::frm05);
    // No layout is stored, so the editor is empty and there is nothing to delete or clear.
    EXPECT_FALSE(layoutPage().cmdDelFld.Enabled());
    EXPECT_FALSE(layoutPage().cmdClearAll.Enabled());
    // List1 starts on Name: Name is inserted and a new line made, then Zip is chosen and inserted
    // twice, then a last new line.
    Walk(
        "click frm05.cmdInsFld\nclick frm05.cmdNL\nchoose frm05.List1 \"Zip\"\nclick frm05.cmdInsFld\n"
        "click frm05.cmdInsFld\nclick frm05.cmdNL\n",
        false);
    // Index 3 is Zip in Name, Street, City, Zip.
    EXPECT_EQ(layoutPage().List1.ListIndex(), 3);                         // the last entry stays chosen
    EXPECT_EQ(EditorLayout(), F("Name") + "\r\n" + F("Zip") + F("Zip"));  // without the final line break
    EXPECT_TRUE(layoutPage().cmdClearAll.Enabled());
    Walk("click frm05.cmdBack\nexpect page frm04\n", false);
    // Back stores the layout the same way Next does, also without the final line break.
    EXPECT_EQ(Setting("Merge Fields"), F("Name") + "\r\n" + F("Zip") + F("Zip"));
}

TEST_F(FieldPagesTest, DeleteFieldTakesTheFieldAtTheCaretElseOnlyTheSelection) {
    struct Case {
        const char* what;
        std::string layout;
        int line, from, to;  // the selection, caret at its end
        std::string left;
    } cases[] = {
        {"caret in a field: the field and its line", F("Name") + "\r\n" + F("City") + " x", 0, 2, 2,
         F("City") + " x"},
        {"caret in a field with text beside it", "a " + F("City") + " x", 0, 3, 4, "a  x"},
        {"caret after a lone opening marker: the selection only", O + "Zip abc", 0, 5, 8, O + "Zip "},
        {"an earlier field is not reached", F("Name") + " abc", 0, 7, 10, F("Name") + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProgramSetting("Merge Fields", c.layout.c_str());
        Source({"Name", "City", "Zip"});
        ShowPage(PageId::frm05);
        frm05& page = layoutPage();
        // Equal ends give a bare caret; otherwise a selection with the caret at its end.
        if (c.from == c.to) {
            ter::SetTerCursorPos(page.TER.hWnd(), c.line, c.from, true);
        } else {
            ter::SelectTerText(page.TER.hWnd(), c.line, c.from, c.line, c.to, true);
        }
        page.cmdDelFld_Click();
        EXPECT_EQ(EditorLayout(), c.left);
        // Back unloads the page, so the next case shows it anew from the layout written for that
        // case.
        page.cmdBack_Click();
    }
}

// The right button brings up the edit menu with its items; Delete after Select All empties the
// layout.
TEST_F(FieldPagesTest, TheEditMenuComesUpWithItsItems) {
    WriteProgramSetting("Merge Fields", (F("Name") + " x").c_str());
    ShowPage(PageId::frm05);
    // The right click lands at 100, 100 inside the editor; popup picks the named item of the menu
    // that comes up.
    Walk("rclick frm05.TER 100 100\npopup \"Select All\"\n", false);
    int size = 0;
    // The selection is read back as text: Select All must have taken the whole layout.
    const int selection = ter::TerGetTextSel(layoutPage().TER.hWnd(), size);
    EXPECT_EQ(ter::HandleToStr(selection, size), F("Name") + " x");
    Walk("rclick frm05.TER 100 100\npopup \"Delete\"\n", false);
    EXPECT_EQ(EditorLayout(), "");
}

// Clear All empties the layout, unticks the box, stores "0" and disables itself, since nothing is
// left to clear.
TEST_F(FieldPagesTest, ClearAllUnticksThePostnetBox) {
    WriteProgramSetting("Use Postnet", "1");
    WriteProgramSetting("Merge Fields", F("Name").c_str());
    ShowPage(PageId::frm05);
    EXPECT_EQ(layoutPage().chkBarCode.Value(), 1);
    Walk("click frm05.cmdClearAll\n", false);
    EXPECT_EQ(EditorLayout(), "");
    EXPECT_EQ(layoutPage().chkBarCode.Value(), 0);
    EXPECT_EQ(Setting("Use Postnet"), "0");
    EXPECT_FALSE(layoutPage().cmdClearAll.Enabled());
}

TEST_F(FieldPagesTest, ThePostnetBoxIsTickedForAnyStoredNumberButZero) {
    // The stored text is taken as a number: "1", "5" and "-1" tick the box; "0", "" and "x" do
    // not.
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {"", 0}, {"5", 1}, {"-1", 1}, {"x", 0}};
    for (auto [stored, ticked] : cases) {
        SCOPED_TRACE(stored);
        WriteProgramSetting("Use Postnet", stored);
        ShowPage(PageId::frm05);
        EXPECT_EQ(layoutPage().chkBarCode.Value(), ticked);
        // The field layout page is left before the sample label page is shown, so each page reads
        // the setting on its own load.
        layoutPage().cmdBack_Click();
        ShowPage(PageId::frm09);
        EXPECT_EQ(SampleLabelPage().chkBarCode.Value(), ticked);
        SampleLabelPage().cmdBack_Click();
    }
}

TEST_F(FieldPagesTest, WithoutThePostnetFlagTheBoxIsHiddenAndUsePostnetZero) {
    WriteProgramSetting("Use Postnet", "1");
    // Without the flag the page hides the box and writes "0" over the stored "1".
    gLayout.Flags = 0;
    ShowPage(PageId::frm05);
    EXPECT_FALSE(layoutPage().chkBarCode.OwnVisible());
    EXPECT_EQ(Setting("Use Postnet"), "0");
}

}  // namespace

namespace {

// ---- Field layout page: a source that cannot be read ----

TEST_F(FieldPagesTest, ASourceThatCannotBeReadKeepsTheLayoutPageFromShowing) {
    struct Case {
        const char* source;
        int path;
        const char* ending;
    } cases[] = {
        {"C:\\T\\missing.csv", 0, "holds no data."},   // a file: 1640
        {"Contacts", 0, "may be damaged."},            // an address book: 1602
        {"C:\\T\\new list.rtf", 1, "holds no data."},  // the new list of path 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Path 0 takes its source from gDataSource and path 1 from gNewListFile.
        gWizPath = c.path;
        (c.path == 0 ? gDataSource : gNewListFile) = c.source;
        // The cache is emptied so the page must read the source itself, which fails for each of
        // these sources.
        gFieldsFile.clear();
        gFieldCount = 0;
        gFields.clear();
        // The history is cleared so LastShown is this case's message, and the queued OK answers
        // the box the failure brings up.
        op::ClearHistory();
        op::QueueMsgBoxAnswer(forms::vbOK, c.source);
        // The failure ends the page's load with an RtError, and the page stays unloaded.
        EXPECT_THROW(ShowPage(PageId::frm05), rt::RtError);
        EXPECT_FALSE(PageForm(PageId::frm05).Loaded());
        ASSERT_NE(op::LastShown(), nullptr);
        EXPECT_EQ(op::LastShown()->icon, 48);
        const std::string text = op::LastShown()->text;
        // Only the end of the message is compared: its last characters, as many as the expected
        // ending has.
        EXPECT_EQ(text.substr(text.size() - std::string(c.ending).size()), c.ending);
    }
}

// ---- Sample label page ----

TEST_F(FieldPagesTest, SampleLabelProposesTheTemplatesLayoutAndShowsTheFirstRecord) {
    // The first record: City is empty and Name holds an ampersand.
    gFields = {{"Name", "Ann & Bo"}, {"City", ""}, {"Zip", "12345"}};
    gFieldCount = 3;
    // The template's digits index the fields: 0 Name, 1 City, 2 Zip. 7 is beyond the last field
    // and adds nothing, so the proposed layout ends in Zip and a space.
    SetListFieldFormat([] { return true; }, [] { return std::string("0\r\n1\r\n2 7"); });
    ShowPage(PageId::frm09);
    frm09& page = SampleLabelPage();
    // The proposed layout is answered Yes by default: answer 1 and opt(0) chosen.
    EXPECT_EQ(gSampleAnswer, 1);
    EXPECT_TRUE(page.opt[0].Value());
    EXPECT_EQ(Setting("Merge Fields"), F("Name") + "\r\n" + F("City") + "\r\n" + F("Zip") + " ");
    // The caption doubles the ampersand and turns the two line breaks around the empty City into
    // one.
    EXPECT_EQ(page.lblRecord.Caption(), "Ann && Bo\r\n12345 ");

    // No: the field layout page, whose Back comes here again.
    Walk(
        "click frm09.opt(1)\nclick frm09.cmdNext\nexpect page frm05\nclick frm05.cmdBack\nexpect page "
        "frm09\n",
        false);
    // After Back the No answer is still chosen.
    EXPECT_TRUE(SampleLabelPage().opt[1].Value());
    // A stored layout is shown as it is.
    Walk("click frm09.opt(0)\ntick frm09.chkBarCode\nclick frm09.cmdNext\nexpect page frm15\n", false);
    // The box ticked on the sample label page is stored as "1" when Next leads on to the POSTNET
    // fields page.
    EXPECT_EQ(Setting("Use Postnet"), "1");
}

// ---- POSTNET fields page ----

TEST_F(FieldPagesTest, PostnetFieldsBackAndNextAgainKeepBothChoices) {
    // None of these names is a usual POSTNET name, and no names are stored, so Next stays disabled
    // until both boxes are chosen.
    Source({"Name", "Road", "Town", "PLZ"});
    WriteProgramSetting("Use Postnet", "1");
    ShowPage(PageId::frm05);
    Walk(
        "click frm05.cmdNext\nexpect page frm15\nexpect disabled frm15.cmdNext\n"
        "choose frm15.cbo(0) \"Road\"\nchoose frm15.cbo(1) \"PLZ\"\nexpect enabled frm15.cmdNext\n"
        "click frm15.cmdBack\nexpect page frm05\nclick frm05.cmdNext\nexpect page frm15\n"
        "expect text frm15.cbo(0) \"Road\"\nexpect text frm15.cbo(1) \"PLZ\"\nexpect enabled frm15.cmdNext\n"
        "click frm15.cmdNext\nexpect page frm06\n",
        false);
    // The two names are stored with a NUL byte between them, so the expected string is built with
    // its length, 8.
    EXPECT_EQ(Setting("Postnet Fields"), std::string("Road\0PLZ", 8));
}

// ---- Sets-per-sheet page ----

// Four entries of the many-entries page.
void FourEntries() { WriteDataFile("KeltoWz5.DAT", std::string("a\0b\0c\0d\0", 8)); }

// The maximum is the labels on a sheet divided by the entries, each entry counted twice when
// duplicated, and never below 1. On 3 x 10 = 30 labels: 30 / 4 = 7, 30 / 8 = 3, 30 / 40 = 0 which
// becomes 1, no entries gives 1, and one entry gives 30. Entries are NUL-terminated, so 40 NULs
// are 40 entries.
TEST_F(FieldPagesTest, TheMaximumIsTheSetsThatFitAndAtLeastOne) {
    struct Case {
        const char* what;
        std::string entries;
        bool duplicate;
        int across, down;
        int maximum;
    } cases[] = {
        {"3 x 10, four entries", std::string("a\0b\0c\0d\0", 8), false, 3, 10, 7},
        {"each entry twice", std::string("a\0b\0c\0d\0", 8), true, 3, 10, 3},
        {"more entries than labels", std::string(40, '\0'), false, 3, 10, 1},
        {"no entries", "", false, 3, 10, 1},
        {"one entry", std::string("a\0", 2), false, 3, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDataFile("KeltoWz5.DAT", c.entries);
        gDuplicateLabels = c.duplicate;
        gLayout.Across = static_cast<std::int16_t>(c.across);
        gLayout.Down = static_cast<std::int16_t>(c.down);
        EXPECT_EQ(GetMaxValue(), c.maximum);
    }
}

// Sets above 7 become 7. An empty, zero or negative count chooses "as many as fit", disables the
// box and shows 7. The order is written back as 0 or 1: here "1", "5", "-1" and "1.2" give 1,
// while "0", "" and "0.4" give 0.
TEST_F(FieldPagesTest, StoredSetsAndOrderAreBroughtIntoRange) {
    FourEntries();  // maximum 7
    struct Case {
        const char *sets, *order;
        bool asManyAsFit;
        const char* shown;
        int orderShown;
    } cases[] = {
        {"3", "0", false, "3", 0},   {"12", "1", false, "7", 1}, {"99999999999", "", false, "7", 0},
        {"", "5", true, "7", 1},     {"0", "-1", true, "7", 1},  {"-4", "1.2", true, "7", 1},
        {"7", "0.4", false, "7", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sets) + " / " + c.order);
        WriteProgramSetting("Replicate Sets", c.sets);
        WriteProgramSetting("Replicate Order", c.order);
        // gSetsOption is reset in each case, so the option shown comes from the stored values of
        // that case alone.
        gSetsOption = 0;
        ShowPage(PageId::frm13);
        frm13& page = SetsPerSheetPage();
        EXPECT_EQ(page.opt[1].Value(), c.asManyAsFit);
        EXPECT_EQ(page.txtSets.Enabled(), !c.asManyAsFit);
        EXPECT_EQ(page.txtSets.Text(), c.shown);
        EXPECT_EQ(Setting("Replicate Sets"), c.shown);
        EXPECT_TRUE(page.optOrder[c.orderShown].Value());
        EXPECT_EQ(Setting("Replicate Order"), std::to_string(c.orderShown));
        // With a maximum of 7 the box takes a single character.
        EXPECT_EQ(page.txtSets.MaxLength(), 1);
        page.cmdBack_Click();
    }
}

TEST_F(FieldPagesTest, TheSpinButtonAndArrowsStepTheBoxWithinRange) {
    FourEntries();  // maximum 7
    WriteProgramSetting("Replicate Sets", "3");
    ShowPage(PageId::frm13);
    frm13& page = SetsPerSheetPage();
    // A point 30 twips above the bottom of the spin picture; pressing there steps the box down.
    const float lower = page.picSpin.Height - 30;
    // Four Ups take 3 to 7, the maximum.
    Walk("type frm13.txtSets \"{Up}{Up}{Up}{Up}\"\nexpect text frm13.txtSets \"7\"\n", false);
    const int beeps = forms::BeepCount();
    Walk("type frm13.txtSets \"{Up}\"\n", false);
    EXPECT_EQ(forms::BeepCount(), beeps + 1);  // up at the maximum
    // The press steps to 6 at once; held through the wait, the timer steps on down to 1.
    Walk("press frm13.picSpin 60 " + std::to_string(static_cast<int>(lower)) +
             "\nexpect text frm13.txtSets \"6\"\nwait 2\nexpect text frm13.txtSets \"1\"\n"
             "release frm13.picSpin\n",
         false);
    // More than two beeps: the held timer beeps again at each tick once it stands at 1.
    EXPECT_GT(forms::BeepCount(), beeps + 2);  // ticks at 1 beep
    EXPECT_EQ(Setting("Replicate Sets"), "1");
    // Releasing stops the spin timer, and the last value shown is stored.
    EXPECT_FALSE(page.tmrSpin.Enabled());
}

// The finish page as far as these tests need it: what "Replicate Sets" holds when it loads.
class FinishProbe : public WizardPage {
public:
    // It stands in for the finish page frm07 and keeps what "Replicate Sets" held when it loaded.
    FinishProbe() : WizardPage("frm07") {}
    void Form_Load() override { setsAtLoad = ReadProgramSetting("Replicate Sets"); }
    std::string setsAtLoad;
};

// The box holds "3", which the three backspaces erase. 9 becomes the maximum 7, zero and an empty
// box become 1, and the letter is dropped so 5 stays.
TEST_F(FieldPagesTest, NextBringsTheTypedNumberIntoRangeFirst) {
    FourEntries();  // maximum 7
    struct Case {
        const char* what;
        const char* typing;
        const char* stored;
    } cases[] = {
        {"above the maximum, Enter", "{BS 3}9{Enter}", "7"},
        {"zero, Enter", "{BS 3}0{Enter}", "1"},
        {"an empty box, Enter", "{BS 3}{Enter}", "1"},
        {"letters are dropped", "{BS 3}x5{Enter}", "5"},
    };
    FinishProbe finish;
    // Page frm07 is this probe, so Next from the sets page loads it.
    SetPageForm(PageId::frm07, [&finish]() -> forms::Form& { return finish; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProgramSetting("Replicate Sets", "3");
        ShowPage(PageId::frm13);
        Walk(std::string("type frm13.txtSets \"") + c.typing + "\"\nexpect page frm07\n", false);
        EXPECT_EQ(finish.setsAtLoad, c.stored);
        EXPECT_EQ(Setting("Replicate Sets"), c.stored);
        // The probe is unloaded so the next case's Next loads it again and records anew.
        finish.Unload();
    }
}

}  // namespace
