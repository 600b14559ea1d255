// Field names of Word 97 documents through the DwStorage control on a form of the tests:
// real documents of Word, and the tests' own documents for every result code and for the
// faults mended (piece table, row scan without an end, encrypted documents, control
// characters).
#include <gtest/gtest.h>

#include "data/WordFileFormat.h"
#include "platform/forms/form.h"
#include "tests/data/data_test_support.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/temp_dir.h"

using namespace kelto;
using namespace testsupport;

namespace {

using Names = std::vector<std::string>;

class WordFileFormatTest : public WordDocumentTest {
protected:
    int Read(const std::string& path) {
        names = {"left over"};
        return ReadNames(path, names);
    }
    int ReadBytes(const std::string& bytes) { return Read(PutFile("doc.doc", bytes)); }
    // Fixture copied into the machine; "" when absent.
    std::string Fixture(const std::string& name) {
        std::string host = FixturePath("doc/" + name);
        return host.empty() ? "" : PutFile(name, ReadHostFile(host));
    }
    Names names;
};

#define REQUIRE_FIXTURE(path, name)   \
    std::string path = Fixture(name); \
    if (path.empty()) GTEST_SKIP() << "fixture doc/" name " is absent"

std::vector<WordPara> WithTable(std::vector<WordPara> before,
                                const std::vector<std::vector<std::u16string>>& rows,
                                std::vector<WordPara> after = {}) {
    for (auto& p : TableParas(rows)) before.push_back(p);
    for (auto& p : after) before.push_back(p);
    return before;
}

TEST_F(WordFileFormatTest, TableAtTheStartOfARealDocument) {
    REQUIRE_FIXTURE(path, "simple-table2.doc");
    EXPECT_EQ(Read(path), 0);
    EXPECT_EQ(WordFieldCount(), 3);
    EXPECT_EQ(names, (Names{"Row 1/Cell 1", "Row 1/Cell 2", "Row 1/Cell 3"}));
}

// The names are the first table's header row, whatever stands before the table: paragraphs,
// pictures, headers.
TEST_F(WordFileFormatTest, TheHeaderRowOfTheFirstTableWhateverStandsBeforeIt) {
    struct Case {
        const char* file;
        Names names;
    } cases[] = {
        {"simple-table.doc", {"Cell 1,1", "Cell 1,2", "Cell 1,3"}},
        {"FloatingPictures.doc", {"Alpha", "Bravo", "Charlie"}},
        {"Bug50936_1.doc", {"", "HC", "NOx", "CO"}},
        // A header cell with empty paragraphs around its text.
        {"HeaderFooterProblematic.doc", {"STATEMENT OF INSOLVENCY PRACTICE 1 (E & W)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Fixture(c.file);
        if (path.empty()) GTEST_SKIP() << "fixture doc/" << c.file << " is absent";
        EXPECT_EQ(Read(path), 0);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(WordFieldCount(), static_cast<int>(c.names.size()));
    }
}

// A header cell that holds a table: its cells are the lines of the name, and its row ends add
// no blank.
TEST_F(WordFileFormatTest, AHeaderCellHoldingATable) {
    const std::string bytes = ReadHostFile(std::string(KELTO_SOURCE_DIR) +
                                           "/tests/platform/storage/fixtures/table-inside-a-cell.doc");
    EXPECT_EQ(ReadBytes(bytes), 0);
    EXPECT_EQ(names, (Names{"Name", "E 1 2 3 4 F"}));
}

TEST_F(WordFileFormatTest, EncryptedDocumentsGiveTwo) {
    REQUIRE_FIXTURE(a, "PasswordProtected.doc");
    REQUIRE_FIXTURE(b, "password_tika_binaryrc4.doc");
    EXPECT_EQ(Read(a), 2);
    EXPECT_EQ(Read(b), 2);
    EXPECT_EQ(WordFieldCount(), 0);
}

TEST_F(WordFileFormatTest, ResultCodes) {
    auto table = WithTable({}, {{u"Name", u"Street", u"City"}, {u"Ann", u"Main St", u"Oslo"}});
    const Names three = {"Name", "Street", "City"};
    std::string withoutTableStream =
        WriteCompoundFile({{"WordDocument", WriteWordStreams(table).wordDocument}}).bytes;
    std::string damaged = WriteWordDocument(table);
    PutU16(damaged, 30, 10);  // an unknown sector size
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        Names names;
    } cases[] = {
        {"a table", WriteWordDocument(table), 0, three},
        {"16-bit text", WriteWordDocument(table, {.sixteenBit = true}), 0, three},
        {"a later writer's header", WriteWordDocument(table, {.pairs = 183}), 0, three},
        {"0Table", WriteWordDocument(table, {.flags = 0}), 0, three},
        {"4096-byte sectors", WriteWordDocument(table, {}, {4096}), 0, three},
        {"a text file", "Name\tStreet\tCity\r\n", 4, {}},
        {"an empty file", "", 4, {}},
        {"a damaged compound file", damaged, 1, {}},
        {"a document without a table", WriteWordDocument({{u"Just text\r"}}), 2, {}},
        {"encrypted", WriteWordDocument(table, {.flags = 0x0300}), 2, {}},
        {"obfuscated", WriteWordDocument(table, {.flags = 0x8200}), 2, {}},
        {"a Workbook alone", WriteCompoundFile({{"Workbook", std::string(600, 'x')}}).bytes, 5, {}},
        {"fMac", WriteWordDocument(table, {.flags2 = 0x11}), 6, {}},
        {"not saved by Word 97", WriteWordDocument(table, {.flags2 = 0x00}), 6, {}},
        {"nFib 192", WriteWordDocument(table, {.nFib = 192}), 6, {}},
        {"no table stream", withoutTableStream, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(c.bytes), c.result);
        if (c.result == 0) {
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(WordFieldCount(), static_cast<int>(c.names.size()));
        } else {
            EXPECT_EQ(WordFieldCount(), 0);
        }
    }
}

TEST_F(WordFileFormatTest, RowsThatEndInEveryWay) {
    std::vector<std::u16string> wide;
    for (int i = 0; i < 70; ++i)
        wide.push_back(u"F" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    auto unended = TableParas({{u"A", u"B"}});
    unended.pop_back();  // no row-end mark: the table simply stops
    auto atTheEnd = unended;
    unended.push_back({u"After the table\r"});
    struct Case {
        const char* name;
        std::vector<WordPara> paras;
        WordOptions options;
        std::size_t count;
        Names first;
    } cases[] = {
        {"an empty cell inside the row",
         WithTable({}, {{u"A", u"", u"C"}, {u"1", u"2", u"3"}}),
         {},
         3,
         {"A", "", "C"}},
        {"no row end, then a paragraph", unended, {}, 2, {"A", "B"}},
        {"no row end before the text ends", atTheEnd, {}, 2, {"A", "B"}},
        {"no table properties",
         WithTable({}, {{u"A", u"B"}, {u"C", u"D"}}),
         {.tableFlags = false},
         2,
         {"A", "B"}},
        {"more cells than a row can hold",
         WithTable({}, {wide}),
         {},
         static_cast<std::size_t>(kWffMaxCells),
         {"F0", "F1"}},
        {"a long name",
         WithTable({}, {{std::u16string(400, u'n'), u"B"}}),
         {},
         2,
         {std::string(255, 'n'), "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(WriteWordDocument(c.paras, c.options)), 0);
        ASSERT_EQ(names.size(), c.count);
        EXPECT_EQ(Names(names.begin(), names.begin() + static_cast<long>(c.first.size())), c.first);
    }
}

// A name keeps a field's result, reads each paragraph mark and line break as a blank, is
// trimmed and loses Word's other control characters.
TEST_F(WordFileFormatTest, NamesOfCellsWithFieldsLinesAndControlCharacters) {
    std::vector<WordPara> paras = {{u"Before the table\r"},
                                   {u"\x13 MERGEFIELD Name \x14Name\x15\x07", true},
                                   {u"\r", true},
                                   {u"First\r", true},
                                   {u"Name\r", true},
                                   {u"\x07", true},
                                   {u"Post\x0B"
                                    u"Code \x07",
                                    true},
                                   {u"Str\u00E4sse\t\x07", true},
                                   {u"\x01"
                                    u"City\x07",
                                    true},
                                   {u"\x07", true, true}};
    for (const auto& p : TableParas({{u"Ann", u"Ann", u"0150", u"Main St", u"Oslo"}})) paras.push_back(p);
    EXPECT_EQ(ReadBytes(WriteWordDocument(paras)), 0);
    EXPECT_EQ(names, (Names{"Name", "First Name", "Post Code", "Str\xE4sse", "City"}));
}

TEST_F(WordFileFormatTest, TwoDocumentsInARow) {
    EXPECT_EQ(ReadBytes(WriteWordDocument(WithTable({}, {{u"A", u"B", u"C", u"D"}}))), 0);
    EXPECT_EQ(ReadBytes(WriteWordDocument(WithTable({}, {{u"X", u"Y"}}))), 0);
    EXPECT_EQ(WordFieldCount(), 2);
    EXPECT_EQ(names, (Names{"X", "Y"}));
    EXPECT_EQ(ReadBytes("plain"), 4);
    EXPECT_EQ(WordFieldCount(), 0);
}

}  // namespace
