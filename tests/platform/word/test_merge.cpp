// The stand-in's mail merge: its data sources, the sheets it makes, queries, the dialogs.
#include "platform/dao/control.h"
#include "platform/dao/dao.h"
#include "platform/operator/operator.h"
#include "platform/rtf/token.h"
#include "platform/runtime/text.h"
#include "platform/system/clipboard.h"
#include "platform/system/regstore.h"
#include "platform/word/mergedata.h"
#include "platform/word/mergequery.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/platform/word/word_test_support.h"
#include "tests/support/rtf_lines.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace wordtest;
using word::detail::MergeTable;

// An address list: an RTF document holding one table whose first row names the fields.
std::string AddressList(const std::vector<std::vector<std::string>>& rows) {
    std::string body;
    for (const auto& row : rows) {
        body += "\\trowd \\cellx2000\\cellx4000\\cellx6000";
        for (const auto& cell : row) body += "\\pard\\intbl " + cell + "\\cell ";
        body += "\\pard\\intbl \\row ";
    }
    return RtfDoc(body + "\\pard \\par ", "\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\docvar {Layout}{US}}");
}

std::string Field(const std::string& name) {
    return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 \\'ab" + name +
           "\\'bb}}}";
}
const std::string kNext = "{\\field{\\*\\fldinst { NEXT }}{\\fldrslt {\\lang1024 <Next Record>}}}";

// One sheet of two labels a row, two rows: the first label without NEXT, as the builder makes it.
std::string Sheet(const std::string& field) {
    return "\\sectd \\trowd \\cellx3000\\cellx6000\\pard\\intbl " + Field(field) + "\\cell " + kNext +
           Field(field) + "\\cell \\row \\trowd \\cellx3000\\cellx6000\\pard\\intbl " + kNext + Field(field) +
           "\\cell " + kNext + Field(field) + "\\cell \\row \\pard \\par ";
}

class MergeTest : public WordTest {
protected:
    void SetUp() override {
        WordTest::SetUp();
        app = Start();
    }
    // A mailing-label main document holding the sheet of field, with the data source attached.
    word::MailMerge MainDocument(const std::string& source, const std::string& sql = "",
                                 const std::string& connection = "", const std::string& field = "Name") {
        word::MailMerge mm = LabelDocument(field);
        word::OpenDataSourceArgs args;
        args.Name = source;
        args.Connection = connection;
        args.SQLStatement = sql;
        mm.OpenDataSource(args);
        return mm;
    }
    // A mailing-label main document holding the sheet of field, with no data source yet.
    word::MailMerge LabelDocument(const std::string& field) {
        word::Document doc = app->MailingLabel().CreateNewDocument();
        app->Selection().WholeStory();
        app->Selection().Delete(word::wdCharacter, 1);
        sys::ClipboardClear();
        sys::ClipboardSetText(RtfDoc(Sheet(field)), sys::CF_RTF);
        app->Selection().Paste();
        word::MailMerge mm = doc.MailMerge();
        mm.SetMainDocumentType(word::wdMailingLabels);
        return mm;
    }
    // The merged document (RTF) of a new document holding body, with the source attached.
    std::string MergeOf(const std::string& source, const std::string& body) {
        word::Document doc = app->Documents().Add();
        sys::ClipboardClear();
        sys::ClipboardSetText(RtfDoc(body), sys::CF_RTF);
        app->Selection().Paste();
        word::OpenDataSourceArgs args;
        args.Name = source;
        doc.MailMerge().OpenDataSource(args);
        doc.MailMerge().Execute();
        return app->ActiveDocument().Content();
    }
    // The merged document's label texts, sheet by sheet: "|" between labels, "/" between sheets.
    std::string Labels() {
        const std::string text = app->ActiveDocument().Content();
        EXPECT_EQ(rtf::GroupEnd(text, 0), text.size() - 1) << text;
        std::string out;
        std::size_t at = text.find("\\sectd");
        while (at != std::string::npos) {
            const std::size_t next = text.find("\\sectd", at + 1);
            std::string sheet = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
            // Each label is a cell; its value is written as a "{value}" group.
            std::string labels;
            std::size_t from = 0;
            for (std::size_t end = sheet.find("\\cell "); end != std::string::npos;
                 from = end + 6, end = sheet.find("\\cell ", from)) {
                const std::string cell = sheet.substr(from, end - from);
                const std::size_t open = cell.find('{');
                labels +=
                    (from == 0 ? "" : "|") +
                    (open == std::string::npos ? "" : cell.substr(open + 1, cell.find('}', open) - open - 1));
            }
            out += (out.empty() ? "" : "/") + labels;
            at = next;
        }
        return out;
    }
    std::shared_ptr<word::Application> app;
};

TEST_F(MergeTest, AnAddressListGivesOneSheetPerFourRecords) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name", "City"},
                                                                     {"Ann", "Boston"},
                                                                     {"Bob", "Austin"},
                                                                     {"Cy", "Akron"},
                                                                     {"Di", "Boise"},
                                                                     {"Ed", "Dover"}}));
    word::MailMerge mm = MainDocument("C:\\Data\\List.doc");
    const std::string main = app->ActiveDocument().Name();
    mm.Execute(true);
    EXPECT_NE(app->ActiveDocument().Name(), main);
    EXPECT_EQ(app->Documents().Count(), 3);
    EXPECT_EQ(Labels(), "Ann|Bob|Cy|Di/Ed|||");
    EXPECT_NE(app->ActiveDocument().Content().find("\\sect "), std::string::npos);
    EXPECT_EQ(app->ActiveDocument().Content().find("MERGEFIELD"), std::string::npos);
}

// The wizard's lists name their fields with blanks ("First Name"); the merge fields have "_".
TEST_F(MergeTest, AnAddressListsNamesHaveUnderscoresForBlanks) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc",
                                  AddressList({{"First Name", " City "}, {"Ann", "Boston"}}));
    const MergeTable t = word::detail::ReadMergeSource("C:\\Data\\List.doc");
    EXPECT_EQ(t.names, (std::vector<std::string>{"First_Name", "City"}));
    EXPECT_EQ(t.Value(1, "First_Name"), "Ann");
}

TEST_F(MergeTest, ADelimitedFileGivesTheSameSheets) {
    testsupport::WriteMachineFile(
        "C:\\Data\\list.CSV",
        "Name,City\r\n\"Ann, Jr.\",Boston\r\nBob,\"Aus\"\"tin\"\r\n\r\nCy,Akron\r\nDi\nEd,Dover");
    MainDocument("C:\\Data\\list.CSV").Execute(true);
    EXPECT_EQ(Labels(), "Ann, Jr.|Bob|Cy|Di/Ed|||");
}

// Latin-1 text as a UTF-16 file with its byte-order mark.
std::string Utf16File(const std::string& latin1, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : latin1) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

// A data file is read at the machine's list separator, as the wizard reads it.
TEST_F(MergeTest, ADelimitedFileIsSplitAtTheMachinesListSeparator) {
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sList", ";");
    testsupport::WriteMachineFile("C:\\Data\\list.csv", "Vorname;Ort\r\nAnn;Bonn\r\nBob;Ulm\r\n");
    word::MailMerge mm = MainDocument("C:\\Data\\list.csv", "", "", "Ort");
    EXPECT_EQ(mm.DataSource().DataFieldsCount(), 2);
    mm.Execute(true);
    EXPECT_EQ(Labels(), "Bonn|Ulm||");
}

// A tab export with every field quoted, as mail programs write it: its fields are named
// without the quotes, and a filter on one of them is followed.
TEST_F(MergeTest, AQuotedTabExportMergesWithoutQuotes) {
    testsupport::WriteMachineFile(
        "C:\\Data\\export.txt", "\"First Name\"\t\"City\"\r\n\"Ann\"\t\"Boston\"\r\n\"Bob\"\t\"Austin\"\r\n");
    word::MailMerge mm = MainDocument(
        "C:\\Data\\export.txt", "SELECT * FROM [export.txt] WHERE ([City] = 'Boston')", "", "First_Name");
    EXPECT_EQ(mm.DataSource().DataFieldsCount(), 2);
    mm.Execute(true);
    EXPECT_EQ(Labels(), "Ann|||");
}

TEST_F(MergeTest, TheDelimitedReader) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> rows;
        std::string separator = ",";  // the machine's list separator
    };
    const Case cases[] = {
        {"tab wins when the header has one", "A\tB,C\r\n1\t2,3\r\n", {"A", "B,C"}, {{"1", "2,3"}}},
        {"tab only when the first record splits as the names",
         "A\tB;C\r\n1;2\r\n",
         {"A\tB", "C"},
         {{"1", "2"}},
         ";"},
        {"the list separator", "A;B\r\n\"x;y\";2\r\n", {"A", "B"}, {{"x;y", "2"}}, ";"},
        {"a comma file where the separator is \";\"", "A,B\r\n1,2\r\n", {"A,B"}, {{"1,2"}}, ";"},
        {"a separator of two characters", "A;;B\n1;;2\n", {"A", "B"}, {{"1", "2"}}, ";;"},
        {"quoted line break and quotes",
         "A,B\n\"x\r\ny\",\"say \"\"hi\"\"\"\n",
         {"A", "B"},
         {{"x\r\ny", "say \"hi\""}}},
        {"short and long records", "A,B\n1\n1,2,3\n", {"A", "B"}, {{"1", ""}, {"1", "2"}}},
        {"a quote inside unquoted text stays, a doubled one is one",
         "A,B\nab\"c,x\"\"y\n",
         {"A", "B"},
         {{"ab\"c", "x\"y"}}},
        {"a tab export with every field quoted",
         "\"First Name\"\t\"City\"\r\n\"Ann\"\t\"say \"\"hi\"\"\"\r\n\"\"\t\"Boston\"\r\n",
         {"First_Name", "City"},
         {{"Ann", "say \"hi\""}, {"", "Boston"}}},
        {"a tab field not wholly in quotes stays, and no quote runs over a tab or a line",
         "A\tB\r\n\"a\"b\t5\" disk\r\n\"x\r\ny\"\tz\r\n",
         {"A", "B"},
         {{"\"a\"b", "5\" disk"}, {"\"x", ""}, {"y\"", "z"}}},
        {"lone CR ends lines, no final line end", "A,B\r1,2\r3,4", {"A", "B"}, {{"1", "2"}, {"3", "4"}}},
        {"an empty field keeps its place", "A,B,C\n,,x\n", {"A", "B", "C"}, {{"", "", "x"}}},
        {"names trimmed, blanks in them \"_\"", " First Name ,B\n1,2\n", {"First_Name", "B"}, {{"1", "2"}}},
        {"UTF-16, little-endian",
         Utf16File("A\tB\r\nM\xFCller\t2\r\n", false),
         {"A", "B"},
         {{"M\xFCller", "2"}}},
        {"UTF-16, big-endian", Utf16File("A,B\r\n\"x,\xE9\",2\r\n", true), {"A", "B"}, {{"x,\xE9", "2"}}},
    };
    for (const Case& c : cases) {
        const MergeTable t = word::detail::ReadDelimited(c.bytes, c.separator);
        EXPECT_EQ(t.names, c.names) << c.name;
        EXPECT_EQ(t.rows, c.rows) << c.name;
    }
}

TEST_F(MergeTest, ACapturedQueryFiltersAndSorts) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name", "City", "Zip"},
                                                                     {"Ann", "Boston", "02100"},
                                                                     {"Bob", "Austin", "73301"},
                                                                     {"Cy", "boston", "02200"},
                                                                     {"Di", "Boise", "83701"}}));
    struct Case {
        const char* sql;
        const char* labels;
    };
    const Case cases[] = {
        {"SELECT * FROM List.doc WHERE ((City = 'Boston'))", "Ann|Cy||"},
        {"SELECT * FROM List.doc WHERE City = 'Boston' ORDER BY Name DESC", "Cy|Ann||"},
        {"SELECT * FROM List.doc WHERE (Zip > 50000) AND (City <> 'Boise') OR Name = 'Ann'", "Ann|Bob||"},
        {"SELECT * FROM List.doc ORDER BY `City`, Name;", "Bob|Di|Ann|Cy"},
        {"SELECT * FROM List.doc WHERE City LIKE 'B%'", "Ann|Bob|Cy|Di"},  // cannot follow: ignored
    };
    for (const Case& c : cases) {
        MainDocument("C:\\Data\\List.doc", c.sql).Execute(true);
        EXPECT_EQ(Labels(), c.labels) << c.sql;
    }
}

// A query naming a field the source lacks, to filter or to sort by, is not dropped in silence:
// the merge says which field and makes nothing, as for a filter that keeps no record.
TEST_F(MergeTest, AQueryOnAFieldTheSourceLacksMakesNoDocument) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc",
                                  AddressList({{"Name", "City"}, {"Ann", "Boston"}, {"Bob", "Austin"}}));
    for (const char* sql : {"SELECT * FROM x WHERE Country = 'US'", "SELECT * FROM x ORDER BY [Country] DESC",
                            "SELECT * FROM x WHERE (City = 'Boston') OR (`Country` = 'US') ORDER BY Name",
                            "SELECT * FROM x WHERE City = 'Boston' ORDER BY Name, Country"}) {
        SCOPED_TRACE(sql);
        word::MailMerge mm = MainDocument("C:\\Data\\List.doc", sql);
        const std::string main = app->ActiveDocument().Name();
        op::ClearHistory();
        QueueWordAnswer("WordMessage");
        mm.Execute(true);
        EXPECT_EQ(app->ActiveDocument().Name(), main);
        ASSERT_NE(op::LastShown(), nullptr);
        EXPECT_NE(op::LastShown()->text.find("the field \"Country\""), std::string::npos)
            << op::LastShown()->text;
        EXPECT_EQ(op::PendingAnswers(), 0u);
    }
}

// A query read into rows as the merge reads it: conditions with their joins (AND binding
// tighter), values unquoted, fields found by either name; syntax the merge does not follow
// gives nothing.
TEST_F(MergeTest, AQueryIsReadIntoItsConditionsAndSortKeys) {
    const std::vector<std::string> names = {"Name", "City", "First Name"};
    auto rows = [&names](const std::string& sql) {
        word::MergeQueryParts parts;
        if (!word::ReadMergeQuery(sql, names, parts)) return std::string("unreadable");
        std::string out;
        for (const word::QueryCondition& c : parts.conditions) {
            out += out.empty() ? "" : (c.orJoin ? " OR " : " AND ");
            out += c.field + "#" + std::to_string(c.column) + " " + c.op + " " + c.value;
        }
        for (const word::QuerySortKey& k : parts.order)
            out += " / " + k.field + "#" + std::to_string(k.column) + (k.descending ? " DESC" : " ASC");
        return out;
    };
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM [a.csv]", ""},
        {"SELECT * FROM [a.csv] WHERE ((City = 'Boston'))", "City#1 = Boston"},
        {"SELECT * FROM [a.csv] WHERE ([Name] <> 'O''Neil') OR ([City] = \"Rome\") AND (Zip >= 12)",
         "Name#0 <> O'Neil OR City#1 = Rome AND Zip#-1 >= 12"},
        {"SELECT * FROM x WHERE `first_name` <= 'b' ORDER BY City DESC, [First Name], name asc",
         "first_name#2 <= b / City#1 DESC / First Name#2 ASC / name#0 ASC"},
        {"SELECT * FROM x WHERE City LIKE 'B%' ORDER BY City", "unreadable"},
        {"SELECT * FROM x WHERE City = 'Boston", "unreadable"},
        {"SELECT * FROM x WHERE", "unreadable"},
    };
    for (const auto& [sql, expected] : cases) EXPECT_EQ(rows(sql), expected) << sql;
}

// Values compare as the database compares its fields' values: by their kind.
TEST_F(MergeTest, ValuesCompareByTheirKind) {
    using word::ValueKind;
    struct Case {
        ValueKind kind;
        const char *a, *b;
        int sign;
    } cases[] = {
        {ValueKind::Date, "9/21/1974", "12/12/1981", -1},
        {ValueKind::Date, "12/12/1981 1:00:00 PM", "12/12/1981 11:00:00 AM", 1},
        {ValueKind::Date, "12/12/1981", "12/12/1981 12:00:00 AM", 0},
        {ValueKind::Date, "", "1/1/100", -1},  // a null first
        {ValueKind::Number, "9", "10", -1},
        {ValueKind::Number, "-2", "1,5", -1},
        {ValueKind::Number, "3.0", "3", 0},
        {ValueKind::Number, "abc", "10", 1},  // not a number: compared as text
        {ValueKind::YesNo, "0", "1", -1},
        {ValueKind::YesNo, "True", "-1", 0},
        {ValueKind::Text, "10", "9", -1},  // text stays text
        {ValueKind::Text, "\xC5ngstr\xF6m",
         "Pe\xF1"
         "a",
         -1},
        {ValueKind::Text, "apple", "APPLE", 0},
    };
    for (const Case& c : cases) {
        const int r = word::CompareMergeValues(c.kind, c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    // Dates in the user's own order of day and month.
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate", "dd.MM.yyyy");
    EXPECT_LT(word::CompareMergeValues(ValueKind::Date, "31.01.2000", "01.02.2000"), 0);
}

// A text file's values are text, sorted and filtered as the machine sorts names; a query names a
// field as the source does or as merge fields do.
TEST_F(MergeTest, ATextFilesValuesSortAsNames) {
    MergeTable t = word::detail::ReadDelimited(
        "Last Name,Visits\r\nPe\xF1"
        "a,9\r\n\xC5ngstr\xF6m,10\r\nadams,100\r\nZeller,9\r\n",
        ",");
    auto column = [&t](std::size_t c) {
        std::vector<std::string> out;
        for (const auto& row : t.rows) out.push_back(row[c]);
        return out;
    };
    word::detail::ApplyQuery(t, "SELECT * FROM [x.csv] ORDER BY [Last Name]");
    EXPECT_EQ(column(0), (std::vector<std::string>{"adams", "\xC5ngstr\xF6m",
                                                   "Pe\xF1"
                                                   "a",
                                                   "Zeller"}));
    word::detail::ApplyQuery(
        t, "SELECT * FROM [x.csv] WHERE ([Last_Name] < 'b') ORDER BY Visits DESC, Last_Name");
    EXPECT_EQ(column(0), (std::vector<std::string>{"adams", "\xC5ngstr\xF6m"}));  // as text "100" after "10"
}

TEST_F(MergeTest, NoMatchingRecordMakesNoDocument) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name"}, {"Ann"}}));
    word::MailMerge mm = MainDocument("C:\\Data\\List.doc", "SELECT * FROM x WHERE Name = 'Zed'");
    const std::string main = app->ActiveDocument().Name();
    QueueWordAnswer("WordMessage");
    mm.Execute(true);
    EXPECT_EQ(app->ActiveDocument().Name(), main);
    EXPECT_EQ(op::PendingAnswers(), 0u);
}

TEST_F(MergeTest, AFieldTheDataLacksAsksWhetherToGoOn) {
    testsupport::WriteMachineFile("C:\\Data\\a.csv", "Surname\r\nAnn\r\n");
    word::MailMerge mm = MainDocument("C:\\Data\\a.csv");  // the sheet asks for Name
    const std::string main = app->ActiveDocument().Name();
    QueueWordAnswer("WordInvalidMergeField", 2);
    mm.Execute(true);
    EXPECT_EQ(app->ActiveDocument().Name(), main);  // cancelled: no result
    QueueWordAnswer("WordInvalidMergeField", 1);
    QueueWordAnswer("WordInvalidMergeField", 1);
    QueueWordAnswer("WordInvalidMergeField", 1);
    QueueWordAnswer("WordInvalidMergeField", 1);
    mm.Execute(true);
    EXPECT_NE(app->ActiveDocument().Name(), main);  // on: the field stays empty
    EXPECT_EQ(Labels(), "|||") << app->ActiveDocument().Content();
}

TEST_F(MergeTest, TheBarcodeFieldStaysWithItsAddressFilled) {
    testsupport::WriteMachineFile("C:\\Data\\a.txt", "Street\tZip\r\n1 Main St\t12345\r\n");
    const std::string text =
        MergeOf("C:\\Data\\a.txt", "\\sectd {\\field{\\*\\fldinst { BARCODE \"}" + Field("Street") +
                                       "\\par " + Field("Zip") + "\\par \"\\\\u  }}\\par ");
    EXPECT_NE(
        text.find(
            "{\\field{\\*\\fldinst { BARCODE \"}{1 Main St}\\par {12345}\\par \"\\\\u  }{\\fldrslt {\\pict"),
        std::string::npos)
        << text;
}

// A line whose merge fields all came out empty, with nothing else on it, is left out of the
// label, whether a paragraph mark or the cell's end ends it; lines with text of their own, and
// lines without fields, stay.
TEST_F(MergeTest, BlankLinesAreLeftOut) {
    testsupport::WriteMachineFile("C:\\Data\\a.txt",
                                  "Name\tCompany\tCity\r\nAnn\t\tBoston\r\nBob\tAcme\tAustin\r\nCy\t\t\r\n");
    const std::string label = "\\pard\\intbl\\plain\\f0 " + Field("Name") + "\\par \\plain\\f0 " +
                              Field("Company") + Field("Company") + "\\i\\par in " + Field("City") +
                              "\\par Attn: " + Field("Company") + "\\par \\par \\plain\\f0 " + Field("City");
    const std::string sheet = "\\sectd \\trowd \\cellx3000\\cellx6000\\cellx9000" + label + "\\cell " +
                              kNext + label + "\\cell " + kNext + label + "\\cell \\row \\pard \\par ";
    const std::string text = MergeOf("C:\\Data\\a.txt", sheet);
    EXPECT_EQ(testsupport::TextOfLines(text),
              "Ann/in Boston/Attn: //Boston|Bob/AcmeAcme/in Austin/Attn: Acme//Austin|Cy/in /Attn: /|/")
        << text;
    EXPECT_EQ(rtf::GroupEnd(text, 0), text.size() - 1);
    // Left out, a mark does not let the word before it join the next line's text.
    EXPECT_NE(text.find("\\i in {Boston}"), std::string::npos) << text;

    word::Document doc = app->Documents().Add();
    sys::ClipboardClear();
    sys::ClipboardSetText(RtfDoc(sheet), sys::CF_RTF);
    app->Selection().Paste();
    word::OpenDataSourceArgs args;
    args.Name = "C:\\Data\\a.txt";
    doc.MailMerge().OpenDataSource(args);
    doc.MailMerge().SetSuppressBlankLines(false);
    doc.MailMerge().Execute();
    EXPECT_EQ(testsupport::TextOfLines(app->ActiveDocument().Content()),
              "Ann//in Boston/Attn: //Boston|Bob/AcmeAcme/in Austin/Attn: Acme//Austin|Cy//in /Attn: //|/");
}

// Unused labels of the last sheet print nothing: neither the label's own text nor its fields.
TEST_F(MergeTest, LabelsPastTheLastRecordAreLeftEmpty) {
    testsupport::WriteMachineFile("C:\\Data\\a.txt", "Name\tZip\r\nAnn\t12345\r\n");
    const std::string label = "To: " + Field("Name") + ", {\\field{\\*\\fldinst { BARCODE \"}" +
                              Field("Zip") + "\"\\\\u }{\\fldrslt }}";
    const std::string text =
        MergeOf("C:\\Data\\a.txt", "\\sectd \\trowd \\cellx3000\\cellx6000\\pard\\intbl " + label +
                                       "\\cell " + kNext + label + "\\cell \\row \\pard \\par ");
    auto count = [&text](const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("To: {Ann}, "), 1) << text;
    EXPECT_EQ(count("To:"), 1) << text;
    EXPECT_EQ(count("BARCODE"), 1) << text;
    EXPECT_EQ(count("\\cell") - count("\\cellx"), 2) << text;  // both labels are there
}

TEST_F(MergeTest, SourcesItCannotReadFailAsTheRealOneWould) {
    testsupport::WriteMachineFile("C:\\Data\\book.xls", std::string("\xD0\xCF\x11\xE0\0\0", 6));
    testsupport::WriteMachineFile("C:\\Data\\empty.doc", RtfDoc("no table here\\par "));
    word::Document doc = app->Documents().Add();
    for (const char* name : {"C:\\Data\\book.xls", "C:\\Data\\empty.doc", "C:\\Data\\missing.csv", ""}) {
        word::OpenDataSourceArgs args;
        args.Name = name;
        EXPECT_EQ(ErrorOf([&] { doc.MailMerge().OpenDataSource(args); }), word::kErrDataSource) << name;
    }
    EXPECT_EQ(ErrorOf([&] { doc.MailMerge().Execute(); }), word::kErrNotAvailable);
    EXPECT_EQ(ErrorOf([&] { doc.MailMerge().UseAddressBook("olk"); }), word::kErrDataSource);
}

TEST_F(MergeTest, AnAddressBookAndItsFields) {
    word::SetAddressBook("olk", {{"Name", "City"}, {"Ann", "Boston"}, {"Bob", "Austin"}});
    word::Document doc = app->Documents().Add();
    doc.MailMerge().UseAddressBook("olk");
    word::MailMergeDataSource ds = doc.MailMerge().DataSource();
    ASSERT_EQ(ds.DataFieldsCount(), 2);
    EXPECT_EQ(ds.DataFields(1).Name(), "Name");
    EXPECT_EQ(ds.DataFields(1).Value(), "Ann");
    EXPECT_EQ(ds.DataFields(2).Value(), "Boston");
    EXPECT_EQ(ErrorOf([&] { ds.DataFields(3); }), word::kErrNoMember);
}

// The "pab" book is the contacts file the settings name, by default Contacts.csv in the
// documents folder, exported in UTF-8 with a byte-order mark; it joins the merge like a CSV
// source, its text in the code page and its names with "_" for blanks as merge fields take them.
TEST_F(MergeTest, ThePersonalAddressBookIsTheContactsFile) {
    // On a machine whose list separator is ";" (a German one) the export is still read at commas.
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sList", ";");
    app->Options().SetDefaultFilePath(0, "C:\\Docs");
    ASSERT_EQ(word::AddressBookPath(), "C:\\Docs\\Contacts.csv");
    testsupport::WriteMachineFile("C:\\Docs\\Contacts.csv",
                                  "\xEF\xBB\xBF"
                                  "First Name,Last Name,E-mail Address,Company,Notes\r\n"
                                  "Ann,Lee,,B\xC3\xA4"
                                  "ckerei,\"met at the fair,\r\n2019\"\r\n"
                                  "Bob,Day,bob@example.com,,\r\n");
    word::MailMerge mm = LabelDocument("Company");
    mm.UseAddressBook("PAB");
    word::MailMergeDataSource ds = mm.DataSource();
    ASSERT_EQ(ds.DataFieldsCount(), 5);
    EXPECT_EQ(ds.DataFields(1).Name(), "First_Name");
    EXPECT_EQ(ds.DataFields(1).Value(), "Ann");
    EXPECT_EQ(ds.DataFields(4).Name(), "Company");
    mm.Execute(true);
    EXPECT_EQ(Labels(), "B\\'e4ckerei|||");  // the code-page byte, escaped

    // A path in the settings wins over the documents folder.
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Options", "PAB-PATH",
                    "C:\\Books\\people.csv");
    EXPECT_EQ(word::AddressBookPath(), "C:\\Books\\people.csv");
    testsupport::WriteMachineFile("C:\\Books\\people.csv", "Name\nCy\n");
    word::MailMerge other = LabelDocument("Name");
    other.UseAddressBook("pab");
    other.Execute(true);
    EXPECT_EQ(Labels(), "Cy|||");
}

// A missing book or a kind the stand-in has none of fails, and nothing is attached.
TEST_F(MergeTest, AddressBooksItCannotOpenFail) {
    app->Options().SetDefaultFilePath(0, "C:\\Docs");
    struct Case {
        const char* kind;
        const char* contacts;  // the file at Contacts.csv, nullptr: none, "": an empty export
    };
    for (const Case c : {Case{"pab", nullptr}, Case{"pab", ""}, Case{"olk", "Name\r\nAnn\r\n"},
                         Case{"", "Name\r\nAnn\r\n"}}) {
        SCOPED_TRACE(std::string(c.kind) + (c.contacts ? " with a book" : " without a book"));
        if (c.contacts) testsupport::WriteMachineFile("C:\\Docs\\Contacts.csv", c.contacts);
        word::Document doc = app->Documents().Add();
        EXPECT_EQ(ErrorOf([&] { doc.MailMerge().UseAddressBook(c.kind); }), word::kErrDataSource);
        EXPECT_EQ(ErrorOf([&] { doc.MailMerge().Execute(); }), word::kErrNotAvailable);
    }
}

TEST_F(MergeTest, TheDialogsAskTheOperator) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name"}, {"Ann"}, {"Bob"}}));
    app->Documents().Add();
    word::Dialog open = app->Dialogs(word::wdDialogMailMergeOpenDataSource);
    open.SetName("C:\\Data\\List.doc");
    QueueWordAnswer("WordOpenDataSource", 1, {{"Connection", "Entire list"}});
    open.Execute();
    EXPECT_EQ(open.Connection(), "Entire list");
    EXPECT_EQ(open.SQLStatement(), "");
    EXPECT_EQ(app->ActiveDocument().MailMerge().DataSource().Name(), "C:\\Data\\List.doc");

    word::Dialog query = app->Dialogs(word::wdDialogMailMergeQueryOptions);
    op::Answer scripted;  // as a session script answers: one value, the query
    scripted.kind = "WordQueryOptions";
    scripted.result = 1;
    scripted.value = "SELECT * FROM x WHERE Name = 'Bob'";
    op::QueueAnswer(scripted);
    query.Display();
    EXPECT_EQ(query.SQLStatement(), "SELECT * FROM x WHERE Name = 'Bob'");
    query.Execute();
    EXPECT_EQ(app->ActiveDocument().MailMerge().DataSource().DataFields(1).Value(), "Bob");

    word::Dialog cancelled = app->Dialogs(word::wdDialogMailMergeOpenDataSource);
    cancelled.SetName("C:\\Data\\List.doc");
    QueueWordAnswer("WordOpenDataSource", 2);
    EXPECT_EQ(ErrorOf([&] { cancelled.Execute(); }), word::kErrCommandFailed);
    EXPECT_EQ(ErrorOf([&] { app->Dialogs(99); }), word::kErrNoMember);
}

// ---- Access tables and Word 97 documents ----

// A file of the shared fixtures copied into the machine as C:\Data\<its name>; "" when absent.
std::string SharedFixture(const std::string& relative) {
    const std::string host = testsupport::FixturePath(relative);
    if (host.empty()) return "";
    const std::string path = "C:\\Data\\" + relative.substr(relative.find('/') + 1);
    testsupport::WriteMachineFile(path, testsupport::ReadHostFile(host));
    return path;
}

#define REQUIRE_SHARED(path, relative)                \
    const std::string path = SharedFixture(relative); \
    if (path.empty()) GTEST_SKIP() << "fixture " relative " is absent"

class SourceTest : public MergeTest {
protected:
    void TearDown() override {
        dao::ResetDaoState();
        MergeTest::TearDown();
    }
    // Attaching the source to a new document: the automation error's description, "" when it
    // attaches. A failure leaves the document without a source.
    std::string Attach(const std::string& name, const std::string& connection = "",
                       const std::string& sql = "") {
        word::Document doc = app->Documents().Add();
        word::OpenDataSourceArgs args;
        args.Name = name;
        args.Connection = connection;
        args.SQLStatement = sql;
        const std::string why = DescriptionOf([&] { doc.MailMerge().OpenDataSource(args); });
        if (!why.empty()) {
            EXPECT_EQ(ErrorOf([&] { doc.MailMerge().DataSource().DataFieldsCount(); }),
                      word::kErrNotAvailable);
        }
        return why;
    }
    // The field names of the document's data source (the active document's by default).
    std::vector<std::string> FieldNames(std::optional<word::MailMerge> mm = std::nullopt) {
        word::MailMergeDataSource ds = (mm ? *mm : app->ActiveDocument().MailMerge()).DataSource();
        std::vector<std::string> names;
        for (int i = 1; i <= ds.DataFieldsCount(); ++i) names.push_back(ds.DataFields(i).Name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(SourceTest, AnAccessTableIsMergedWhole) {
    REQUIRE_SHARED(db, "mdb/V1997-test.mdb");
    // As the wizard describes a table, and as the query-options dialog writes its query.
    MainDocument(db, "SELECT * FROM [Table1]", "TABLE Table1", "A").Execute(true);
    EXPECT_EQ(Labels(), "a|abcdefg||");
    MainDocument(db, "", "TABLE table1", "D").Execute(true);
    EXPECT_EQ(Labels(), "0|222||");
    MainDocument(db, "SELECT * FROM `Table1` WHERE ((`A` = 'abcdefg'))", "TABLE Table1", "A").Execute(true);
    EXPECT_EQ(Labels(), "abcdefg|||");
    word::MailMerge mm = MainDocument(db, "SELECT * FROM [Table1] ORDER BY A DESC", "TABLE Table1", "A");
    EXPECT_EQ(FieldNames(mm), (Names{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(mm.DataSource().DataFields(1).Value(), "abcdefg");  // the first record as the query orders them
    mm.Execute(true);
    EXPECT_EQ(Labels(), "abcdefg|a||");
}

// An Access table's values sort and filter by their fields' types, as the database would.
TEST_F(SourceTest, AnAccessTableSortsAndFiltersByItsFieldsTypes) {
    const std::string db = "C:\\Data\\typed.mdb";
    dao::FakeTable people{"People", false, {"Name", "Born", "Visits", "Member", "Fee"}, {}, false, {}};
    people.types = {dao::dbText, dao::dbDate, dao::dbLong, dao::dbBoolean, dao::dbCurrency};
    people.rows = {{"Pe\xF1"
                    "a",
                    "9/21/1974", "12", "1", "10.50"},
                   {"\xC5ngstr\xF6m", "12/12/1981 6:30:00 AM", "9", "0", "9.75"},
                   {"adams", "1/5/1960", "100", "1", "100.00"},
                   {"Zeller", "", "", "0", ""}};
    dao::SetFakeDatabase(db, {people});
    auto names = [&db](const std::string& rest) {
        const std::string sql = "SELECT * FROM [People] " + rest;
        MergeTable t = word::detail::ReadMergeSource(db, "", sql);
        word::detail::ApplyQuery(t, sql);
        std::string out;
        for (const auto& row : t.rows) out += (out.empty() ? "" : "|") + rt::ToUtf8(row[0]);
        return out;
    };
    struct Case {
        const char* query;
        const char* names;
    } cases[] = {
        {"ORDER BY Born", "Zeller|adams|Peña|Ångström"},  // a null first
        {"ORDER BY [Born] DESC", "Ångström|Peña|adams|Zeller"},
        {"ORDER BY Visits", "Zeller|Ångström|Peña|adams"},
        {"ORDER BY Visits DESC", "adams|Peña|Ångström|Zeller"},
        {"ORDER BY Fee", "Zeller|Ångström|Peña|adams"},
        {"ORDER BY Member DESC, Name", "adams|Peña|Ångström|Zeller"},
        {"ORDER BY Name", "adams|Ångström|Peña|Zeller"},
        {"WHERE (Born > '1/1/1970')", "Peña|Ångström"},
        {"WHERE (Born < '12/12/1981 7:00:00 AM') AND (Born >= '9/21/1974')", "Peña|Ångström"},
        {"WHERE Visits < 20 ORDER BY Visits", "Ångström|Peña"},
        {"WHERE Fee = 9.75", "Ångström"},
        {"WHERE Member = True ORDER BY Name DESC", "Peña|adams"},
        {"WHERE Name = 'PEÑA'", "Peña"},
        {"WHERE Name = 'PENA'", ""},  // an accent makes another name
    };
    for (const Case& c : cases) EXPECT_EQ(names(rt::FromUtf8(c.query)), c.names) << c.query;
}

// An Access date compares by the database's value, whatever the user's formats make of its
// text: with two-digit years 1925 and 1999 both read "25" and "99", and a time written with
// dots reads as no time at all. The labels keep the user's formats; a filter's date is read as
// the person writes it.
TEST_F(SourceTest, AnAccessDateComparesByItsValueNotItsText) {
    const std::string db = "C:\\Data\\born.mdb";
    dao::FakeTable people{"People", false, {"Name", "Born", "Call"}, {}, false, {}};
    people.types = {dao::dbText, dao::dbDate, dao::dbDate};
    people.rows = {{"Yan", "3/4/1999", "7:05:00 AM"},
                   {"Ida", "12/31/1925", "11:30:00 PM"},
                   {"Max", "1/1/1950", "12:00:00 PM"},
                   {"Lou", "6/15/1949", "9:00:00 AM"},
                   {"Nil", "", ""}};
    dao::SetFakeDatabase(db, {people});
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate", "dd.MM.yy");
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sTimeFormat", "H.mm");
    auto column = [&db](const std::string& rest, std::size_t c) {
        const std::string sql = "SELECT * FROM [People] " + rest;
        MergeTable t = word::detail::ReadMergeSource(db, "", sql);
        EXPECT_EQ(word::detail::ApplyQuery(t, sql), "");
        std::string out;
        for (std::size_t r = 0; r < t.rows.size(); ++r) out += (r == 0 ? "" : "|") + t.rows[r][c];
        return out;
    };
    struct Case {
        const char* query;
        std::size_t column;
        const char* values;
    } cases[] = {
        {"ORDER BY Born", 1, "|31.12.25|15.06.49|01.01.50|04.03.99"},
        {"ORDER BY Born DESC", 0, "Yan|Max|Lou|Ida|Nil"},
        {"WHERE Born < '1/1/1950'", 0, "Ida|Lou"},                 // a four-digit year reads as it stands
        {"WHERE Born >= '01.01.50' ORDER BY Name", 0, "Max|Yan"},  // as the user writes a date
        {"ORDER BY [Call]", 2, "|7.05|9.00|12.00|23.30"},
    };
    for (const Case& c : cases) EXPECT_EQ(column(c.query, c.column), c.values) << c.query;
}

// The shared fixture's dates and numbers sort and filter by value, ascending and descending
// (its field A names the record).
TEST_F(SourceTest, AnAccessTablesDatesAndNumbersSortByValue) {
    REQUIRE_SHARED(db, "mdb/V1997-test.mdb");
    auto column = [&db](const std::string& rest, std::size_t c) {
        const std::string sql = "SELECT * FROM [Table1] " + rest;
        MergeTable t = word::detail::ReadMergeSource(db, "", sql);
        word::detail::ApplyQuery(t, sql);
        std::vector<std::string> out;
        for (const auto& row : t.rows) out.push_back(row[c]);
        return out;
    };
    using Values = std::vector<std::string>;
    EXPECT_EQ(column("ORDER BY [G]", 6), (Values{"9/21/1974", "12/12/1981"}));
    EXPECT_EQ(column("ORDER BY [G] DESC", 6), (Values{"12/12/1981", "9/21/1974"}));
    EXPECT_EQ(column("ORDER BY [F] DESC", 5), (Values{"444.555", "0"}));
    EXPECT_EQ(column("ORDER BY [F]", 5), (Values{"0", "444.555"}));
    EXPECT_EQ(column("ORDER BY [H] DESC", 7), (Values{"3.50", "0.00"}));
    // As text "444.555" and "333333333" would come before "5" and "9".
    EXPECT_EQ(column("WHERE ([F] > 5)", 0), Values{"abcdefg"});
    EXPECT_EQ(column("WHERE ([E] > 9) AND ([I] = True)", 0), Values{"abcdefg"});
    EXPECT_EQ(column("WHERE ([G] < '1/1/1980')", 0), Values{"abcdefg"});
    // The merge itself: the first label holds the earliest date.
    MainDocument(db, "SELECT * FROM [Table1] ORDER BY G", "TABLE Table1", "G").Execute(true);
    EXPECT_EQ(Labels(), "9/21/1974|12/12/1981||");
}

TEST_F(SourceTest, AnAccessTableComesFromItsFormAlone) {
    const std::string db = "C:\\Data\\fake.mdb";
    dao::SetFakeDatabase(db,
                         {{"My Table", false, {"First Name", "City"}, {{"Ann", "Boston"}, {"Bob", "Akron"}}},
                          {"Other", false, {"X"}, {{"1"}}}});
    struct Case {
        const char* connection;
        const char* sql;
        bool attaches;
    };
    const Case cases[] = {
        {"TABLE My Table", "SELECT * FROM [My Table]", true},
        {"TABLE My Table", "", true},
        {"", "select * from [my table] where City = 'Akron'", true},
        {"TABLE My Table", "SELECT * FROM [Other]", true},  // the query names the table
        {"", "SELECT * FROM Other ORDER BY X", true},
        {"", "", false},
        {"DSN=MS Access Database", "", false},
        {"TABLE My Table", "SELECT City FROM [My Table]", false},
        {"TABLE My Table", "SELECT * FROM [My Table], [Other]", false},
        {"TABLE My Table", "SELECT * FROM [My Table]; DELETE FROM [My Table]", false},
        {"TABLE My Table", "DELETE FROM [My Table]", false},
        {"TABLE My Table", "SELECT * FROM [My Table", false},
    };
    for (const Case& c : cases) {
        const std::string why = Attach(db, c.connection, c.sql);
        EXPECT_EQ(why.empty(), c.attaches) << c.connection << " / " << c.sql << ": " << why;
        if (!c.attaches) {
            EXPECT_NE(why.find("one whole table"), std::string::npos) << why;
        }
    }
    Attach(db, "TABLE My Table");
    EXPECT_EQ(FieldNames(), (Names{"First_Name", "City"}));  // "_" for spaces, so merge fields fill
    EXPECT_EQ(app->ActiveDocument().MailMerge().DataSource().DataFields(1).Value(), "Ann");

    // A table that is not there, or gone since the database was listed.
    EXPECT_NE(Attach(db, "", "SELECT * FROM [Missing]").find("cannot find the input table"),
              std::string::npos);
    dao::RemoveFakeTable(db, "Other");
    EXPECT_NE(Attach(db, "TABLE Other").find("'Other'"), std::string::npos);
}

TEST_F(SourceTest, TheQueryOptionsOfAnAccessTableKeepToItsForm) {
    const std::string db = "C:\\Data\\fake.mdb";
    dao::SetFakeDatabase(db, {{"T", false, {"Name"}, {{"Ann"}, {"Bob"}}}, {"U", false, {"Name"}, {{"Cy"}}}});
    MainDocument(db, "SELECT * FROM [T]", "TABLE T");
    word::Dialog query = app->Dialogs(word::wdDialogMailMergeQueryOptions);
    auto answer = [&query](const std::string& sql) {
        op::Answer scripted;
        scripted.kind = "WordQueryOptions";
        scripted.result = 1;
        scripted.value = sql;
        op::QueueAnswer(scripted);
        query.Display();
        query.Execute();
    };
    answer("SELECT * FROM [T] WHERE Name = 'Bob'");
    EXPECT_EQ(app->ActiveDocument().MailMerge().DataSource().DataFields(1).Value(), "Bob");
    answer("SELECT * FROM [U]");
    EXPECT_EQ(app->ActiveDocument().MailMerge().DataSource().DataFields(1).Value(), "Cy");
    EXPECT_EQ(ErrorOf([&] { answer("SELECT Name FROM [T]"); }), word::kErrDataSource);
    EXPECT_EQ(app->ActiveDocument().MailMerge().DataSource().QueryString(), "SELECT * FROM [U]");
}

TEST_F(SourceTest, AProtectedDatabaseIsRefused) {
    REQUIRE_SHARED(db, "mdb/V2000_with-password.mdb");
    EXPECT_NE(Attach(db, "TABLE Table1", "SELECT * FROM [Table1]").find("Not a valid password."),
              std::string::npos);
    EXPECT_NE(Attach("C:\\Data\\missing.mdb", "TABLE Table1").find("Could not find file"), std::string::npos);
}

TEST_F(SourceTest, AWordDocumentsFirstTableIsMerged) {
    REQUIRE_SHARED(doc, "doc/simple-table2.doc");
    word::MailMerge mm = MainDocument(doc, "", "", "Row_1/Cell_2");
    EXPECT_EQ(FieldNames(mm), (Names{"Row_1/Cell_1", "Row_1/Cell_2", "Row_1/Cell_3"}));
    mm.Execute(true);
    EXPECT_EQ(Labels(), "Row 2/Cell 2|Row 3/Cell 2||");

    // The tests' own document: the first of two tables, a paragraph before it, ragged rows.
    using testsupport::WordPara;
    std::vector<WordPara> paras = {{u"Addresses\r", false, false}};
    for (const auto& p :
         testsupport::TableParas({{u" Last name ", u"City"}, {u"Ann"}, {u"Bob", u"Akron", u"x"}}))
        paras.push_back(p);
    paras.push_back({u"between\r", false, false});
    for (const auto& p : testsupport::TableParas({{u"Other"}, {u"Zed"}})) paras.push_back(p);
    testsupport::WriteMachineFile("C:\\Data\\own.doc", testsupport::WriteWordDocument(paras));
    const MergeTable t = word::detail::ReadMergeSource("C:\\Data\\own.doc");
    EXPECT_EQ(t.names, (Names{"Last_name", "City"}));
    EXPECT_EQ(t.rows, (std::vector<Names>{{"Ann", ""}, {"Bob", "Akron"}}));
}

// The fields are named by the first table's header row (each paragraph mark and line break in
// a header cell read as a blank), whatever stands before the table.
TEST_F(SourceTest, TheFirstTablesHeaderRowNamesTheFields) {
    REQUIRE_SHARED(pictures, "doc/FloatingPictures.doc");
    REQUIRE_SHARED(problematic, "doc/HeaderFooterProblematic.doc");
    word::MailMerge mm = MainDocument(pictures, "", "", "Bravo");
    EXPECT_EQ(FieldNames(mm), (Names{"Alpha", "Bravo", "Charlie"}));
    mm.Execute(true);
    EXPECT_EQ(Labels(), "Echo|Hotel|Kilo|");
    const MergeTable t = word::detail::ReadMergeSource(problematic);
    EXPECT_EQ(t.names, (Names{"STATEMENT_OF_INSOLVENCY_PRACTICE_1_(E_&_W)"}));
    EXPECT_EQ(t.rows.size(), 115u);

    using testsupport::WordPara;
    const std::vector<WordPara> paras = {{u"\r", true},
                                         {u"Last\r", true},
                                         {u"name\r", true},
                                         {u"\x07", true},
                                         {u"Post\x0B"
                                          u"Code\x07",
                                          true},
                                         {u"\x07", true, true},
                                         {u"Ann\x07", true},
                                         {u"0150\x07", true},
                                         {u"\x07", true, true}};
    testsupport::WriteMachineFile("C:\\Data\\lines.doc", testsupport::WriteWordDocument(paras));
    EXPECT_EQ(word::detail::ReadMergeSource("C:\\Data\\lines.doc").names, (Names{"Last_name", "Post_Code"}));
}

// Line breaks and paragraph marks inside a cell reach the merged text as line breaks.
TEST_F(SourceTest, LinesInsideACellStayLines) {
    using testsupport::WordPara;
    const std::vector<WordPara> paras = {{u"Name\x07", true},
                                         {u"Address\x07", true},
                                         {u"\x07", true, true},
                                         {u"Ann\x07", true},
                                         {u"6649 N Blue Gum St\x0BNew Orleans, LA 70116\x07", true},
                                         {u"\x07", true, true},
                                         {u"Bob\x07", true},
                                         {u"Main St\r", true},
                                         {u"Akron\x07", true},
                                         {u"\x07", true, true}};
    testsupport::WriteMachineFile("C:\\Data\\lines.doc", testsupport::WriteWordDocument(paras));
    const std::string merged =
        MergeOf("C:\\Data\\lines.doc", "{\\field{\\*\\fldinst { MERGEFIELD Address }}{\\fldrslt x}}\\par ");
    EXPECT_NE(merged.find("6649 N Blue Gum St\\line New Orleans, LA 70116"), std::string::npos) << merged;
    EXPECT_NE(merged.find("Main St\\line Akron"), std::string::npos) << merged;

    REQUIRE_SHARED(doc, "doc/Bug51890.doc");
    const MergeTable t = word::detail::ReadMergeSource(doc);
    ASSERT_FALSE(t.rows.empty());
    EXPECT_NE(t.rows[0][0].find("nomme Favoris. \r\nCes favoris"), std::string::npos);
}

// A Word 95 document is read as a Word 97 one is (its Cyrillic letters, which the machine's
// code page lacks, as '?').
TEST_F(SourceTest, AWord95DocumentsTableIsMerged) {
    REQUIRE_SHARED(doc, "doc/word95err.doc");
    EXPECT_EQ(Attach(doc), "");
    const MergeTable t = word::detail::ReadMergeSource(doc);
    ASSERT_EQ(t.names.size(), 14u);
    ASSERT_EQ(t.rows.size(), 20u);
    EXPECT_EQ(t.rows[1][11], "0,7 ?");
    EXPECT_EQ(t.rows[19][12], "31-00");
}

TEST_F(SourceTest, WordDocumentsItCannotReadAreRefused) {
    REQUIRE_SHARED(encrypted, "doc/PasswordProtected.doc");
    REQUIRE_SHARED(rc4, "doc/password_tika_binaryrc4.doc");
    for (const std::string& doc : {encrypted, rc4}) {
        EXPECT_NE(Attach(doc).find("the document is encrypted"), std::string::npos) << doc;
    }
    testsupport::WriteMachineFile("C:\\Data\\text.doc",
                                  testsupport::WriteWordDocument({{u"No table here\r", false, false}}));
    EXPECT_NE(Attach("C:\\Data\\text.doc").find("holds no table"), std::string::npos);
    const std::string whole = testsupport::WriteWordDocument(testsupport::TableParas({{u"Name"}, {u"Ann"}}));
    for (std::size_t cut : {std::size_t{6}, std::size_t{600}, whole.size() / 2, whole.size() - 600}) {
        testsupport::WriteMachineFile("C:\\Data\\cut.doc", whole.substr(0, cut));
        EXPECT_NE(Attach("C:\\Data\\cut.doc"), "") << cut;
    }
}

}  // namespace
