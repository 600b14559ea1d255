// The Access layer on real databases of both Jet versions, on files that are no database or
// are damaged, and on fake databases for what no real file shows.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/dao/control.h"
#include "platform/dao/dao.h"
#include "platform/dao/values.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/regstore.h"
#include "tests/support/run_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

using namespace testsupport;

namespace {

using Names = std::vector<std::string>;

void SetRegionalSetting(const std::string& name, const std::string& text) {
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", name, text));
}

// A Jet 4 database whose memo "some data" (stored in its row) is made a memo of text stored on
// pages of its own appended to the file, as Access keeps a long memo. The text is ASCII.
std::string WithLongMemo(std::string db, const std::string& text) {
    constexpr std::size_t kPage = 4096, kRowCountAt = 0x0C, kPerPage = 4000;
    const std::size_t value = db.find("\xFF\xFEsome data");
    if (value == std::string::npos || value < 12 || db.size() % kPage != 0) return "";
    auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string stored;  // UCS-2, little-endian
    for (char c : text) stored += std::string{c, '\0'};
    const std::uint32_t firstPage = static_cast<std::uint32_t>(db.size() / kPage);
    const std::size_t pages = (stored.size() + kPerPage - 1) / kPerPage;
    for (std::size_t p = 0; p < pages; ++p) {
        const std::string piece = stored.substr(p * kPerPage, kPerPage);
        std::string page(kPage, '\0');
        page[0] = 0x01;  // a data page
        page.replace(4, 4, "LVAL");
        page[kRowCountAt] = 1;
        const std::size_t rowStart = kPage - 4 - piece.size();
        page[kRowCountAt + 2] = static_cast<char>(rowStart & 0xFF);
        page[kRowCountAt + 3] = static_cast<char>(rowStart >> 8);
        // The row: the next page's row pointer (0 after the last), then the text.
        put32(page, rowStart, p + 1 < pages ? (firstPage + static_cast<std::uint32_t>(p) + 1) << 8 : 0);
        page.replace(rowStart + 4, piece.size(), piece);
        db += page;
    }
    // The value in the row: the stored length without flags (on pages), the first page's row 0.
    put32(db, value - 12, static_cast<std::uint32_t>(stored.size()));
    put32(db, value - 8, firstPage << 8);
    return db;
}

class DaoTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        dao::SetReadTimeLimit(5);
    }
    void TearDown() override {
        sys::SetEventPump(nullptr);
        dao::ResetDaoState();
        MachineTest::TearDown();
    }
    // The fixture copied into the machine, as a program path ("" when it is absent).
    std::string Fixture(const std::string& name) {
        std::string host = FixturePath("mdb/" + name);
        if (host.empty()) return "";
        std::string path = "C:\\db\\" + name;
        WriteMachineFile(path, ReadHostFile(host));
        return path;
    }
    std::unique_ptr<dao::Database> Open(const std::string& path) {
        auto ws = dao::DBEngine::CreateWorkspace("", "admin", "", dao::dbUseJet);
        return ws->OpenDatabase(path, 1);
    }
    static Names TableNames(const dao::Database& db, bool system) {
        Names names;
        for (const auto& t : db.TableDefs()) {
            if (((t.Attributes & dao::dbSystemObject) != 0) == system) names.push_back(t.Name);
        }
        return names;
    }
    static Names FieldNames(const dao::Recordset& rs) {
        Names names;
        for (const auto& f : rs.Fields()) names.push_back(f.Name);
        return names;
    }
};

#define REQUIRE_FIXTURE(path, name)   \
    std::string path = Fixture(name); \
    if (path.empty()) GTEST_SKIP() << "fixture mdb/" name " is absent"

TEST_F(DaoTest, Jet3DatabaseListsItsTablesAndReadsOne) {
    REQUIRE_FIXTURE(path, "V1997-test.mdb");
    auto db = Open(path);
    EXPECT_EQ(TableNames(*db, false), (Names{"Table1", "Table2", "Table3", "Table4"}));
    Names system = TableNames(*db, true);
    ASSERT_FALSE(system.empty());
    for (const auto& n : system) EXPECT_EQ(n.substr(0, 4), "MSys");
    auto rs = db->OpenRecordset("table1");  // looked up without regard to case
    EXPECT_EQ(FieldNames(*rs), (Names{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    std::vector<int> types;
    for (const dao::Field& f : rs->Fields()) types.push_back(f.Type);
    // Text, text, byte, integer, long, double, date, currency, yes/no.
    EXPECT_EQ(types, (std::vector<int>{dao::dbText, dao::dbText, dao::dbByte, dao::dbInteger, dao::dbLong,
                                       dao::dbDouble, dao::dbDate, dao::dbCurrency, dao::dbBoolean}));
    ASSERT_EQ(rs->Rows().size(), 2u);
    EXPECT_EQ(rs->Rows()[0].size(), 9u);
    EXPECT_EQ(rs->Rows()[0][0], "a");  // values as text
    EXPECT_EQ(rs->Rows()[1][0], "abcdefg");
    EXPECT_EQ(rs->Rows()[1][3], "222");
    rs->Close();
    EXPECT_EQ(ErrorOf([&] { rs->Fields(); }), dao::kErrObjectClosed);
    db->Close();
    EXPECT_EQ(ErrorOf([&] { db->Close(); }), dao::kErrObjectClosed);
}

TEST_F(DaoTest, Jet4Databases) {
    REQUIRE_FIXTURE(empty, "V2000-empty.mdb");
    REQUIRE_FIXTURE(numeric, "V2000-numeric.mdb");
    EXPECT_EQ(TableNames(*Open(empty), false), Names{});
    auto db = Open(numeric);
    EXPECT_EQ(TableNames(*db, false), Names{"test"});
    auto rs = db->OpenRecordset("test");
    EXPECT_EQ(FieldNames(*rs), (Names{"col1", "col2", "col3", "col4", "col5", "col6", "col7"}));
}

TEST_F(DaoTest, PasswordProtectedDatabaseIsRefused) {
    REQUIRE_FIXTURE(path, "V2000_with-password.mdb");
    try {
        Open(path);
        FAIL() << "opened";
    } catch (const rt::RtError& e) {
        EXPECT_EQ(e.number, dao::kErrBadPassword);
        EXPECT_STREQ(e.what(), "Not a valid password.");
    }
}

TEST_F(DaoTest, FilesThatAreNoDatabase) {
    REQUIRE_FIXTURE(jet4, "V2000-empty.mdb");
    std::string good = ReadMachineFile(jet4);
    std::string unknownVersion = good;
    unknownVersion[0x14] = 3;
    std::string ace = good;
    ace.replace(4, 15, "Standard ACE DB");
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    } cases[] = {
        {"text", "Name\tStreet\r\n", dao::kErrNotDatabase},
        {"empty", "", dao::kErrNotDatabase},
        {"not whole pages", good.substr(0, good.size() - 100), dao::kErrNotDatabase},
        {"header page only", good.substr(0, 4096), dao::kErrNotDatabase},
        {"unknown version", unknownVersion, dao::kErrNotDatabase},
        {"another engine's signature", ace, dao::kErrNotDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMachineFile("C:\\db\\case.mdb", c.bytes);
        EXPECT_EQ(ErrorOf([&] { Open("C:\\db\\case.mdb"); }), c.error);
    }
    EXPECT_EQ(ErrorOf([&] { Open("C:\\db\\missing.mdb"); }), dao::kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { Open("Q:\\nowhere.mdb"); }), dao::kErrFileNotFound);
}

TEST_F(DaoTest, ReadOnlySharedAndNoLockFile) {
    REQUIRE_FIXTURE(path, "V1997-test.mdb");
    std::string before = ReadMachineFile(path);
    auto db = Open(path);
    auto db2 = Open(path);  // shared
    db->OpenRecordset("Table1")->Rows();
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(sys::ResolvePath("C:\\db"))) {
        files.push_back(e.path().filename().string());
    }
    EXPECT_EQ(files, Names{"V1997-test.mdb"});
    EXPECT_EQ(ReadMachineFile(path), before);
}

TEST_F(DaoTest, MissingTableAndNamesThatAreNotSql) {
    REQUIRE_FIXTURE(path, "V1997-test.mdb");
    auto db = Open(path);
    for (const char* name : {"Table9", "SELECT * FROM Table1", "[Table1]", "Table1; DROP TABLE Table1", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(name); }), dao::kErrNoTable);
    }
}

// Dates and currency come as the program turns them into text: in the user's formats, a
// date at midnight without its time, currency with two decimals.
TEST_F(DaoTest, DatesAndCurrencyInTheUsersFormats) {
    REQUIRE_FIXTURE(path, "V1997-test.mdb");
    auto column = [&](std::size_t c) {
        auto rs = Open(path)->OpenRecordset("Table1");
        Names values;
        for (const auto& row : rs->Rows()) values.push_back(row[c]);
        return values;
    };
    EXPECT_EQ(column(6), (Names{"12/12/1981", "9/21/1974"}));
    EXPECT_EQ(column(7), (Names{"0.00", "3.50"}));
    SetRegionalSetting("sShortDate", "dd.MM.yyyy");
    SetRegionalSetting("sDecimal", ",");
    EXPECT_EQ(column(6), (Names{"12.12.1981", "21.09.1974"}));
    EXPECT_EQ(column(7), (Names{"0,00", "3,50"}));
    // Beside the texts, each date's own value; NaN for the fields of other types.
    auto rs = Open(path)->OpenRecordset("Table1");
    const auto& points = rs->DatePoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0][6], 29932);  // 12/12/1981
    EXPECT_EQ(points[1][6], 27293);  // 9/21/1974
    EXPECT_TRUE(std::isnan(points[0][0]));
}

TEST_F(DaoTest, DateAndCurrencyTexts) {
    const struct {
        double serial;
        const char* text;
        double point;  // what DatePoint reads back from the text
    } dates[] = {
        {17875, "12/8/1948", 17875},                  // midnight: the date alone
        {17875.5, "12/8/1948 12:00:00 PM", 17875.5},  // a date and a time
        {0.75, "6:00:00 PM", 0.75},                   // a time without a date
        {0, "12:00:00 AM", 0},                        // day 0 at midnight is a time too
        {1, "12/31/1899", 1},                         //
        {-1.25, "12/29/1899 6:00:00 AM", -0.75},      // before day 0 the time still runs forward
        {36585.99999999, "3/1/2000", 36586},          // rounds to the next midnight
        {2958465, "12/31/9999", 2958465},             //
        {-657434, "1/1/100", -657434},                //
        {2958466, "", 0},                             // beyond the years Access keeps
        {std::nan(""), "", 0},                        //
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.serial);
        EXPECT_EQ(dao::DateText(d.serial), d.text);
        double point = -1e9;
        EXPECT_EQ(dao::DatePoint(d.text, point), *d.text != '\0');
        if (*d.text) {
            EXPECT_NEAR(point, d.point, 1e-9);
            // The value's own point is the text's, and goes back to the value.
            EXPECT_NEAR(dao::DatePointOf(d.serial), d.point, 1e-9);
            EXPECT_NEAR(dao::DateSerialOf(d.point), std::round(d.serial * 86400) / 86400, 1e-9);
        } else {
            EXPECT_TRUE(std::isnan(dao::DatePointOf(d.serial)));
        }
    }
    // What is no date; a year of two digits; the user's order of day and month.
    double point = 0;
    for (const char* text : {"", "abc", "2/30/2000", "13/1/2000", "1/2", "5/5/2000 7"})
        EXPECT_FALSE(dao::DatePoint(text, point)) << text;
    ASSERT_TRUE(dao::DatePoint("1/1/29", point));
    EXPECT_EQ(point, 47119);  // 2029
    ASSERT_TRUE(dao::DatePoint("1/1/30", point));
    EXPECT_EQ(point, 10959);  // 1930
    SetRegionalSetting("sShortDate", "dd.MM.yyyy");
    ASSERT_TRUE(dao::DatePoint("21.09.1974", point));
    EXPECT_EQ(dao::DateText(point), "21.09.1974");
    const struct {
        std::int64_t tenThousandths;
        const char* text;
    } amounts[] = {
        {180000, "18.00"},  {35000, "3.50"},   {12345, "1.23"},
        {12350, "1.24"},    {-12350, "-1.24"}, {-40, "0.00"},
        {999950, "100.00"}, {0, "0.00"},       {INT64_MIN, "-922337203685477.58"},
    };
    for (const auto& a : amounts) {
        SCOPED_TRACE(a.tenThousandths);
        EXPECT_EQ(dao::CurrencyText(a.tenThousandths), a.text);
    }
}

// A memo longer than libmdb's bind size (16 KB) is read whole.
TEST_F(DaoTest, LongMemoIsReadWhole) {
    REQUIRE_FIXTURE(path, "V2000-numeric.mdb");
    std::string text;
    for (int i = 0; text.size() < 40000; ++i) text += "line " + std::to_string(i) + "\r\n";
    const std::string db = WithLongMemo(ReadMachineFile(path), text);
    ASSERT_FALSE(db.empty());
    WriteMachineFile("C:\\db\\memo.mdb", db);
    auto rs = Open("C:\\db\\memo.mdb")->OpenRecordset("test");
    const auto& rows = rs->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].size(), text.size());
    EXPECT_EQ(rows[0][0], text);
    EXPECT_EQ(rows[0][1], "1");
}

// A damaged catalogue on which libmdb loops: the reads one user action makes share one time
// limit, the display is pumped as busy while they wait, and the message says why.
TEST_F(DaoTest, TheReadsOfOneActionShareOneTimeLimit) {
    REQUIRE_FIXTURE(good, "V1997-test.mdb");
    dao::SetReadTimeLimit(1);
    int busy = 0;
    sys::SetEventPump([&busy](int maxMs) { busy += maxMs == sys::kPumpBusy ? 1 : 0; });
    for (const char* name : {"damaged-catalogue-loops-jet3.mdb", "damaged-catalogue-loops-jet4.mdb"}) {
        SCOPED_TRACE(name);
        const std::string looping = Fixture(name);
        if (looping.empty()) GTEST_SKIP() << "fixture mdb/" << name << " is absent";
        std::vector<std::string> errors;
        busy = 0;
        const auto start = std::chrono::steady_clock::now();
        sys::PostWork([&] {
            for (int i = 0; i < 3; ++i) {
                try {
                    Open(looping);
                } catch (const rt::RtError& e) {
                    errors.push_back(std::to_string(e.number) + " " + e.what());
                }
            }
        });
        sys::DoEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0);  // one limit of a second for the three reads, not three
        EXPECT_GT(busy, 0);
        ASSERT_EQ(errors.size(), 3u);
        for (const std::string& e : errors) {
            EXPECT_EQ(
                e, "3343 The database engine could not read the file '" + looping + "'. It may be damaged.");
        }
        // The next action has the whole limit again.
        bool read = false;
        sys::PostWork([&] { read = !Open(good)->TableDefs().empty(); });
        sys::DoEvents();
        EXPECT_TRUE(read);
    }
}

// The limit measures the reading, not the person: time between the reads of one action (a
// dialog being read) does not count, and after a failed read the person's turn (the message
// that says so) gives the next read a limit of its own. No turn between them: none left.
TEST_F(DaoTest, TheLimitCountsReadingTimeOnly) {
    REQUIRE_FIXTURE(good, "V1997-test.mdb");
    const std::string looping = Fixture("damaged-catalogue-loops-jet4.mdb");
    if (looping.empty()) GTEST_SKIP() << "fixture mdb/damaged-catalogue-loops-jet4.mdb is absent";
    dao::SetReadTimeLimit(1);
    auto reads = [this](const std::string& path) {
        try {
            return !Open(path)->TableDefs().empty();
        } catch (const rt::RtError&) {
            return false;
        }
    };
    struct Case {
        const char* what;
        bool firstReads;  // the first read is of the good file, else of the looping one
        std::function<void()> between;
        bool secondReads;  // the good file, read next
    };
    const Case cases[] = {
        {"the person takes longer than the limit", true,
         [] { std::this_thread::sleep_for(std::chrono::milliseconds(1300)); }, true},
        {"a message between a failed read and the retry", false,
         [] {
             op::Shown message;
             message.kind = "MsgBox";
             message.text = "The file could not be read.";
             op::QueueMsgBoxAnswer(1);
             op::Ask(message);
         },
         true},
        {"nothing between a failed read and the next", false, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> results;
        sys::PostWork([&] {
            results.push_back(reads(c.firstReads ? good : looping));
            c.between();
            results.push_back(reads(good));
        });
        sys::DoEvents();
        EXPECT_EQ(results, (std::vector<bool>{c.firstReads, c.secondReads}));
    }
}

// The catalogue's flags of a table: the engine's own with either system bit, hidden with 0x8
// (the internal tables a database keeps for its own use). A fake database's tables get the
// same attributes.
TEST_F(DaoTest, TableAttributesFromTheCatalogueFlags) {
    struct {
        std::uint32_t flags;
        long attributes;
    } cases[] = {{0, 0},
                 {0x8, dao::dbHiddenObject},
                 {0x2, dao::dbSystemObject},
                 {0x80000000u, dao::dbSystemObject},
                 {0x80000002u, dao::dbSystemObject},
                 {0x8000000Au, dao::dbSystemObject | dao::dbHiddenObject},
                 {0x1, 0},
                 {0x00010000u, 0},
                 {0xFFFFFFF5u, dao::dbSystemObject}};
    std::vector<dao::FakeTable> tables;
    for (const auto& c : cases) {
        EXPECT_EQ(dao::TableAttributes(c.flags), c.attributes) << c.flags;
        dao::FakeTable& t = tables.emplace_back();
        t.name = std::to_string(c.flags);
        t.system = (c.attributes & dao::dbSystemObject) != 0;
        t.hidden = (c.attributes & dao::dbHiddenObject) != 0;
    }
    dao::SetFakeDatabase("C:\\db\\kinds.mdb", tables);
    auto db = Open("C:\\db\\kinds.mdb");
    ASSERT_EQ(db->TableDefs().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(db->TableDefs()[i].Attributes, cases[i].attributes) << i;
}

TEST_F(DaoTest, FakeDatabaseStandsForAFile) {
    dao::SetFakeDatabase("C:\\db\\fake.mdb", {{"MSysObjects", true, {"Id"}, {}},
                                              {"msysUsers", false, {"Name", "Mail"}, {{"Ann", "a@x"}}},
                                              {"Odd]Name", false, {"X"}, {}}});
    auto db = Open("c:\\DB\\Fake.mdb");
    EXPECT_EQ(TableNames(*db, false), (Names{"msysUsers", "Odd]Name"}));
    auto rs = db->OpenRecordset("MSYSUSERS");
    EXPECT_EQ(FieldNames(*rs), (Names{"Name", "Mail"}));
    EXPECT_EQ(rs->Rows(), (std::vector<Names>{{"Ann", "a@x"}}));
    dao::RemoveFakeTable("C:\\db\\fake.mdb", "Odd]Name");
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("Odd]Name"); }), dao::kErrNoTable);
}

}  // namespace
