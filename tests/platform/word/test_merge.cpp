// The stand-in's mail merge: its data sources, the sheets it makes, queries, the dialogs.
#include "platform/operator/operator.h"
#include "platform/rtf/token.h"
#include "platform/system/clipboard.h"
#include "platform/word/mergedata.h"
#include "tests/platform/word/word_test_support.h"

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
const std::string kSheet = "\\sectd \\trowd \\cellx3000\\cellx6000\\pard\\intbl " + Field("Name") +
                           "\\cell " + kNext + Field("Name") +
                           "\\cell \\row \\trowd \\cellx3000\\cellx6000\\pard\\intbl " + kNext +
                           Field("Name") + "\\cell " + kNext + Field("Name") + "\\cell \\row \\pard \\par ";

class MergeTest : public WordTest {
protected:
    void SetUp() override {
        WordTest::SetUp();
        app = Start();
    }
    // A mailing-label main document holding the sheet, with the data source attached.
    word::MailMerge MainDocument(const std::string& source, const std::string& sql = "") {
        word::Document doc = app->MailingLabel().CreateNewDocument();
        app->Selection().WholeStory();
        app->Selection().Delete(word::wdCharacter, 1);
        sys::ClipboardClear();
        sys::ClipboardSetText(RtfDoc(kSheet), sys::CF_RTF);
        app->Selection().Paste();
        word::MailMerge mm = doc.MailMerge();
        mm.SetMainDocumentType(word::wdMailingLabels);
        word::OpenDataSourceArgs args;
        args.Name = source;
        args.SQLStatement = sql;
        mm.OpenDataSource(args);
        return mm;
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
            std::string labels;
            bool first = true;
            // Values are written as "{value}" groups.
            for (std::size_t open = sheet.find("{"); open != std::string::npos;
                 open = sheet.find("{", open + 1)) {
                const std::size_t close = sheet.find('}', open);
                labels += (first ? "" : "|") + sheet.substr(open + 1, close - open - 1);
                first = false;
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

TEST_F(MergeTest, ADelimitedFileGivesTheSameSheets) {
    testsupport::WriteMachineFile(
        "C:\\Data\\list.CSV",
        "Name,City\r\n\"Ann, Jr.\",Boston\r\nBob,\"Aus\"\"tin\"\r\n\r\nCy,Akron\r\nDi\nEd,Dover");
    MainDocument("C:\\Data\\list.CSV").Execute(true);
    EXPECT_EQ(Labels(), "Ann, Jr.|Bob|Cy|Di/Ed|||");
}

TEST_F(MergeTest, TheDelimitedReader) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        {"tab wins when the header has one", "A\tB,C\r\n1\t2,3\r\n", {"A", "B,C"}, {{"1", "2,3"}}},
        {"quoted line break and quotes",
         "A,B\n\"x\r\ny\",\"say \"\"hi\"\"\"\n",
         {"A", "B"},
         {{"x\r\ny", "say \"hi\""}}},
        {"short and long records", "A,B\n1\n1,2,3\n", {"A", "B"}, {{"1", ""}, {"1", "2"}}},
        {"quote inside unquoted text stays", "A\nab\"c\n", {"A"}, {{"ab\"c"}}},
        {"lone CR ends lines, no final line end", "A,B\r1,2\r3,4", {"A", "B"}, {{"1", "2"}, {"3", "4"}}},
        {"an empty field keeps its place", "A,B,C\n,,x\n", {"A", "B", "C"}, {{"", "", "x"}}},
    };
    for (const Case& c : cases) {
        const MergeTable t = word::detail::ReadDelimited(c.bytes);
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
        {"SELECT * FROM List.doc ORDER BY `City`, Name", "Bob|Di|Ann|Cy"},
        {"SELECT * FROM List.doc WHERE Country = 'US'", "Ann|Bob|Cy|Di"},  // a field it lacks: ignored
        {"SELECT * FROM List.doc WHERE City LIKE 'B%'", "Ann|Bob|Cy|Di"},  // cannot follow: ignored
    };
    for (const Case& c : cases) {
        MainDocument("C:\\Data\\List.doc", c.sql).Execute(true);
        EXPECT_EQ(Labels(), c.labels) << c.sql;
    }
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
    word::Document doc = app->Documents().Add();
    sys::ClipboardClear();
    sys::ClipboardSetText(RtfDoc("\\sectd {\\field{\\*\\fldinst { BARCODE \"}" + Field("Street") + "\\par " +
                                 Field("Zip") + "\\par \"\\\\u  }}\\par "),
                          sys::CF_RTF);
    app->Selection().Paste();
    word::OpenDataSourceArgs args;
    args.Name = "C:\\Data\\a.txt";
    doc.MailMerge().OpenDataSource(args);
    doc.MailMerge().Execute();
    const std::string text = app->ActiveDocument().Content();
    EXPECT_NE(text.find("{\\field{\\*\\fldinst { BARCODE \"}{1 Main St}\\par {12345}\\par \"\\\\u  }}"),
              std::string::npos)
        << text;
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

}  // namespace
