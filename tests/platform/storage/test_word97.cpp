// The Word 97 text decoder: real documents of Word, and the tests' own documents for the
// cases no real one shows (16-bit text, a later writer's longer header, missing table
// properties, an empty cell in a row, symbols, Word 6 text in other character sets).
#include <gtest/gtest.h>

#include "platform/storage/compoundfile.h"
#include "platform/storage/word97.h"
#include "platform/system/fonts.h"
#include "platform/system/locale.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/temp_dir.h"

using namespace testsupport;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The blocks of a document's bytes; why tells a failure.
bool Decode(const std::string& bytes, std::vector<stg::WordBlock>& blocks, std::string& why) {
    auto file = stg::CompoundFile::Parse(bytes, why);
    if (!file) return false;
    std::string doc, table;
    if (!file->ReadStream(file->Find(0, "WordDocument"), doc, why)) return false;
    stg::Fib fib;
    if (!stg::ReadFib(doc, fib, why)) return false;
    std::uint32_t t = file->Find(0, fib.TableStreamName());
    if (fib.word6) {
        table = doc;  // Word 6 and Word 95 keep every structure in the WordDocument stream
    } else if (t != stg::kNoStream && !file->ReadStream(t, table, why)) {
        return false;
    }
    stg::MainText text;
    if (!stg::ReadMainText(doc, table, fib, text, why)) return false;
    blocks = stg::SplitBlocks(text);
    return true;
}

std::vector<stg::WordBlock> DecodeFixture(const std::string& name) {
    std::string path = FixturePath("doc/" + name);
    if (path.empty()) return {};
    std::vector<stg::WordBlock> blocks;
    std::string why;
    EXPECT_TRUE(Decode(ReadHostFile(path), blocks, why)) << why;
    return blocks;
}

// The machine's code page for one scope.
class MachineCodePage {
public:
    explicit MachineCodePage(int codePage) { sys::SetACP(codePage); }
    ~MachineCodePage() { sys::SetACP(1252); }
};

// A document of the tests' own fixtures (tests/platform/storage/fixtures).
std::vector<stg::WordBlock> DecodeOwnFixture(const std::string& name) {
    std::vector<stg::WordBlock> blocks;
    std::string why;
    EXPECT_TRUE(
        Decode(ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/platform/storage/fixtures/" + name),
               blocks, why))
        << why;
    return blocks;
}

#define REQUIRE_FIXTURE(name) \
    if (FixturePath("doc/" name).empty()) GTEST_SKIP() << "fixture doc/" name " is absent"

// What a real document holds beyond its text ("" for nothing more).
std::string BeyondText(const std::string& name) {
    std::string why;
    auto file = stg::CompoundFile::Parse(ReadHostFile(FixturePath("doc/" + name)), why);
    std::string doc, table;
    stg::Fib fib;
    stg::MainText text;
    EXPECT_TRUE(file && file->ReadStream(file->Find(0, "WordDocument"), doc, why) &&
                stg::ReadFib(doc, fib, why));
    if (!file) return "?";
    file->ReadStream(file->Find(0, fib.TableStreamName()), table, why);
    EXPECT_TRUE(stg::ReadMainText(doc, table, fib, text, why)) << why;
    return stg::ContentBeyondText(fib, text);
}

TEST(Word97, ContentBeyondTheText) {
    REQUIRE_FIXTURE("simple-table2.doc");
    REQUIRE_FIXTURE("Bug50936_1.doc");
    EXPECT_EQ(BeyondText("simple-table2.doc"), "");
    EXPECT_EQ(BeyondText("Bug50936_1.doc"), "headers or footers");
    stg::MainText picture;
    picture.text =
        u"a\x01"
        u"b";
    EXPECT_EQ(stg::ContentBeyondText(stg::Fib{}, picture), "pictures or objects");
    EXPECT_EQ(stg::ContentBeyondText(stg::Fib{.ccpFtn = 3}, stg::MainText{}), "footnotes");
}

TEST(Word97, TableAtTheStartOfARealDocument) {
    REQUIRE_FIXTURE("simple-table2.doc");
    auto blocks = DecodeFixture("simple-table2.doc");
    ASSERT_GE(blocks.size(), 1u);
    ASSERT_TRUE(blocks[0].isTable);
    EXPECT_EQ(blocks[0].rows, (Rows{{"Row 1/Cell 1", "Row 1/Cell 2", "Row 1/Cell 3"},
                                    {"Row 2/Cell 1", "Row 2/Cell 2", "Row 2/Cell 3"},
                                    {"Row 3/Cell 1", "Row 3/Cell 2", "Row 3/Cell 3"}}));
}

TEST(Word97, ParagraphsAroundARealTable) {
    REQUIRE_FIXTURE("simple-table.doc");
    auto blocks = DecodeFixture("simple-table.doc");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_FALSE(blocks[0].isTable);
    EXPECT_EQ(blocks[0].text.substr(0, 24), "This is a Word document ");
    EXPECT_NE(blocks[0].text.find("97 \x96 SR2"), std::string::npos);  // an en dash, Windows-1252
    ASSERT_TRUE(blocks[1].isTable);
    EXPECT_EQ(blocks[1].rows,
              (Rows{{"Cell 1,1", "Cell 1,2", "Cell 1,3"}, {"Cell 2,1", "Cell 2,2", "Cell 2,3"}}));
    EXPECT_EQ(blocks[2].text, "This text is below the table.");
}

TEST(Word97, TableDeepInALongDocument) {
    REQUIRE_FIXTURE("Bug50936_1.doc");
    auto blocks = DecodeFixture("Bug50936_1.doc");
    const stg::WordBlock* table = nullptr;
    for (const auto& b : blocks) {
        if (b.isTable && !table) table = &b;
    }
    ASSERT_TRUE(table);
    ASSERT_FALSE(table->rows.empty());
    EXPECT_EQ(table->rows[0], (std::vector<std::string>{"", "HC", "NOx", "CO"}));
    EXPECT_EQ(table->rows.size(), 4u);
}

TEST(Word97, EncryptedDocumentsAreRecognisedAndNotRead) {
    for (const char* name : {"PasswordProtected.doc", "password_tika_binaryrc4.doc"}) {
        SCOPED_TRACE(name);
        std::string path = FixturePath(std::string("doc/") + name);
        if (path.empty()) GTEST_SKIP() << "fixture doc/" << name << " is absent";
        std::string why;
        auto file = stg::CompoundFile::Parse(ReadHostFile(path), why);
        ASSERT_TRUE(file) << why;
        std::string doc;
        ASSERT_TRUE(file->ReadStream(file->Find(0, "WordDocument"), doc, why));
        stg::Fib fib;
        ASSERT_TRUE(stg::ReadFib(doc, fib, why)) << why;
        EXPECT_TRUE(fib.Encrypted());
        stg::MainText text;
        EXPECT_FALSE(stg::ReadMainText(doc, "", fib, text, why));
    }
}

TEST(Word97, WrittenDocumentsOfEveryShape) {
    std::vector<WordPara> paras = {{u"Before\r"}};
    for (auto& p : TableParas({{u"Name", u"", u"Stra\u00DFe \u263A"}, {u"Ann", u"x", u"Main St"}}))
        paras.push_back(p);
    paras.push_back({u"After\r"});
    const Rows rows = {{"Name", "",
                        "Stra\xDF"
                        "e ?"},
                       {"Ann", "x", "Main St"}};
    struct Case {
        const char* name;
        WordOptions options;
        CfbOptions cfb;
        std::size_t filler = 0;  // a last paragraph that long makes the stream leave the mini stream
    } cases[] = {
        {"8-bit", {}, {}},
        {"16-bit", {.sixteenBit = true}, {}},
        {"a later writer's header", {.pairs = 183}, {}},
        {"table stream 0Table", {.flags = 0}, {}},
        {"4096-byte sectors", {}, {4096}},
        {"outside the mini stream", {}, {}, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<stg::WordBlock> blocks;
        std::string why;
        auto all = paras;
        if (c.filler) all.push_back({std::u16string(c.filler, u'x') + u"\r"});
        ASSERT_TRUE(Decode(WriteWordDocument(all, c.options, c.cfb), blocks, why)) << why;
        ASSERT_EQ(blocks.size(), c.filler ? 4u : 3u);
        EXPECT_EQ(blocks[0].text, "Before");
        EXPECT_EQ(blocks[1].rows, rows);
        EXPECT_EQ(blocks[2].text, "After");
    }
}

TEST(Word97, WithoutTableFlagsACellMarkAfterACellMarkEndsTheRow) {
    std::vector<stg::WordBlock> blocks;
    std::string why;
    auto paras = TableParas({{u"A", u"B"}, {u"C", u"D"}});
    ASSERT_TRUE(Decode(WriteWordDocument(paras, {.tableFlags = false}), blocks, why)) << why;
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].rows, (Rows{{"A", "B"}, {"C", "D"}}));
}

TEST(Word97, CleanTextKeepsFieldResultsAndLineBreaksAndDropsControls) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"Plain", "Plain"},
        {u"\x13 MERGEFIELD x \x14Result\x15!", "Result!"},
        {u"\x13 IF \x13 REF a \x14inner\x15 \x14outer\x15", "outer"},
        {u"\x13 PAGE \x15", ""},
        {u"\x13 QUOTE \x0B \x14"
         u"a\x0B"
         u"b\x15",
         "a\r\nb"},
        {u"a\tb\x0B"
         u"c\x01\x08\x1E",
         "ab\r\nc"},
        {u"\x15unbalanced\x14", "unbalanced"},
        {u"\x13 A \x13 B \x15 still A's code \x14result\x14 more\x15", "result more"},
        {u"\x13 A \x14\x13 B \x14 b\x15 a\x15", " b a"},
        {u"\x13\x13\x14 inner result in A's code", ""},
        {u"\x13\x14\x13\x14 never ended", " never ended"},
        {u"\u20AC \u0416", "\x80 ?"},
    };
    for (const Case& c : cases) EXPECT_EQ(stg::CleanText(c.in), c.out);
}

// Fields that never end (a damaged document): each passed its separator, so the letters after
// them all are their results. A character costs the same however many fields are open: a
// paragraph of 160,000 such fields and as many letters (eight times the shared fixture) and
// one of four million of each are read whole, where a reader that looked through the open
// fields at each character took hours for the last, far beyond the test's time limit.
TEST(Word97, FieldsThatNeverEndAreReadInTimeThatGrowsWithTheDocument) {
    for (std::size_t n : {std::size_t{160000}, std::size_t{4000000}}) {
        SCOPED_TRACE(n);
        std::u16string text;
        text.reserve(3 * n + 1);
        for (std::size_t i = 0; i < n; ++i) text += u"\x13\x14";
        text.append(n, u'a');
        text += u'\r';
        std::vector<stg::WordBlock> blocks;
        std::string why;
        ASSERT_TRUE(Decode(WriteWordDocument({{text}}, {}, {4096}), blocks, why)) << why;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].text, std::string(n, 'a'));
    }
    const std::string fixture = FixturePath("fuzz/word-unended-fields.doc");
    if (fixture.empty()) GTEST_SKIP() << "fixture fuzz/word-unended-fields.doc is absent";
    std::vector<stg::WordBlock> blocks;
    std::string why;
    ASSERT_TRUE(Decode(ReadHostFile(fixture), blocks, why)) << why;
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].text, std::string(20000, 'a'));
}

// A line break (Shift+Enter) inside a cell stands in the cell's text as a line end, like a
// paragraph mark does.
TEST(Word97, LineBreaksInsideCellsAreLineEnds) {
    REQUIRE_FIXTURE("Bug51890.doc");
    auto blocks = DecodeFixture("Bug51890.doc");
    const stg::WordBlock* table = stg::FirstTable(blocks);
    ASSERT_TRUE(table);
    ASSERT_GE(table->rows.size(), 2u);
    ASSERT_EQ(table->rows[1].size(), 1u);
    EXPECT_NE(table->rows[1][0].find("que l'on nomme Favoris. \r\nCes favoris permettent"),
              std::string::npos);
    const Rows rows = {{"Name", "Address"}, {"Ann", "6649 N Blue Gum St\r\nNew Orleans, LA 70116"}};
    std::vector<WordPara> paras = TableParas({{u"Name", u"Address"}});
    paras.push_back({u"Ann\x07", true});
    paras.push_back({u"6649 N Blue Gum St\x0BNew Orleans, LA 70116\x07", true});
    paras.push_back({u"\x07", true, true});
    std::vector<stg::WordBlock> own;
    std::string why;
    ASSERT_TRUE(Decode(WriteWordDocument(paras), own, why)) << why;
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].rows, rows);
}

// A table inside a cell ends its cells and rows with paragraph marks: its cells are lines of
// the outer cell, and its row ends add none.
TEST(Word97, ATableInsideACellGivesLinesOfTheCell) {
    const std::vector<stg::WordBlock> blocks = DecodeOwnFixture("table-inside-a-cell.doc");
    const std::string cell = "E\r\n1\r\n2\r\n3\r\n4\r\nF";
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].rows, (Rows{{"Name", cell}, {"Ann", cell}}));
}

TEST(Word97, ALongCellEndingInAnInnerTableHasNoExtraLine) {
    REQUIRE_FIXTURE("Bug51890.doc");
    const std::vector<stg::WordBlock> bug = DecodeFixture("Bug51890.doc");
    const stg::WordBlock* table = stg::FirstTable(bug);
    ASSERT_TRUE(table);
    ASSERT_GE(table->rows.size(), 2u);
    // Its long cell ends with a table whose last cell ends with a paragraph mark, then the
    // cell's empty last paragraph.
    const std::string& longCell = table->rows[1][0];
    EXPECT_TRUE(longCell.ends_with("la retrouver.\r\n")) << longCell.substr(longCell.size() - 40);
}

// A symbol inserted from a font stands in the text as "(" and in its run's properties as the
// character it is: read as that character, '?' when the machine's code page lacks it.
TEST(Word97, SymbolsAreTheCharactersTheirPropertiesGive) {
    const WordOptions word6{.nFib = 104,
                            .fonts = {{"Times New Roman", 0}, {"Wingdings", 2}, {"Arial Cyr", 204}}};
    struct Case {
        const char* name;
        WordOptions options;
        char16_t symbol;
        int symbolFont;
        std::string cell;
    } cases[] = {
        {"a check mark of a symbol font", {}, 0xF0FC, 1, "Done ?"},
        {"a letter of a text font", {}, 0x00E9, 0, "Done \xE9"},
        {"the euro sign", {}, 0x20AC, 0, "Done \x80"},
        {"a letter without a place in the code page", {}, 0x0416, 0, "Done ?"},
        {"Word 6: a check mark of a symbol font", word6, 0xFC, 1, "Done ?"},
        {"Word 6: a letter of a text font", word6, 0xE9, 0, "Done \xE9"},
        {"Word 6: a Cyrillic letter", word6, 0xC6, 2, "Done ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WordPara> paras = TableParas({{u"Name", u"Done"}, {u"Ann", u""}});
        paras[4] = {u"Done (\x07", true, false, -1, c.symbol, c.symbolFont};
        std::vector<stg::WordBlock> blocks;
        std::string why;
        ASSERT_TRUE(Decode(WriteWordDocument(paras, c.options), blocks, why)) << why;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].rows, (Rows{{"Name", "Done"}, {"Ann", c.cell}}));
    }
    // Without a symbol in its properties, "(" is itself.
    std::vector<stg::WordBlock> blocks;
    std::string why;
    ASSERT_TRUE(Decode(WriteWordDocument(TableParas({{u"(a)"}})), blocks, why)) << why;
    EXPECT_EQ(blocks[0].rows, (Rows{{"(a)"}}));
}

// Word 6 and Word 95 keep 8-bit text only: each character is read in the code page of its
// font's character set, the font being its run's own, else its paragraph style's, else the
// style sheet's standard font; the program's text is in the machine's code page.
TEST(Word97, Word6TextIsReadInTheCodePageOfItsFont) {
    const std::vector<WordFont> fonts = {{"Times New Roman", 0}, {"Symbol", 2}, {"Times New Roman Cyr", 204}};
    const std::u16string moscow = u"\u041C\u043E\u0441\u043A\u0432\u0430";
    const std::string moscow1251 = "\xCC\xEE\xF1\xEA\xE2\xE0";
    struct Case {
        const char* name;
        int runFont, normalFont, standardFont;
        std::u16string text;
        int machine;
        std::string cell;
    } cases[] = {
        {"the run's font", 2, -1, 0, moscow, 1251, moscow1251},
        {"the run's font on a Western machine", 2, -1, 0, moscow, 1252, "??????"},
        {"the Normal style's font", -1, 2, 0, moscow, 1251, moscow1251},
        {"the standard font", -1, -1, 2, moscow, 1251, moscow1251},
        {"a Western run before the Cyrillic style", 0, 2, 0, u"M\u00FCller", 1252, "M\xFCller"},
        {"a Western run on a Cyrillic machine", 0, -1, 0, u"M\u00FCller", 1251, "M?ller"},
        {"a symbol font", 1, -1, 0, u"abc", 1252, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineCodePage machine(c.machine);
        std::vector<WordPara> paras = TableParas({{u"Name"}, {u"x"}});
        paras[2] = {c.text + u"\x07", true, false, c.runFont};
        const WordOptions options{
            .nFib = 104, .fonts = fonts, .normalFont = c.normalFont, .standardFont = c.standardFont};
        std::vector<stg::WordBlock> blocks;
        std::string why;
        ASSERT_TRUE(Decode(WriteWordDocument(paras, options), blocks, why)) << why;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].rows, (Rows{{"Name"}, {c.cell}}));
    }
}

// Word 6 and Word 95 documents: their shorter header, no table stream, 8-bit text in the code
// page of its font's character set, and their own property pages for the table's cells and
// rows.
TEST(Word97, AWord95DocumentIsReadLikeAWord97One) {
    REQUIRE_FIXTURE("word95err.doc");
    std::string why;
    auto file = stg::CompoundFile::Parse(ReadHostFile(FixturePath("doc/word95err.doc")), why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->Find(0, "0Table"), stg::kNoStream);
    EXPECT_EQ(file->Find(0, "1Table"), stg::kNoStream);
    stg::Fib fib;
    stg::MainText text;
    ASSERT_TRUE(stg::ReadWordDocument(ReadHostFile(FixturePath("doc/word95err.doc")), fib, text, why)) << why;
    EXPECT_TRUE(fib.word6);
    EXPECT_TRUE(text.tableFlags);
    EXPECT_EQ(stg::ContentBeyondText(fib, text), "");
    const std::vector<stg::WordBlock> blocks = stg::SplitBlocks(text);
    const stg::WordBlock* table = stg::FirstTable(blocks);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 21u);
    for (const auto& row : table->rows) EXPECT_EQ(row.size(), 14u);
    // A Cyrillic price list (its header says English, its fonts Cyrillic): "Price (roubles)" and
    // a bottle's volume, whose letters a Western machine lacks.
    EXPECT_EQ(table->rows[1][12], "???? (???.)");
    EXPECT_EQ(table->rows[2][11], "0,7 ?");
    {
        MachineCodePage machine(1251);
        const std::vector<stg::WordBlock> cyrillic = stg::SplitBlocks(text);
        const stg::WordBlock* cyrillicTable = stg::FirstTable(cyrillic);
        ASSERT_TRUE(cyrillicTable);
        EXPECT_EQ(cyrillicTable->rows[1][12], "\xD6\xE5\xED\xE0 (\xF0\xF3\xE1.)");
        EXPECT_EQ(cyrillicTable->rows[2][11], "0,7 \xEB");
    }
    EXPECT_EQ(table->rows[2][12], "31-00");
    EXPECT_NE(table->rows[1][0].find("\r\n"), std::string::npos) << "a line break in the cell";
    EXPECT_EQ(table->rows[20][12], "31-00");
}

TEST(Word97, CellFieldNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"Name", "Name"},
        {"\r\nSTATEMENT 1 (E & W)\r\n", "STATEMENT 1 (E & W)"},
        {"First\r\nName", "First Name"},
        {"A\r\n\r\nB", "A  B"},
        {" \tPost Code\t ", "Post Code"},
        {"\r\n \r\n", ""},
        {"lone\rCR\nLF", "lone CR LF"},
    };
    for (const auto& [cell, name] : cases) EXPECT_EQ(stg::CellFieldName(cell), name) << cell;
}

TEST(Word97, DocumentsThatDoNotAddUpFail) {
    auto paras = TableParas({{u"A", u"B"}});
    WordStreams w = WriteWordStreams(paras);
    struct Case {
        const char* name;
        std::function<void(WordStreams&)> damage;
    } cases[] = {
        {"header cut", [](WordStreams& s) { s.wordDocument.resize(100); }},
        {"Word 6 header cut",
         [](WordStreams& s) {
             PutU16(s.wordDocument, 2, 104);
             s.wordDocument.resize(0x160);
         }},
        {"Word 6 text beyond the stream",
         [](WordStreams& s) {
             PutU16(s.wordDocument, 2, 104);
             PutU32(s.wordDocument, 0x34, static_cast<std::uint32_t>(s.wordDocument.size()));
         }},
        {"text longer than the stream", [](WordStreams& s) { PutU32(s.wordDocument, 76, 0x7FFFFFF0); }},
        {"piece table beyond its stream",
         [](WordStreams& s) { PutU32(s.wordDocument, 154 + 8 * 33, 100000); }},
        {"piece beyond the stream", [](WordStreams& s) { PutU32(s.table, s.fcClx + 15, 0x3FFFFFF0); }},
        {"piece table of bad length", [](WordStreams& s) { PutU32(s.table, s.fcClx + 1, 13); }},
        {"text beyond the pieces", [](WordStreams& s) { PutU32(s.table, s.fcClx + 9, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordStreams d = w;
        c.damage(d);
        stg::Fib fib;
        stg::MainText text;
        std::string why;
        bool ok = stg::ReadFib(d.wordDocument, fib, why) &&
                  stg::ReadMainText(d.wordDocument, d.table, fib, text, why);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
