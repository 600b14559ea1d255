// Access tables: opening a database, the table-choice dialog, a table's field names, and the
// failures, on real databases of both Jet versions and on fake ones for what no real file
// shows (a user table named "msys...", a name with "]", a hidden table, a table gone since).
#include <gtest/gtest.h>

#include <cstdint>

#include "data/DAO_Module.h"
#include "data/frmSelTable.h"
#include "platform/dao/control.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "tests/data/data_test_support.h"
#include "tests/support/temp_dir.h"

using namespace kelto;
using namespace testsupport;

namespace {

using Names = std::vector<std::string>;

class DaoModuleTest : public DataTest {
protected:
    // The fixture copied into the machine; "" when it is absent.
    std::string Fixture(const std::string& name) {
        std::string host = FixturePath("mdb/" + name);
        return host.empty() ? "" : PutFile(name, ReadHostFile(host));
    }
    // Runs daoChooseTable with the script's steps; keeps what the list held at its first click.
    std::string Choose(const std::string& script) {
        EXPECT_TRUE(op::QueueScript(script));
        frmSelTable& form = *gfrmSelTable;
        form.List1.Click = [&form, this] {
            if (listed.empty()) {
                for (int i = 0; i < form.List1.ListCount(); ++i) listed.push_back(form.List1.List(i));
            }
            form.List1_Click();
        };
        return daoChooseTable(form);
    }
    static Names FieldNames() {
        Names names;
        for (const auto& f : gFields) names.push_back(f.Name + "=" + f.Value);
        return names;
    }
    Names listed;
};

#define REQUIRE_FIXTURE(path, name)   \
    std::string path = Fixture(name); \
    if (path.empty()) GTEST_SKIP() << "fixture mdb/" name " is absent"

// A Jet 3 database with the catalogue's flags of a table changed. The catalogue (MSysObjects,
// whose definition is page 2) keeps each object's row on its data pages; the row's fixed part
// ends with the 4 bytes of Flags, right before the object's name. "" when the name is not there.
std::string WithCatalogueFlags(std::string db, const std::string& table, std::uint32_t flags) {
    constexpr std::size_t kPage = 2048;
    for (std::size_t at = db.find(table); at != std::string::npos; at = db.find(table, at + 1)) {
        const std::size_t page = at / kPage * kPage;
        if (db[page] != 0x01 || db.compare(page + 4, 4, std::string("\x02\0\0\0", 4)) != 0 || at < page + 12)
            continue;
        for (int i = 0; i < 4; ++i) db[at - 4 + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
        return db;
    }
    return "";
}

TEST_F(DaoModuleTest, ChoosingATableOfAJet3Database) {
    REQUIRE_FIXTURE(path, "V1997-test.mdb");
    ASSERT_TRUE(daoOpenDatabase(path));
    EXPECT_EQ(Choose("expect disabled frmSelTable.cmdOK\n"
                     "choose frmSelTable.List1 \"Table2\"\n"
                     "expect enabled frmSelTable.cmdOK\n"
                     "click frmSelTable.cmdOK\n"),
              "Table2");
    EXPECT_EQ(listed, (Names{"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(Choose("choose frmSelTable.List1 \"Table3\"\ndblclick frmSelTable.List1\n"), "Table3");
    gFieldCount = daoGetFieldNames(gFields, "Table1");
    EXPECT_EQ(gFieldCount, 9);
    EXPECT_EQ(FieldNames(), (Names{"A=", "B=", "C=", "D=", "E=", "F=", "G=", "H=", "I="}));
    daoCloseDatabase();
    EXPECT_FALSE(gDaoDatabase);
    EXPECT_FALSE(gDaoWorkspace);
    EXPECT_TRUE(op::History().empty());
}

// Tables the catalogue marks as the engine's own or as hidden (a database's internal tables,
// whatever their names) are not offered.
TEST_F(DaoModuleTest, TablesTheCatalogueHidesAreNotOffered) {
    const std::string host = FixturePath("mdb/V1997-test.mdb");
    if (host.empty()) GTEST_SKIP() << "fixture mdb/V1997-test.mdb is absent";
    const std::string bytes =
        WithCatalogueFlags(WithCatalogueFlags(ReadHostFile(host), "Table3", 0x80000002u), "Table4", 0x8);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(daoOpenDatabase(PutFile("hiding.mdb", bytes)));
    EXPECT_EQ(Choose("choose frmSelTable.List1 \"Table2\"\nclick frmSelTable.cmdOK\n"), "Table2");
    EXPECT_EQ(listed, (Names{"Table1", "Table2"}));
    daoCloseDatabase();
}

TEST_F(DaoModuleTest, OnlySystemTablesLeaveOnlyCancel) {
    REQUIRE_FIXTURE(path, "V2000-empty.mdb");
    ASSERT_TRUE(daoOpenDatabase(path));
    EXPECT_EQ(Choose("expect disabled frmSelTable.cmdOK\nclick frmSelTable.Cancel\n"), "");
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(gfrmSelTable->List1.ListCount(), 0);
    daoCloseDatabase();
}

TEST_F(DaoModuleTest, FieldNamesOfAJet4Table) {
    REQUIRE_FIXTURE(path, "V2000-numeric.mdb");
    ASSERT_TRUE(daoOpenDatabase(path));
    EXPECT_EQ(daoGetFieldNames(gFields, "test"), 7);
    EXPECT_EQ(FieldNames(), (Names{"col1=", "col2=", "col3=", "col4=", "col5=", "col6=", "col7="}));
    daoCloseDatabase();
}

TEST_F(DaoModuleTest, ProtectedDatabaseShowsTheErrorAndLeavesNothingOpen) {
    REQUIRE_FIXTURE(path, "V2000_with-password.mdb");
    op::QueueMsgBoxAnswer(forms::vbOK, "Error #3031\r\n\r\nNot a valid password.");
    EXPECT_FALSE(daoOpenDatabase(path));
    EXPECT_EQ(op::LastShown()->icon, forms::vbExclamation);
    EXPECT_FALSE(gDaoDatabase);
    EXPECT_FALSE(gDaoWorkspace);
}

TEST_F(DaoModuleTest, FilesThatCannotBeOpened) {
    PutFile("list.mdb", "Name\tStreet\r\n");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {{"C:\\data\\missing.mdb", "Error #3024\r\n\r\nCould not find file"},
                 {"C:\\data\\list.mdb", "Error #3343\r\n\r\nUnrecognized database format"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        op::QueueMsgBoxAnswer(forms::vbOK, c.message);
        EXPECT_FALSE(daoOpenDatabase(c.path));
        EXPECT_FALSE(gDaoWorkspace);
    }
}

TEST_F(DaoModuleTest, TablesOfAFakeDatabase) {
    dao::SetFakeDatabase("C:\\data\\fake.mdb",
                         {{"MSysObjects", true, {"Id"}, {}},
                          {"msysUsers", false, {"First Name", "Last  Name"}, {{"Ann", "Lee"}}},
                          {"Odd]Name", false, {"X"}, {}},
                          {"MSysLocal", false, {"Y"}, {}},
                          {"f_5C3A9E0B_Data", false, {"Value"}, {}, true},
                          {"~TMPCLP7201", true, {"W"}, {}},
                          {"Plain", false, {"Z"}, {}}});
    ASSERT_TRUE(daoOpenDatabase("C:\\data\\fake.mdb"));
    EXPECT_EQ(Choose("click frmSelTable.Cancel\n"), "");
    listed.clear();
    EXPECT_EQ(Choose("choose frmSelTable.List1 \"msysUsers\"\nclick frmSelTable.cmdOK\n"), "msysUsers");
    EXPECT_EQ(listed, (Names{"msysUsers", "Plain"}));  // once each, though shown twice
    // Spaces become "_"; the values stay empty.
    EXPECT_EQ(daoGetFieldNames(gFields, "msysUsers"), 2);
    EXPECT_EQ(FieldNames(), (Names{"First_Name=", "Last__Name="}));
    daoCloseDatabase();
}

TEST_F(DaoModuleTest, TableGoneSinceShowsTheErrorAndGivesNoFields) {
    dao::SetFakeDatabase("C:\\data\\fake.mdb", {{"People", false, {"Name"}, {}}});
    ASSERT_TRUE(daoOpenDatabase("C:\\data\\fake.mdb"));
    dao::RemoveFakeTable("C:\\data\\fake.mdb", "People");
    gFields = {{"Old", "x"}};
    op::QueueMsgBoxAnswer(forms::vbOK, "Error #3078");
    EXPECT_EQ(daoGetFieldNames(gFields, "People"), 0);
    EXPECT_EQ(op::LastShown()->icon, forms::vbExclamation);
    EXPECT_TRUE(gFields.empty());
    // An empty name does nothing at all.
    gFields = {{"Kept", ""}};
    EXPECT_EQ(daoGetFieldNames(gFields, ""), 0);
    EXPECT_EQ(gFields.size(), 1u);
    daoCloseDatabase();
    EXPECT_EQ(op::History().size(), 1u);
}

TEST_F(DaoModuleTest, ClosingWhatIsNotOpenReportsEachFailureOnce) {
    op::QueueMsgBoxAnswer(forms::vbOK, "Error #91");
    op::QueueMsgBoxAnswer(forms::vbOK, "Error #91");
    daoCloseDatabase();
    ASSERT_EQ(op::History().size(), 2u);
    EXPECT_EQ(op::History()[0].icon, 0);
}

}  // namespace
