#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/TextDB.h"
#include "platform/operator/operator.h"
#include "platform/runtime/files.h"
#include "platform/system/locale.h"
#include "platform/system/regstore.h"
#include "tests/data/data_test_support.h"

using namespace kelto;

namespace {

// What one file reads as: the mode, the names, and for every read after detection (the
// detected first record included) the values, or "-" for a read that gave no record.
struct Reading {
    int mode = 0;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> reads;
};

std::vector<std::string> Values(const std::vector<FieldPair>& fields) {
    std::vector<std::string> v;
    for (const auto& f : fields) v.push_back(f.Value);
    return v;
}

class TextDB : public testsupport::DataTest {
protected:
    // The user's list separator, as set in the regional settings.
    static void SetListSeparator(const std::string& separator) {
        ASSERT_TRUE(
            sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sList", separator));
    }
    Reading Read(const std::string& content) {
        Reading out;
        std::string path = PutFile("data.csv", content);
        int file = tdbFileOpen(path);
        EXPECT_NE(file, 0);
        std::vector<FieldPair> fields;
        out.mode = tdbDetectFormat(file, fields);
        if (out.mode != 0) {
            for (const auto& f : fields) out.names.push_back(f.Name);
            out.reads.push_back(Values(fields));
            while (!rt::Eof(file)) {
                int r = tdbReadRecord(file, fields);
                out.reads.push_back(r > 0 ? Values(fields) : std::vector<std::string>{"-"});
            }
        }
        tdbFileClose(file);
        EXPECT_EQ(file, 0);
        return out;
    }
};

using Rows = std::vector<std::vector<std::string>>;

struct Case {
    const char* what;
    std::string content;
    int mode;
    std::vector<std::string> names;
    Rows reads;
};

TEST_F(TextDB, ReadsTheCasesOfBothModes) {
    const Case cases[] = {
        {"tab header and tab record",
         "Name\tTown\r\nSmith\tBoston\r\n",
         1,
         {"Name", "Town"},
         {{"Smith", "Boston"}}},
        {"a record without a tab falls back to the list separator", "a\tb\r\nxy\r\n", 2, {"a\tb"}, {{"xy"}}},
        // Mail programs export tab files with every field quoted.
        {"a tab field in quotes loses them, its doubled quotes are one",
         "\"First Name\"\t\"City\"\r\n\"Ann\"\t\"say \"\"hi\"\"\"\r\n\"\"\t\"Boston\"\r\n",
         1,
         {"First Name", "City"},
         {{"Ann", "say \"hi\""}, {"", "Boston"}}},
        {"a tab field not wholly in quotes keeps them as text",
         "5\" disk\t\"a\"b\r\nx\"\"y\t\"\r\n\"q\t\"\"\"\r\n",
         1,
         {"5\" disk", "\"a\"b"},
         {{"x\"\"y", "\""}, {"\"q", "\""}}},
        {"a quoted tab field holds no tab and no line end",
         "\"a\tb\"\tc\r\n\"1\t2\"\t3\r\n\"x\r\ny\"\tz\r\n",
         1,
         {"\"a", "b\"", "c"},
         {{"\"1", "2\"", "3"}, {"-"}, {"-"}}},
        {"a tab record with the wrong count keeps the values before",
         "a\tb\r\n1\t2\r\nx\r\n3\t4\r\n",
         1,
         {"a", "b"},
         {{"1", "2"}, {"-"}, {"3", "4"}}},
        {"quoted surname with a comma",
         "Name,Town\r\n\"Smith, John\",Boston\r\n",
         2,
         {"Name", "Town"},
         {{"Smith, John", "Boston"}}},
        {"quoted field over two lines",
         "Name,Note,Town\r\n\"A\",\"one\r\ntwo, three\",X\r\nB,y,Z\r\n",
         2,
         {"Name", "Note", "Town"},
         {{"A", "one\r\ntwo, three", "X"}, {"B", "y", "Z"}}},
        {"doubled quotes, quoted or not",
         "a,b\r\n\"say \"\"hi\"\"\",x\"\"y\r\n\"\",z\r\n",
         2,
         {"a", "b"},
         {{"say \"hi\"", "x\"y"}, {"", "z"}}},
        {"a doubled quote before a separator stays inside the field",
         "a,b\r\n\"x\"\",y\",z\r\n",
         2,
         {"a", "b"},
         {{"x\",y", "z"}}},
        {"fewer fields fill empty, more are dropped",
         "a,b,c\r\n1\r\n1,2,3,4\r\n",
         2,
         {"a", "b", "c"},
         {{"1", "", ""}, {"1", "2", "3"}}},
        {"an empty line is no record",
         "a,b\r\n1,2\r\n\r\n3,4\r\n",
         2,
         {"a", "b"},
         {{"1", "2"}, {"-"}, {"3", "4"}}},
        {"lone LF ends lines", "a,b\n1,2\n3,4\n", 2, {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"lone CR ends lines", "a,b\r1,2\r3,4", 2, {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"a quoted field over LF lines keeps CR LF", "a,b\n\"x\ny\",z\n", 2, {"a", "b"}, {{"x\r\ny", "z"}}},
        {"quoted header names may hold the separator",
         "\"Last, First\",\"Town\"\r\nx,y\r\n",
         2,
         {"Last, First", "Town"},
         {{"x", "y"}}},
        {"a stray quote makes one record unreadable, not the rest",
         "a,b\r\n1,2\r\n\"3,4\r\n5,6\r\n7,8\r\n",
         2,
         {"a", "b"},
         {{"1", "2"}, {"-"}, {"5", "6"}, {"7", "8"}}},
        {"an empty file is no format", "", 0, {}, {}},
        {"a header alone is no format", "a,b\r\n", 0, {}, {}},
        // A UTF-8 byte-order mark is no part of the first name, whatever follows it.
        {"a mark before a tab file",
         "\xEF\xBB\xBFName\tTown\r\nAnn\tBoston\r\n",
         1,
         {"Name", "Town"},
         {{"Ann", "Boston"}}},
        {"a mark before a quoted name",
         "\xEF\xBB\xBF\"Name\",Town\r\nAnn,Boston\r\n",
         2,
         {"Name", "Town"},
         {{"Ann", "Boston"}}},
        {"code-page bytes after a mark", "\xEF\xBB\xBFName\r\nM\xFCller\r\n", 2, {"Name"}, {{"M\xFCller"}}},
        {"a mark further on is text", "Name\r\n\xEF\xBB\xBFx\r\n", 2, {"Name"}, {{"?x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reading r = Read(c.content);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.names, c.names);
        EXPECT_EQ(r.reads, c.reads);
    }
}

// Files as people bring them (tests/data/fixtures), under the user's list separator: what
// each reads as. A record lists its non-empty fields by name; every other field must read
// empty.
TEST_F(TextDB, FilesPeopleBring) {
    using Filled = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* fixture;
        const char* listSeparator;
        int mode;
        std::size_t fieldCount;
        std::vector<std::string> firstNames;  // the leading names
        std::vector<Filled> records;
    } cases[] = {
        {"comma_quoted_crlf.csv",
         ",",
         2,
         5,
         {"Name", "Company", "Street", "City", "Note"},
         {{{"Name", "Smith, John"},
           {"Company", "Acme \"East\" Inc."},
           {"Street", "12 Main St"},
           {"City", "Boston"}},
          {{"Name", "Ann Lee"},
           {"Street", "Flat 3\r\n9 High Rd"},
           {"City", "Leeds"},
           {"Note", "said \"hi\", left"}},
          // code-page bytes stay as they are
          {{"Name", "J\xF6rg Wei\xDF"},
           {"Company",
            "Caf\xE9 Gr\xF6\xDF"
            "e"},
           {"Street",
            "Hauptstra\xDF"
            "e 5"},
           {"City", "M\xFCnchen"}}}},
        {"comma_utf8_lf.csv",
         ",",
         2,
         3,
         {"Name", "Street", "City"},
         {{{"Name", "M\xFCller"}, {"Street", "Gartenweg 1\r\nHinterhaus"}, {"City", "K\xF6ln"}},
          // what the code page lacks becomes "?"
          {{"Name", "Dvo?\xE1k, Anton\xEDn"}, {"Street", "Na P?\xEDkop? 1"}, {"City", "Praha"}},
          {{"Name",
            "Ren\xE9"
            "e"},
           {"Street",
            "1 Rue \"\xC9lys\xE9"
            "e\""},
           {"City", "Paris"}}}},
        {"tab_export.txt",
         ",",
         1,
         4,
         {"First", "Last", "Zip", "Phone"},
         {{{"First", "Zo\xEB"}, {"Last", "O'Brien"}, {"Zip", "02134"}},
          {{"First", "Al"}, {"Last", "Smith"}, {"Zip", "10001"}, {"Phone", "555-0100"}}}},
        {"contacts_export_bom.csv",
         ",",
         2,
         25,
         {"First Name", "Middle Name", "Last Name"},
         {{{"First Name", "J\xFCrgen"},
           {"Last Name", "M\xFCller"},
           {"E-mail Address", "jm@example.de"},
           {"Company",
            "B\xE4"
            "ckerei M\xFCller, GmbH"},
           {"Home Street",
            "Lindenstra\xDF"
            "e 7"},
           {"Home City", "D\xFCsseldorf"},
           {"Home Postal Code", "40210"},
           {"Home Country/Region", "Deutschland"},
           {"Notes", "Kunde seit 2019\r\nbevorzugt Post"}},
          {{"First Name", "Amy"},
           {"Last Name", "Ng"},
           {"Mobile Phone", "555-0199"},
           {"Business Street", "1 Loop Rd"},
           {"Business City", "Austin"},
           {"Business State", "TX"},
           {"Business Postal Code", "73301"},
           {"Categories", "Work"}}}},
        // a spreadsheet's export where the list separator is ";"
        {"semicolon_export_bom.csv",
         ";",
         2,
         4,
         {"zip", "primary_city", "state", "note"},
         {{{"zip", "80331"}, {"primary_city", "M\xFCnchen"}, {"state", "BY"}},
          {{"zip", "20095"},
           {"primary_city", "Hamburg"},
           {"state", "HH"},
           {"note", "Lieferung; nur vormittags"}},
          {{"zip", "01067"},
           {"primary_city", "Dresden"},
           {"state", "SN"},
           {"note", "sagt \"Gr\xFC\xDF Gott\""}}}},
        // "Unicode Text": UTF-16, little-endian with TABs, big-endian with the list separator
        {"unicode_text_le.txt",
         ",",
         1,
         4,
         {"Name",
          "Stra\xDF"
          "e",
          "Ort", "PLZ"},
         {{{"Name", "J\xFCrgen M\xFCller"},
           {"Stra\xDF"
            "e",
            "Lindenstra\xDF"
            "e 7"},
           {"Ort", "D\xFCsseldorf"},
           {"PLZ", "40210"}},
          {{"Name", "Zo\xEB"},
           {"Stra\xDF"
            "e",
            "Rue \xC9lys\xE9"
            "e 1"},
           {"Ort", "Paris \x96 8e"},
           {"PLZ", "75008"}},
          {{"Name", "Dvo?\xE1k"},
           {"Stra\xDF"
            "e",
            "Na P?\xEDkop? 1"},
           {"Ort", "Praha"},
           {"PLZ", "11000"}}}},
        {"unicode_text_be.csv",
         ";",
         2,
         2,
         {"Name", "Town"},
         {{{"Name", "Lee; Ann"}, {"Town", "K\xF6ln\r\nDeutz"}}, {{"Name", "Bob"}, {"Town", "\x80-Stadt"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        SetListSeparator(c.listSeparator);
        PutFixture(c.fixture);
        Reading r = Read(rt::ReadAllBytes("C:\\data\\" + std::string(c.fixture)));
        EXPECT_EQ(TempFolderFiles(), std::vector<std::string>{});  // a copy made for reading is gone
        EXPECT_EQ(r.mode, c.mode);
        ASSERT_EQ(r.names.size(), c.fieldCount);
        EXPECT_EQ(std::vector<std::string>(r.names.begin(), r.names.begin() + c.firstNames.size()),
                  c.firstNames);
        ASSERT_EQ(r.reads.size(), c.records.size());
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            std::vector<std::string> expected(c.fieldCount);
            for (const auto& [name, value] : c.records[i]) {
                auto at = std::find(r.names.begin(), r.names.end(), name);
                ASSERT_NE(at, r.names.end()) << name;
                expected[static_cast<std::size_t>(at - r.names.begin())] = value;
            }
            EXPECT_EQ(r.reads[i], expected) << "record " << i + 1;
        }
    }
}

TEST_F(TextDB, StrayQuoteIsBoundedByLinesAndBytes) {
    // 1,500 lines after a stray quote: the quote is given up after 1,000 lines and every
    // line behind it is still read.
    std::string many = "a,b\r\n1,2\r\n\"x,y\r\n";
    for (int i = 0; i < 1500; ++i) many += std::to_string(i) + ",v\r\n";
    Reading r = Read(many);
    ASSERT_EQ(r.reads.size(), 1502u);
    EXPECT_EQ(r.reads[1], std::vector<std::string>{"-"});
    EXPECT_EQ(r.reads[2], (std::vector<std::string>{"0", "v"}));
    EXPECT_EQ(r.reads[1501], (std::vector<std::string>{"1499", "v"}));

    // Few but long lines: the byte bound stops it.
    std::string wide = "a,b\r\n1,2\r\n\"x\r\n";
    for (int i = 0; i < 3; ++i) wide += std::string(30000, 'w') + ",v\r\n";
    r = Read(wide);
    ASSERT_EQ(r.reads.size(), 5u);
    EXPECT_EQ(r.reads[1], std::vector<std::string>{"-"});
    EXPECT_EQ(r.reads[4][1], "v");
}

// Every cut of a file with quoted, multi-line and odd fields (character 0, lone CR and LF)
// reads to its end: each read takes at least one line, and a record has the header's count.
TEST_F(TextDB, EveryCutOfAFileReadsToItsEnd) {
    const std::string full = std::string("Name,\"Note\",Town\r\n\"A, a\",\"one\r\ntwo\",X\n\"stray,y\rB,") +
                             '\0' + ",Z\r\n\r\n\"\"\"q\"\"\",\"\",\"end";
    for (std::size_t n = 0; n <= full.size(); ++n) {
        std::string cut = full.substr(0, n);
        int file = tdbFileOpen(PutFile("cut.csv", cut));
        std::vector<FieldPair> fields;
        if (tdbDetectFormat(file, fields) != 0) {
            std::size_t lines =
                std::count(cut.begin(), cut.end(), '\r') + std::count(cut.begin(), cut.end(), '\n');
            std::size_t reads = 0;
            while (!rt::Eof(file)) {
                ASSERT_LE(++reads, lines) << n;
                int r = tdbReadRecord(file, fields);
                ASSERT_TRUE(r == 0 || r == static_cast<int>(fields.size())) << n;
            }
        }
        tdbFileClose(file);
    }
}

TEST_F(TextDB, ListSeparatorOfTheLocale) {
    SetListSeparator(";");
    EXPECT_EQ(tdbListSeparator(), ";");
    Reading r = Read("a;b\r\n\"1;x\";2\r\n");
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.reads, (Rows{{"1;x", "2"}}));

    SetListSeparator("::;");  // too long for the system's buffer
    EXPECT_EQ(tdbListSeparator(), ",");
    SetListSeparator("");
    EXPECT_EQ(tdbListSeparator(), ",");
}

TEST_F(TextDB, FileThatCannotBeOpenedIsReported) {
    op::QueueMsgBoxAnswer(1, "tdbFileOpen sFile$=C:\\data\\missing.csv");
    EXPECT_EQ(tdbFileOpen("C:\\data\\missing.csv"), 0);
}

TEST_F(TextDB, ReadsPastTheEndGiveNoRecord) {
    std::string path = PutFile("one.csv", "a,b\r\n1,2\r\n");
    int file = tdbFileOpen(path);
    std::vector<FieldPair> fields;
    ASSERT_EQ(tdbDetectFormat(file, fields), 2);
    EXPECT_EQ(tdbReadRecord(file, fields), 0);
    EXPECT_EQ(tdbReadRecord(file, fields), 0);
    EXPECT_EQ(Values(fields), (std::vector<std::string>{"", ""}));
    tdbFileClose(file);
    EXPECT_EQ(tdbReadRecord(file, fields), 0);  // a closed file is no record either
}

}  // namespace
