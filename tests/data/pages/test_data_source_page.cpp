// The data-source page walked from the welcome page: sources chosen through the Open dialog
// and the address-book dialog, read on Next, and the saved field layout kept until the page
// moves on with another source.
#include <gtest/gtest.h>

#include "data/pages/AddressBook.h"
#include "data/pages/DataPages.h"
#include "data/pages/DataSource.h"
#include "data/pages/frm04.h"
#include "engine/Fields.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "platform/forms/msgbox.h"
#include "platform/system/regstore.h"
#include "tests/data/pages/datapages_test_support.h"
#include "tests/pages/pages_test_support.h"
#include "tests/support/test_machine.h"

using namespace kelto;

namespace {

const std::string kDocs = "C:\\My Documents\\";

class DataSourcePageTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        InstallAddressDataPages();
        WriteProducts({pagestest::Product("KP-1030", "Address labels")});
        testsupport::WriteMachineFile(kDocs + "people.csv", "Name,Town\r\nAnn,Oslo\r\n");
        testsupport::WriteMachineFile(kDocs + "people.txt", "Name\tTown\r\nBob\tRome\r\n");
        testsupport::WriteMachineFile(kDocs + "list.rtf", datapagestest::ListText({{"Name"}, {"Smith"}}));
        testsupport::WriteMachineFile(kDocs + "empty.rtf", datapagestest::ListText({{"Name"}}));
        testsupport::WriteMachineFile(kDocs + "sheet.xyz", "?");
    }
    // From the welcome page to the data-source page with existing data.
    static std::string ToDataSourcePage() {
        return "click frm01.cmdNext\nclick frm02.cmdNext\nclick frm03.opt(0)\nclick frm03.cmdNext\n"
               "expect page frm04\n";
    }
    // Settings that belong to the data file chosen before.
    static void SavedLayoutOf(const std::string& dataFile) {
        WriteProgramSetting("Data File", dataFile.c_str());
        WriteProgramSetting("Merge Fields", "Name");
    }
};

TEST_F(DataSourcePageTest, CommaAndTabFilesThroughTheOpenDialog) {
    struct Case {
        const char* file;
        const char* firstValue;
    };
    SavedLayoutOf(kDocs + "old.csv");
    std::string script = ToDataSourcePage();
    for (const Case c : {Case{"people.csv", "Ann"}, Case{"people.txt", "Bob"}}) {
        SCOPED_TRACE(c.file);
        Walk(script + "click frm04.cmdOpen\nfile \"" + kDocs + c.file +
                 "\"\nexpect enabled frm04.cmdNext\nexpect disabled frm04.cmdView\nclick frm04.cmdNext\n"
                 "expect page frm05\n",
             script == ToDataSourcePage());
        ASSERT_EQ(gFieldCount, 2);
        EXPECT_EQ(gFields[0].Value, c.firstValue);
        EXPECT_EQ(gDataSource, kDocs + c.file);
        EXPECT_EQ(ReadProgramSetting("Data File"), kDocs + c.file);
        EXPECT_EQ(ReadProgramSetting("Merge Fields"), "");
        WriteProgramSetting("Merge Fields", "Name");
        script = "click frm05.cmdBack\nexpect page frm04\n";
    }
}

// A source that cannot be read keeps the page and the old source's layout.
TEST_F(DataSourcePageTest, AnUnreadableSourceLosesNothing) {
    SavedLayoutOf(kDocs + "list.rtf");
    Walk(ToDataSourcePage() + "click frm04.cmdOpen\nfile \"" + kDocs +
         "empty.rtf\"\nexpect enabled frm04.cmdView\nclick frm04.cmdNext\n"
         "expect message \"holds no addresses\"\nexpect page frm04\n");
    EXPECT_EQ(ReadProgramSetting("Data File"), kDocs + "list.rtf");
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "Name");
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
}

// Back with the data file selected, as when the page is just opened, keeps its layout;
// another selection empties it.
TEST_F(DataSourcePageTest, BackComparesWithTheDataFile) {
    SavedLayoutOf(kDocs + "list.rtf");
    Walk(ToDataSourcePage() + "click frm04.cmdOpen\nfile \"" + kDocs +
         "list.rtf\"\nclick frm04.cmdBack\nexpect page frm03\n");
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "Name");
    Walk("click frm03.cmdNext\nexpect page frm04\nclick frm04.cmdOpen\nfile \"" + kDocs +
             "people.csv\"\nclick frm04.cmdBack\nexpect page frm03\n",
         false);
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "");
}

TEST_F(DataSourcePageTest, UnknownKindsAreRefusedWithTheNormalPointer) {
    Walk(ToDataSourcePage() + "click frm04.cmdOpen\nfile \"" + kDocs +
         "sheet.xyz\"\nexpect message \"not a kind of data file\"\nexpect disabled frm04.cmdNext\n");
    EXPECT_EQ(DataSourcePage().List1.ListCount(), 0);
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
}

// The address-book dialog offers the kinds whose converter is installed; a cancelled dialog
// leaves the page's choice as it was.
TEST_F(DataSourcePageTest, AddressBookDialog) {
    RegSetString(sys::HKEY_CURRENT_USER,
                 "Software\\Microsoft\\Office\\9.0\\Word\\Text Converters\\Import\\MSPAB", "Extensions",
                 "pab");
    Walk(ToDataSourcePage() + "click frm04.cmdOpen\nfile \"" + kDocs +
         "people.csv\"\nclick frm04.cmdUseAB\nexpect text frmUseAB.List1 \"Personal Address Book\tpab\"\n"
         "click frmUseAB.cmdCancel\nexpect text frm04.List1 \"people.csv\ta\t" +
         kDocs + "\t\"\n");
    EXPECT_EQ(DataSourcePage().List1.ListCount(), 1);
    Walk("click frm04.cmdUseAB\nclick frmUseAB.cmdOK\nclick frm04.cmdNext\nexpect page frm05\n", false);
    EXPECT_EQ(gDataSource, "Personal Address Book");
    EXPECT_EQ(gDataQuery, "pab");
}

// Another table of the same database is another source.
TEST_F(DataSourcePageTest, AnotherTableIsAnotherSource) {
    const std::string db = kDocs + "shop.mdb";
    const std::string customers = DataFileKey(db, "TABLE Customers\tSELECT * FROM [Customers]\t");
    const std::string orders = DataFileKey(db, "TABLE Orders\tSELECT * FROM [Orders]\t");
    SavedLayoutOf(customers);
    AB_DataFileChanged(customers);
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "Name");
    AB_DataFileChanged(orders);
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "");
    EXPECT_EQ(ReadProgramSetting("Data File"), orders);
}

}  // namespace
