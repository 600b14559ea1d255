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
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

const std::string kSource = "C:\\T\\addresses.csv";
const std::string O = "\xAB", C = "\xBB";  // the markers of a Western code page
std::string F(const std::string& name) { return O + name + C; }

class FieldPagesTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        WriteProducts({Product("KT-5160", "Address labels")});
        ASSERT_TRUE(Start());
        InstallFieldPages();
        gLayout = Product("KT-5160", "Address labels");
        gLayout.Flags = kFlagPostnet;
        gWizPath = 0;
        gDataSource = kSource;
        Source({"Name", "Street", "City", "Zip"});
    }
    // The source's fields, as the word processor read them.
    void Source(const std::vector<std::string>& names) {
        gFields.clear();
        for (const std::string& n : names) gFields.push_back({n, "v" + n});
        gFieldCount = static_cast<int>(gFields.size());
        gFieldsFile = kSource;
    }
    std::string Setting(const char* name) { return ReadProgramSetting(name); }
    frm05& layoutPage() { return FieldLayoutPage(); }
    std::string EditorLayout() { return ReadFieldLayout(layoutPage().TER); }
};

// ---- Field layout page ----

TEST_F(FieldPagesTest, LayoutLoadsWithoutTheFieldsTheSourceLacksAndNextStoresIt) {
    WriteProgramSetting("Merge Fields", (F("Name") + "\r\n" + F("Zip") + " " + F("Title")).c_str());
    Source({"NAME", "City"});
    WriteDataFile("KeltoWz2.DAT", "formatted label");
    ShowPage(PageId::frm05);
    EXPECT_EQ(EditorLayout(), F("Name") + "\r\n ");
    EXPECT_EQ(layoutPage().List1.ListIndex(), 0);

    Walk("click frm05.cmdNext\nexpect page frm06\n", false);
    EXPECT_EQ(Setting("Merge Fields"), F("Name") + "\r\n ");
    EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), "");  // also when the layout did not change
}

TEST_F(FieldPagesTest, InsertFieldNewLineAndBackStoreTheLayoutWithoutItsFinalLineBreak) {
    ShowPage(PageId::frm05);
    EXPECT_FALSE(layoutPage().cmdDelFld.Enabled());
    EXPECT_FALSE(layoutPage().cmdClearAll.Enabled());
    Walk("click frm05.cmdInsFld\nclick frm05.cmdNL\nchoose frm05.List1 \"Zip\"\nclick frm05.cmdInsFld\n"
         "click frm05.cmdInsFld\nclick frm05.cmdNL\n",
         false);
    EXPECT_EQ(layoutPage().List1.ListIndex(), 3);  // the last entry stays chosen
    EXPECT_EQ(EditorLayout(), F("Name") + "\r\n" + F("Zip") + F("Zip"));  // without the final line break
    EXPECT_TRUE(layoutPage().cmdClearAll.Enabled());
    Walk("click frm05.cmdBack\nexpect page frm04\n", false);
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
        if (c.from == c.to) {
            ter::SetTerCursorPos(page.TER.hWnd(), c.line, c.from, true);
        } else {
            ter::SelectTerText(page.TER.hWnd(), c.line, c.from, c.line, c.to, true);
        }
        page.cmdDelFld_Click();
        EXPECT_EQ(EditorLayout(), c.left);
        page.cmdBack_Click();
    }
}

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

TEST_F(FieldPagesTest, WithoutThePostnetFlagTheBoxIsHiddenAndUsePostnetZero) {
    WriteProgramSetting("Use Postnet", "1");
    gLayout.Flags = 0;
    ShowPage(PageId::frm05);
    EXPECT_FALSE(layoutPage().chkBarCode.OwnVisible());
    EXPECT_EQ(Setting("Use Postnet"), "0");
}

}  // namespace
