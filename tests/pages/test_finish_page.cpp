// The finish page: what it hands to the builder for each creation method, the repetition of
// the many-entries cells, the preview and its document, Finish, and the slow-preview notice.
#include <gtest/gtest.h>

#include <set>

#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Word8.h"
#include "engine/wz_Kelto.h"
#include "pages/PageWord.h"
#include "pages/WizardPages.h"
#include "pages/frm07.h"
#include "platform/system/helpviewer.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

// What one build was given.
struct Build {
    std::string from, to, fromV, toV, dataFile, query;
    bool operator==(const Build&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Build& b) {
    auto show = [](std::string s) {
        for (char& c : s) c = c == '\0' ? '|' : c;
        return "\"" + s + "\"";
    };
    return os << "{" << show(b.from) << ", " << show(b.to) << ", " << show(b.fromV) << ", " << show(b.toV)
              << ", " << show(b.dataFile) << ", " << show(b.query) << "}";
}

// The word processor as the finish page sees it: each build makes a document "LabelsN" and
// makes it active; the user's own document "Letter" is open from the start.
class FinishPageTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        LabelLayout product = Product("KP-1030", "Address labels");
        product.HelpTopic = 3001;
        WriteProducts({product});
        ConnectWord();
        ASSERT_TRUE(Start());
    }

    void ConnectWord() {
        PageWordLink& w = PageWord();
        w.dispLabelMakeRTF = [this](const LabelLayout&, std::string& from, std::string& to,
                                    std::string& fromV, std::string& toV, std::string& dataFile,
                                    std::string& query) {
            builds.push_back({from, to, fromV, toV, dataFile, query});
            active = "Labels" + std::to_string(builds.size());
            open.insert(active);
            gMergeNoResult = !buildSucceeds && mergeNoResult;
            return buildSucceeds;
        };
        w.dispPrintPreview = [this](forms::Form&) { ++previews; };
        w.dispCloseNoSave = [this] {
            closed.push_back(active);
            open.erase(active);
            active = "Letter";
        };
        w.dispActiveDocName = [this] { return active; };
        w.dispIsDocumentOpen = [this](const std::string& name) { return open.count(name) != 0; };
    }

    // The finish page shown at the end of the road of that creation method.
    void ToFinish(int wizPath) {
        gWizPath = wizPath;
        ShowPage(PageId::frm07);
    }

    std::vector<Build> builds;
    std::vector<std::string> closed;
    std::set<std::string> open{"Letter"};
    std::string active = "Letter";
    int previews = 0;
    bool buildSucceeds = true;
    bool mergeNoResult = false;  // a failed build is a merge that no record matched
};

TEST_F(FinishPageTest, HandsTheBuilderTheTextsOfTheCreationMethod) {
    const std::string z(1, '\0');
    WriteDataFile("KeltoWz1.DAT", "ra");
    WriteDataFile("KeltoWz2.DAT", "label");
    WriteDataFile("KeltoWz3.DAT", "r1" + z + "r2" + z);
    WriteDataFile("KeltoWz4.DAT", "a1" + z + "a2" + z);
    WriteDataFile("KeltoWz5.DAT", "e1" + z + "e2" + z);
    WriteProgramSetting("Single VertCtr To", "-1");
    WriteProgramSetting("Single VertCtr RA", "0");
    WriteProgramSetting("Replicate Sets", "2");
    gDataSource = "C:\\Data\\list.csv";
    gDataQuery = "csv";
    gNewListFile = "C:\\Data\\new.rtf";
    gMultVertCtrRA = "10";
    gMultVertCtrTo = "01";
    gMultVertCtrIndex = "1";
    struct Case {
        int wizPath;
        bool ra, tab;
        Build expected;
    };
    const Case cases[] = {
        {0, true, false, {"ra", "label", "0", "1", "C:\\Data\\list.csv", "csv"}},
        {1, false, false, {"", "label", "0", "1", "C:\\Data\\new.rtf", ""}},
        {3, false, false, {"", "label", "0", "1", "", ""}},
        {2, true, false, {"r1" + z + "r2" + z, "a1" + z + "a2" + z, "10", "01", "", ""}},
        {2, false, false, {"", "a1" + z + "a2" + z, "10", "01", "", ""}},
        // Whole sets, twice; the single digit padded to both cells.
        {4, true, false, {"", "e1" + z + "e2" + z + "e1" + z + "e2" + z, "", "1111", "", ""}},
        {4, false, true, {"", "e1" + z + "e2" + z, "", "1", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "path " << c.wizPath << (c.ra ? ", RA" : "") << (c.tab ? ", tabs" : ""));
        gRALabel = c.ra;
        gTabMode = c.tab;
        gToVertCtr = 0;
        gWizPath = c.wizPath;
        builds.clear();
        FinishPage().DoWork();
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0], c.expected);
    }
    gWizPath = 3;
    FinishPage().DoWork();
    EXPECT_EQ(gToVertCtr, -1);  // what the builder reads too
}

TEST_F(FinishPageTest, RepeatsTheEntriesForTheSetsPerSheet) {
    const std::string z(1, '\0');
    auto cells = [&](std::initializer_list<const char*> texts) {
        std::string s;
        for (const char* t : texts) s += std::string(t) + z;
        return s;
    };
    struct Case {
        const char* what;
        bool duplicate;
        const char *sets, *order;
        std::string to, digits;
        std::string expectedTo, expectedDigits;
    };
    const Case cases[] = {
        {"each entry twice, in a row", true, "2", "1", cells({"a", "b"}), "10",
         cells({"a", "a", "a", "a", "b", "b", "b", "b"}), "11110000"},
        {"each entry twice, whole sets", true, "2", "0", cells({"a", "b"}), "10",
         cells({"a", "a", "b", "b", "a", "a", "b", "b"}), "11001100"},
        {"three sets in a row", false, "3", "1", cells({"a", "b"}), "10",
         cells({"a", "a", "a", "b", "b", "b"}), "111000"},
        {"a single digit for three cells", true, "1", "0", cells({"a", "b", "c"}), "1",
         cells({"a", "a", "b", "b", "c", "c"}), "111111"},
        {"no digits at all: top", false, "1", "0", cells({"a", "b"}), "", cells({"a", "b"}), "00"},
        // 3 x 10 places on the sheet: 15 sets of two.
        {"no sets stored: as many as fit", false, "0", "0", cells({"a", "b"}), "10", "", ""},
        {"no cells", false, "2", "0", "", "1", "", "1"},
    };
    gLayout = Product("KP-1030", "Address labels");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProgramSetting("Replicate Sets", c.sets);
        WriteProgramSetting("Replicate Order", c.order);
        std::string to = c.to, digits = c.digits;
        if (c.duplicate) FinishPage().DuplicateEachLabel(to, digits);
        FinishPage().ReplicateCells(to, digits);
        if (std::string(c.sets) == "0") {
            EXPECT_EQ(CountOccurrences(to, z), 30);
            EXPECT_EQ(digits.size(), 30u);
            EXPECT_EQ(digits.substr(0, 4), "1010");
        } else {
            EXPECT_EQ(to, c.expectedTo);
            EXPECT_EQ(digits, c.expectedDigits);
        }
    }
    // A mini-sheet product fits as many sets as the sets-per-sheet page offers: its grid's.
    gMiniSheets = true;
    WriteProgramSetting("Replicate Sets", "0");
    std::string to = cells({"a", "b"}), digits = "10";
    FinishPage().ReplicateCells(to, digits);
    EXPECT_EQ(CountOccurrences(to, z), 30);
    EXPECT_EQ(SetsThatFit(2), 15);
}

TEST_F(FinishPageTest, PreviewBuildsOnceAndBackClosesOnlyThePreviewsDocument) {
    ToFinish(3);
    Walk(R"(
        expect page frm07
        untick frm07.chkShowHelp
        click frm07.cmdPreview
        click frm07.cmdPreview
        expect enabled frm07.cmdDone
        click frm07.cmdBack
        expect page frm06
    )",
         false);
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(closed, std::vector<std::string>{"Labels1"});
    EXPECT_EQ(gPreviewState, 0);
    EXPECT_EQ(ReadProgramSetting("ShowPrintingHelp"), "0");

    // The user went to a document of their own after the preview: Back leaves it alone.
    ToFinish(3);
    Walk("click frm07.cmdPreview\n", false);
    active = "Letter";
    Walk("click frm07.cmdBack\nexpect page frm06\n", false);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(open.count("Letter"));
}

TEST_F(FinishPageTest, FinishKeepsThePreviewedDocumentOrBuildsAnewWhenItWasClosed) {
    ToFinish(3);
    Walk("click frm07.cmdPreview\nclick frm07.cmdDone\nexpect ended\n", false);
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_TRUE(gFinished);
    bool productHelp = false;
    for (const sys::HelpCall& call : sys::HelpCalls()) productHelp = productHelp || call.data == 3001;
    EXPECT_TRUE(productHelp);

    ASSERT_TRUE(Restart());
    ConnectWord();
    ToFinish(3);
    Walk("click frm07.cmdPreview\n", false);
    open.erase("Labels2");  // the user closed the preview's document in the word processor
    active = "Letter";
    Walk("click frm07.cmdDone\nexpect ended\n", false);
    EXPECT_EQ(builds.size(), 3u);
}

TEST_F(FinishPageTest, AFailedBuildEndsTheRun) {
    buildSucceeds = false;
    ToFinish(3);
    Walk("click frm07.cmdDone\nexpect ended\n", false);
    EXPECT_FALSE(gFinished);
}

// A merge that no record matched: the word processor said so; Finish and Preview leave the page
// as it was, ready for another try.
TEST_F(FinishPageTest, AMergeWithoutResultKeepsThePage) {
    buildSucceeds = false;
    mergeNoResult = true;
    WriteProgramSetting("NoShowSlowPreview", "1");
    ToFinish(0);
    Walk(R"(
        click frm07.cmdDone
        expect page frm07
        expect enabled frm07.cmdDone
        click frm07.cmdPreview
        expect page frm07
        expect enabled frm07.cmdPreview
    )",
         false);
    EXPECT_EQ(builds.size(), 2u);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(gPreviewState, 0);
    EXPECT_FALSE(gFinished);

    buildSucceeds = true;
    Walk("click frm07.cmdDone\nexpect ended\n", false);
    EXPECT_TRUE(gFinished);
}

TEST_F(FinishPageTest, TheSlowPreviewNoticeComesBeforeAPreviewOfExistingData) {
    ToFinish(0);
    Walk(R"(
        click frm07.cmdPreview
        expect text frmMsg.cmd(1) "Cancel"
        click frmMsg.cmd(1)
        expect page frm07
        expect enabled frm07.cmdDone
    )",
         false);
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(gPreviewState, 0);
    Walk("click frm07.cmdPreview\ntick frmMsg.chk\nclick frmMsg.cmd(0)\n", false);
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_EQ(ReadProgramSetting("NoShowSlowPreview"), "1");
    Walk("click frm07.cmdBack\nclick frm06.cmdBack\n", false);
}

}  // namespace
