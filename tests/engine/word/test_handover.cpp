// Handing the label document to the word processor: both roads, with and without data, an
// address book, a captured query; the call order; failures and what ends the run.
#include <algorithm>

#include "data/TextDB.h"
#include "data/WordFileFormat.h"
#include "engine/Fields.h"
#include "engine/WordWatch.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8.h"
#include "platform/dao/control.h"
#include "platform/operator/operator.h"
#include "platform/rtf/escape.h"
#include "platform/runtime/error.h"
#include "platform/storage/word97.h"
#include "platform/system/clipboard.h"
#include "platform/system/drives.h"
#include "platform/system/windows.h"
#include "tests/engine/test_rtf_support.h"
#include "tests/engine/word/word_engine_test.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/rtf_lines.h"
#include "tests/support/temp_dir.h"

using namespace kelto;
using namespace wordenginetest;

namespace {

using Calls = std::vector<std::string>;

// The start of the hand-over on road A: a new mailing-label document, emptied.
const Calls kNewLabelDocument = {"Application.ScreenUpdating=", "Documents.Count",
                                 "Selection.HomeKey",           "MailingLabel.CreateNewDocument",
                                 "Selection.WholeStory",        "Selection.Delete",
                                 "Application.ScreenUpdating="};
// The data source attached to it.
const Calls kDataSourceSettings = {"MailMerge.Destination=",          "MailMerge.MailAsAttachment=",
                                   "MailMerge.MailAddressFieldName=", "MailMerge.MailSubject=",
                                   "MailMerge.SuppressBlankLines=",   "DataSource.FirstRecord=",
                                   "DataSource.LastRecord=",          "Document.Name"};
// The two pastes.
const Calls kPastes = {"Selection.Paste", "Selection.TypeBackspace", "Selection.Paste", "Selection.Delete"};
// The merge and its result.
const Calls kMerge = {"Document.Name",  "MailMerge.Execute",
                      "Document.Name",  "Application.ScreenUpdating=",
                      "Documents.Item", "Document.Close",
                      "Documents.Item", "Document.Activate",
                      "Variables.Add",  "Application.ScreenUpdating="};
// The end of every road.
const Calls kFinish = {"Selection.HomeKey", "Document.AttachedTemplate=", "View.Type=", "Zoom.PageFit="};

Calls Join(std::initializer_list<Calls> parts) {
    Calls out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Which of the names the document's text holds, in the order it holds them, joined by blanks.
std::string NamesInOrder(const std::string& text, std::initializer_list<const char*> names) {
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const char* name : names) {
        if (const std::size_t at = text.find(name); at != std::string::npos) found.emplace_back(at, name);
    }
    std::sort(found.begin(), found.end());
    std::string out;
    for (const auto& [at, name] : found) out += (out.empty() ? "" : " ") + name;
    return out;
}

class HandOver : public WordEngineTest {
protected:
    void SetUp() override {
        WordEngineTest::SetUp();
        StartAndConnect();
        ChooseSmallSheet();
        mainWindow = static_cast<sys::HWND>(gWordHwnd);
    }
    void TearDown() override {
        dao::ResetDaoState();
        WordEngineTest::TearDown();
    }
    // The label's text names the fields as «Name» «City» unless fields gives the editor's text.
    bool Make(std::string dataFile, std::string query = "", const std::string& fields = "") {
        std::string from,
            to = rtftest::EditorText(
                fields.empty() ? "\\plain\\f0\\fs20 \\'abName\\'bb\\par \\'abCity\\'bb\\par" : fields);
        std::string fromCtr, toCtr = "0";
        if (dataFile.empty()) to = rtftest::EditorText("\\plain\\f0\\fs20 Hello\\par");
        return dispLabelMakeRTF(gLayout, from, to, fromCtr, toCtr, dataFile, query);
    }
    std::shared_ptr<word::Application> App() { return word::GetActiveObject("Word.Application"); }
    sys::HWND mainWindow = 0;
};

TEST_F(HandOver, WithoutDataThePastedMainDocumentIsTheResult) {
    EXPECT_TRUE(Make(""));
    EXPECT_EQ(Verbs(), Join({kNewLabelDocument, kPastes, kFinish}));
    EXPECT_EQ(ArgsOf("MailingLabel.CreateNewDocument"),
              (Calls{"Address=", "AutoText=", "ExtractAddress=False"}));
    EXPECT_EQ(ArgsOf("Selection.Delete"), (Calls{"Unit=1", "Count=1"}));
    EXPECT_EQ(ArgsOf("Document.AttachedTemplate="), (Calls{std::string("=") + kTemplate}));
    EXPECT_EQ(ArgsOf("View.Type="), (Calls{"=3"}));
    EXPECT_EQ(ArgsOf("Zoom.PageFit="), (Calls{"=2"}));
    // One new document, in a window of its own, holding the sheet with the page setup.
    EXPECT_EQ(App()->Documents().Count(), 2);
    EXPECT_EQ(App()->ActiveDocument().Variables().Count(), 0);
    const std::string text = ActiveContent();
    EXPECT_NE(text.find("\\paperw12240\\paperh15840"), std::string::npos);
    EXPECT_NE(text.find("Hello"), std::string::npos);
    EXPECT_EQ(text.find("\\s0"), std::string::npos);
    EXPECT_NE(static_cast<sys::HWND>(gWordHwnd), mainWindow);
    EXPECT_EQ(static_cast<sys::HWND>(gWordHwnd), word::DocumentWindow(App()->ActiveDocument().Name()));
}

TEST_F(HandOver, AnAddressListIsMergedIntoANewDocument) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name", "City"},
                                                                     {"Ann", "Boston"},
                                                                     {"Bob", "Austin"},
                                                                     {"Cy", "Akron"},
                                                                     {"Di", "Boise"},
                                                                     {"Ed", "Dover"}}));
    EXPECT_TRUE(Make("C:\\Data\\List.doc"));
    EXPECT_EQ(Verbs(), Join({kNewLabelDocument,
                             {"MailMerge.MainDocumentType=", "MailMerge.OpenDataSource"},
                             kDataSourceSettings,
                             kPastes,
                             kMerge,
                             kFinish}));
    EXPECT_EQ(ArgsOf("MailMerge.OpenDataSource"),
              (Calls{"Name=C:\\Data\\List.doc", "ConfirmConversions=False", "ReadOnly=False",
                     "LinkToSource=True", "AddToRecentFiles=False", "PasswordDocument=", "PasswordTemplate=",
                     "WritePasswordDocument=", "WritePasswordTemplate=", "Revert=False", "Format=0",
                     "Connection=", "SQLStatement=", "SQLStatement1="}));
    EXPECT_EQ(ArgsOf("DataSource.LastRecord="), (Calls{"=-16"}));
    EXPECT_EQ(ArgsOf("MailMerge.Execute"), (Calls{"Pause=True"}));
    // The main document is gone, the result holds the records, sheet after sheet.
    EXPECT_EQ(App()->Documents().Count(), 2);
    EXPECT_EQ(App()->ActiveDocument().Variables().Value("bMerged"), "1");
    const std::string text = ActiveContent();
    for (const char* name : {"Ann", "Bob", "Cy", "Di", "Ed", "Dover"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_NE(text.find("\\sect "), std::string::npos);
    EXPECT_EQ(text.find("MERGEFIELD"), std::string::npos);
    EXPECT_EQ(static_cast<sys::HWND>(gWordHwnd), word::DocumentWindow(App()->ActiveDocument().Name()));
}

TEST_F(HandOver, AnAddressBookIsAttachedByItsCode) {
    word::SetAddressBook("olk", {{"Name", "City"}, {"Ann", "Boston"}});
    std::string dataFile = "Outlook Address Book", query = "olk";
    std::string from, to = rtftest::EditorText("\\plain \\'abName\\'bb\\par"), fromCtr, toCtr = "0";
    EXPECT_TRUE(dispLabelMakeRTF(gLayout, from, to, fromCtr, toCtr, dataFile, query));
    EXPECT_EQ(ArgsOf("MailMerge.UseAddressBook"), Calls{"Type=olk"});
    EXPECT_TRUE(ArgsOf("MailMerge.OpenDataSource").empty());
    EXPECT_EQ(dataFile, "Outlook Address Book");  // the caller's data source stays
    EXPECT_NE(ActiveContent().find("Ann"), std::string::npos);

    // Through the dispatch layer the book's code does not replace the caller's name either.
    std::string name = "Outlook Address Book";
    EXPECT_TRUE(dispDataSourceOpen(name, "olk"));
    EXPECT_EQ(name, "Outlook Address Book");
    EXPECT_FALSE(sys::IsWindowEnabled(static_cast<sys::HWND>(gWordHwnd)));  // locked again after the book
}

// The Personal Address Book's merge follows the query captured for it, as a file's does.
TEST_F(HandOver, AnAddressBooksMergeFollowsTheCapturedQuery) {
    testsupport::WriteMachineFile(word::AddressBookPath(),
                                  "First Name,Last Name,State\r\nAnn,Moss,TX\r\nBob,Lee,MA\r\n"
                                  "Cy,Dunn,MA\r\nDi,Abel,NY\r\n");
    const std::string label = "\\plain\\f0\\fs20 \\'abLast_Name\\'bb\\par";
    struct Case {
        const char* captured;
        const char* names;  // the labels' last names in order
    } cases[] = {
        {"", "Moss Lee Dunn Abel"},
        {"SELECT * FROM [pab] WHERE ([State] = 'MA')", "Lee Dunn"},
        {"SELECT * FROM [pab] ORDER BY [Last Name] ASC", "Abel Dunn Lee Moss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captured);
        gQuerySQL = c.captured;
        word::ClearCallLog();
        ASSERT_TRUE(Make("Personal Address Book", "pab", label));
        EXPECT_EQ(ArgsOf("DataSource.QueryString="),
                  *c.captured ? Calls{std::string("=") + c.captured} : Calls{});
        EXPECT_EQ(NamesInOrder(ActiveContent(), {"Moss", "Lee", "Dunn", "Abel"}), c.names);
    }
}

TEST_F(HandOver, TheDescriptionAndACapturedQuery) {
    testsupport::WriteMachineFile(
        "C:\\Data\\List.doc",
        AddressList({{"Name", "City"}, {"Ann", "Boston"}, {"Bob", "Austin"}, {"Cy", "Boston"}}));
    struct Case {
        const char* query;
        const char* capturedSql;
        Calls args;  // Connection, SQLStatement, SQLStatement1
    };
    const Case cases[] = {
        {"abc", "", {"Connection=", "SQLStatement=", "SQLStatement1="}},  // three characters: nothing cut
        {"DSN=x\tSELECT a\tWHERE b",
         "",
         {"Connection=DSN=x", "SQLStatement=SELECT a", "SQLStatement1=WHERE b"}},
        {"DSN=x\tSELECT a\tb",
         "SELECT * FROM x WHERE City = 'Boston'",
         {"Connection=DSN=x", "SQLStatement=SELECT * FROM x WHERE City = 'Boston'", "SQLStatement1="}},
    };
    for (const Case& c : cases) {
        gQuerySQL = c.capturedSql;
        gQuerySQL1.clear();
        word::ClearCallLog();
        EXPECT_TRUE(Make("C:\\Data\\List.doc", c.query)) << c.query;
        const Calls args = ArgsOf("MailMerge.OpenDataSource");
        ASSERT_EQ(args.size(), 14u);
        EXPECT_EQ(Calls(args.end() - 3, args.end()), c.args) << c.query;
    }
    // The captured query chose the records.
    const std::string text = ActiveContent();
    EXPECT_NE(text.find("Cy"), std::string::npos);
    EXPECT_EQ(text.find("Bob"), std::string::npos);
}

// An Access table as the wizard describes it: "TABLE t", TAB, "SELECT * FROM [t]", TAB.
std::string AccessDescription(const std::string& table) {
    return "TABLE " + table + "\tSELECT * FROM [" + table + "]\t";
}

TEST_F(HandOver, AnAccessTableIsMergedByItsDescription) {
    const std::string db = "C:\\Data\\Addresses.mdb";
    dao::SetFakeDatabase(
        db, {{"MSysObjects", true, {"Id"}, {}},
             {"Home Addresses",
              false,
              {"Name", "City"},
              {{"Ann", "Boston"}, {"Bob", "Austin"}, {"Cy", "Akron"}, {"Di", "Boise"}, {"Ed", "Dover"}}}});
    EXPECT_TRUE(Make(db, AccessDescription("Home Addresses")));
    const Calls args = ArgsOf("MailMerge.OpenDataSource");
    ASSERT_EQ(args.size(), 14u);
    EXPECT_EQ(Calls(args.end() - 3, args.end()),
              (Calls{"Connection=TABLE Home Addresses", "SQLStatement=SELECT * FROM [Home Addresses]",
                     "SQLStatement1="}));
    EXPECT_EQ(App()->ActiveDocument().Variables().Value("bMerged"), "1");
    const std::string text = ActiveContent();
    for (const char* value : {"Ann", "Boston", "Cy", "Ed", "Dover"})
        EXPECT_NE(text.find(value), std::string::npos) << value;
    EXPECT_EQ(text.find("MERGEFIELD"), std::string::npos);

    // A captured query filters the table.
    gQuerySQL = "SELECT * FROM [Home Addresses] WHERE City = 'Akron'";
    EXPECT_TRUE(Make(db, AccessDescription("Home Addresses")));
    EXPECT_NE(ActiveContent().find("Cy"), std::string::npos);
    EXPECT_EQ(ActiveContent().find("Ann"), std::string::npos);
    gQuerySQL.clear();

    // The fields of the table through the services of the pages: names and first values.
    std::string file = db, description = AccessDescription("Home Addresses");
    EXPECT_EQ(Word8GetDataFields(file, description), 0);
    ASSERT_EQ(gFieldCount, 2);
    EXPECT_EQ(gFields[0].Name, "Name");
    EXPECT_EQ(gFields[1].Value, "Boston");
}

TEST_F(HandOver, ARealAccessTableIsMerged) {
    const std::string host = testsupport::FixturePath("mdb/V1997-test.mdb");
    if (host.empty()) GTEST_SKIP() << "fixture mdb/V1997-test.mdb is absent";
    testsupport::WriteMachineFile("C:\\Data\\V1997-test.mdb", testsupport::ReadHostFile(host));
    EXPECT_TRUE(Make("C:\\Data\\V1997-test.mdb", AccessDescription("Table1"),
                     "\\plain\\f0\\fs20 \\'abA\\'bb \\'abD\\'bb\\par"));
    const std::string text = ActiveContent();
    EXPECT_NE(text.find("{a} {0}"), std::string::npos) << text;
    EXPECT_NE(text.find("{abcdefg} {222}"), std::string::npos) << text;
}

// Documents made by Word as data: the wizard offers the names of the first table's header row
// (read from the file, or asked of Word for a Word 95 document), a label made of every one of
// them merges without "Invalid Merge Field", and every record's values reach the labels.
TEST_F(HandOver, WordMadeDocumentsMergeWithTheNamesTheWizardOffers) {
    const char* files[] = {"simple-table.doc",     "simple-table2.doc",           "Bug50936_1.doc",
                           "FloatingPictures.doc", "HeaderFooterProblematic.doc", "word95err.doc"};
    for (const char* file : files) {
        if (testsupport::FixturePath(std::string("doc/") + file).empty())
            GTEST_SKIP() << "fixture doc/" << file << " is absent";
    }
    testsupport::frmStorageHost page;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string bytes =
            testsupport::ReadHostFile(testsupport::FixturePath(std::string("doc/") + file));
        const std::string path = std::string("C:\\Data\\") + file;
        testsupport::WriteMachineFile(path, bytes);
        std::vector<std::string> names;
        SetWordFileName(path);
        const int result = ReadWordTableFields(names, 0, 0, page.DwStorage1);
        if (result == 6) {
            std::string source = path, query;
            ASSERT_EQ(Word8GetDataFields(source, query), 0);
            names.clear();
            for (const FieldPair& f : gFields) names.push_back(f.Name);
        } else {
            ASSERT_EQ(result, 0);
            for (std::string& name : names) name = MergeFieldName(name);
        }
        std::string fields = "\\plain\\f0\\fs20 ";
        for (const std::string& name : names) {
            if (!name.empty()) fields += "\\'ab" + rtf::Escape(name) + "\\'bb\\par ";
        }
        op::ClearHistory();
        EXPECT_TRUE(Make(path, "", fields));
        for (const op::Shown& shown : op::History())
            EXPECT_NE(shown.kind, "WordInvalidMergeField") << shown.text;

        stg::Fib fib;
        stg::MainText text;
        std::string why;
        ASSERT_TRUE(stg::ReadWordDocument(bytes, fib, text, why)) << why;
        const std::vector<stg::WordBlock> blocks = stg::SplitBlocks(text);
        const stg::WordBlock* table = stg::FirstTable(blocks);
        ASSERT_TRUE(table);
        const std::string merged = ActiveContent();
        rtf::EscapeOptions asMerged;
        asMerged.lineBreak = "\\line ";
        for (std::size_t r = 1; r < table->rows.size(); ++r) {
            for (std::size_t c = 0; c < table->rows[r].size() && c < names.size(); ++c) {
                const std::string& value = table->rows[r][c];
                if (names[c].empty() || value.empty()) continue;
                EXPECT_NE(merged.find(rtf::Escape(value, asMerged)), std::string::npos)
                    << "record " << r << ", " << names[c] << ": " << value;
            }
        }
        word::ClearCallLog();
    }
}

TEST_F(HandOver, ATextDataFileTakesTheOwnMergeRoad) {
    std::string data = "Name,City\r\n";
    for (int i = 1; i <= 6; ++i) data += "N" + std::to_string(i) + ",C" + std::to_string(i) + "\r\n";
    testsupport::WriteMachineFile("C:\\Data\\people.CSV", data);
    EXPECT_TRUE(Make("C:\\Data\\people.CSV"));
    EXPECT_EQ(Verbs(), (Calls{"Application.ScreenUpdating=", "Documents.Count", "Selection.HomeKey",
                              "MailingLabel.CreateNewDocument", "Selection.WholeStory", "Selection.Delete",
                              "Selection.Paste", "Selection.TypeBackspace", "Selection.InsertFile",
                              "Selection.TypeBackspace", "Application.ScreenUpdating=", "Selection.HomeKey",
                              "Document.AttachedTemplate=", "View.Type=", "Zoom.PageFit="}));
    const Calls insert = ArgsOf("Selection.InsertFile");
    ASSERT_EQ(insert.size(), 5u);
    EXPECT_EQ(Calls(insert.begin() + 1, insert.end()),
              (Calls{"Range=", "ConfirmConversions=False", "Link=False", "Attachment=False"}));
    const std::string text = ActiveContent();
    for (int i = 1; i <= 6; ++i) EXPECT_NE(text.find("N" + std::to_string(i)), std::string::npos) << i;
    EXPECT_EQ(text.find("\\s0"), std::string::npos) << "the sheets carry the header's style";
    EXPECT_NE(text.find("\\s1"), std::string::npos);
    // The output file is gone, the data file closed, and Word was not asked to merge.
    EXPECT_FALSE(sys::ProgramFileExists(insert[0].substr(9)));
    EXPECT_EQ(RTF_MrgHandle(), 0);
    EXPECT_TRUE(word::CallMembers("MailMerge.").empty());
}

// One record gives the same label whichever merge makes it: the own merge of a comma file and
// the word processor's merge of the same records in a document leave the same lines, the line
// of a field that is empty left out of both.
TEST_F(HandOver, BothMergesGiveARecordTheSameLines) {
    const std::string label =
        "\\plain\\f0\\fs20 \\'abName\\'bb\\par \\'abCompany\\'bb\\par \\'abCity\\'bb\\par Attn: "
        "\\'abCompany\\'bb\\par";
    testsupport::WriteMachineFile("C:\\Data\\people.csv",
                                  "Name,Company,City\r\nAnn,,Boston\r\nBob,Acme,Austin\r\n");
    testsupport::WriteMachineFile(
        "C:\\Data\\people.doc",
        AddressList({{"Name", "Company", "City"}, {"Ann", "", "Boston"}, {"Bob", "Acme", "Austin"}}));
    // The labels that hold a record (the word processor keeps the empty lines of the others).
    auto labelsWithRecords = [](const std::string& lines) {
        return lines.substr(0, lines.find("Attn: Acme|") + std::string_view("Attn: Acme|").size());
    };
    ASSERT_TRUE(Make("C:\\Data\\people.csv", "", label));
    const std::string own = labelsWithRecords(testsupport::TextOfLines(ActiveContent()));
    ASSERT_TRUE(Make("C:\\Data\\people.doc", "", label));
    EXPECT_EQ(own, labelsWithRecords(testsupport::TextOfLines(ActiveContent())));
    EXPECT_EQ(own, "Ann/Boston/Attn: ||Bob/Acme/Austin/Attn: Acme|");
}

// The own merge follows the query the word processor keeps for the source, as its merge would:
// the one captured from its dialog, else the description's; a field named as merge fields name
// it ("_" for a blank) is the file's field.
TEST_F(HandOver, TheOwnMergeFollowsTheWordProcessorsQuery) {
    testsupport::WriteMachineFile(
        "C:\\Data\\people.csv",
        "Name,City,Post Code\r\nAnn,Boston,02134\r\nBob,Akron,44301\r\nCy,boston,02215\r\n");
    struct Case {
        const char* captured;     // gQuerySQL
        const char* description;  // the source's description
        const char* names;        // the labels' names in order
    } cases[] = {
        {"", "", "Ann Bob Cy"},
        {"SELECT * FROM [people.csv] WHERE ([City] = 'Boston') ORDER BY [Name] DESC", "", "Cy Ann"},
        {"SELECT * FROM [people.csv] WHERE ([Post_Code] > '1')", "", "Bob"},
        {"", "\tSELECT * FROM [people.csv] ORDER BY Name DESC\t", "Cy Bob Ann"},
        {"SELECT * FROM [people.csv] ORDER BY City, Name DESC", "\tSELECT * FROM x ORDER BY Name\t",
         "Bob Cy Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captured + std::string(" / ") + c.description);
        gQuerySQL = c.captured;
        ASSERT_TRUE(Make("C:\\Data\\people.csv", c.description));
        EXPECT_EQ(NamesInOrder(ActiveContent(), {"Ann", "Bob", "Cy"}), c.names);
    }

    // A query that keeps no record, or one that filters or sorts by a field the file lacks: no
    // document, the person is told (the field named), and the page stays.
    const int documents = App()->Documents().Count();
    const struct {
        const char* sql;
        const char* message;
    } failing[] = {
        {"SELECT * FROM [people.csv] WHERE City = 'Nowhere'", "No address matches the filter."},
        {"SELECT * FROM [people.csv] WHERE ([State] = 'MA')", "No field \"State\" to filter by."},
        {"SELECT * FROM [people.csv] WHERE ([City] = 'Boston') ORDER BY [State]",
         "No field \"State\" to filter by."},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.sql);
        gQuerySQL = c.sql;
        gMergeNoResult = false;
        op::QueueMsgBoxAnswer(1, c.message);
        EXPECT_FALSE(Make("C:\\Data\\people.csv"));
        EXPECT_TRUE(gMergeNoResult);
        EXPECT_EQ(App()->Documents().Count(), documents);
        EXPECT_EQ(RTF_MrgHandle(), 0);
        EXPECT_EQ(RTF_MrgOutputPath(), "");
        EXPECT_EQ(op::PendingAnswers(), 0u);
    }
}

// A tab export with every field quoted, as mail programs write it: the labels get the values
// without the quotes, and a filter on a field named in quotes is followed.
TEST_F(HandOver, AQuotedTabExportMergesWithoutQuotes) {
    testsupport::WriteMachineFile(
        "C:\\Data\\export.txt", "\"First Name\"\t\"City\"\r\n\"Ann\"\t\"Boston\"\r\n\"Bob\"\t\"Austin\"\r\n");
    gQuerySQL = "SELECT * FROM [export.txt] WHERE ([City] = 'Boston')";
    ASSERT_TRUE(
        Make("C:\\Data\\export.txt", "", "\\plain\\f0\\fs20 \\'abFirst_Name\\'bb\\par \\'abCity\\'bb\\par"));
    const std::string text = ActiveContent();
    EXPECT_NE(text.find("Ann"), std::string::npos);
    EXPECT_NE(text.find("Boston"), std::string::npos);
    EXPECT_EQ(text.find("Bob"), std::string::npos);
    EXPECT_EQ(text.find('"'), std::string::npos);
}

TEST_F(HandOver, RoadAisTakenForOtherNames) {
    // A ".csv" that is followed by ".doc" is a document, merged by the word processor.
    testsupport::WriteMachineFile("C:\\Data\\a.csv.doc", AddressList({{"Name", "City"}, {"Ann", "Boston"}}));
    EXPECT_TRUE(Make("C:\\Data\\a.csv.doc"));
    EXPECT_EQ(word::CallMembers("MailMerge.Execute").size(), 1u);
}

TEST_F(HandOver, AMergeWithoutResultGoesBackToThePage) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name", "City"}, {"Ann", "Boston"}}));
    gQuerySQL = "SELECT * FROM x WHERE City = 'Nowhere'";
    op::QueueAnswer([] {
        op::Answer a;
        a.kind = "WordMessage";
        a.result = 1;
        return a;
    }());
    EXPECT_FALSE(Make("C:\\Data\\List.doc"));
    EXPECT_TRUE(gMergeNoResult);
    EXPECT_EQ(App()->Documents().Count(), 1);  // the main document closed, nothing else made
    EXPECT_TRUE(word::CallMembers("Document.AttachedTemplate=").empty());
    EXPECT_EQ(static_cast<sys::HWND>(gWordHwnd), mainWindow);
    EXPECT_FALSE(sys::IsWindowEnabled(mainWindow));  // locked behind the page again
}

TEST_F(HandOver, AClipboardThatCannotBeOpenedAsksRetryOrCancel) {
    // Retry: the paste runs again and the build carries on.
    word::FailCall("Selection.Paste", 1, 521, "Can't open Clipboard");
    op::QueueMsgBoxAnswer(4, "<#521> Can't open Clipboard\r\n(Word8LabelMakeRTFPrep)");
    EXPECT_TRUE(Make(""));
    EXPECT_EQ(word::CallMembers("Selection.Paste").size(), 3u);

    // Cancel ends the run.
    word::FailCall("Selection.Paste", 1, 521, "Can't open Clipboard");
    op::QueueMsgBoxAnswer(2, "(Word8LabelMakeRTFPrep)");
    EXPECT_THROW(Make(""), rt::ProcessEnded);
}

TEST_F(HandOver, ACancelledClipboardWriteEndsTheBuildBeforeAnyPaste) {
    sys::ClipboardHoldByOther(true);
    op::QueueMsgBoxAnswer(2);  // the clipboard's own Retry/Cancel after its retries
    EXPECT_THROW(Make(""), rt::ProcessEnded);
    EXPECT_TRUE(word::CallMembers("Selection.Paste").empty());
}

// A failed call of the word processor during the build: its routine's report, then the end of
// the run (a failed data-source step is reported twice: by itself, then by the build).
struct FailedCall {
    const char* member;  // "" for none
    const char* dataFile;
    std::vector<const char*> reports;
};

class HandOverFailure : public HandOver, public ::testing::WithParamInterface<FailedCall> {};

TEST_P(HandOverFailure, EndsTheRunWithAReport) {
    word::FailCall(GetParam().member, 1, 4198, "Command failed");
    for (const char* report : GetParam().reports) op::QueueMsgBoxAnswer(1, report);
    EXPECT_THROW(Make(GetParam().dataFile), rt::ProcessEnded);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HandOverFailure,
    ::testing::Values(
        FailedCall{"Selection.TypeBackspace", "", {"(Word8LabelMakeRTFPrep)"}},
        FailedCall{"Zoom.PageFit=", "", {"(Word8LabelMakeRTF)"}},
        FailedCall{"MailingLabel.CreateNewDocument", "", {"(Word8DataSourceOpen)", "<#0>"}},
        FailedCall{"", "C:\\Data\\missing.doc", {"(Word8DataSourceOpen)", "(Word8LabelMakeRTFPrep)"}}));

TEST_F(HandOver, ATemplateThatCannotBeAttachedEndsTheRun) {
    gTemplate = "C:\\Templates\\gone.dot";
    op::QueueMsgBoxAnswer(1, "(Word8AttachTemplate) sTemplate$=C:\\Templates\\gone.dot");
    EXPECT_THROW(Make(""), rt::ProcessEnded);
}

TEST_F(HandOver, OwnMergeFailuresReturnFalse) {
    op::QueueMsgBoxAnswer(1, "missing.csv");  // the reader's own report
    EXPECT_FALSE(Make("C:\\Data\\missing.csv")) << "the data file cannot be opened";
    EXPECT_TRUE(word::CallLog().empty());
    testsupport::WriteMachineFile("C:\\Data\\d.txt", "Name\tCity\r\nAnn\tBoston\r\n");
    word::FailCall("Selection.InsertFile", 1, 5174, "This file could not be found.");
    op::QueueMsgBoxAnswer(1, "(Word8LabelMakeRTFMrg)");
    EXPECT_FALSE(Make("C:\\Data\\d.txt"));
}

TEST_F(HandOver, TheTabAndFrameChoicesMoveTheCursor) {
    struct Case {
        bool tabMode, frameLayout, toEnd;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        gTabMode = c.tabMode;
        gFrameLayout = c.frameLayout;
        word::ClearCallLog();
        ASSERT_TRUE(Word8LabelMakeRTF("", ""));
        EXPECT_EQ(word::CallMembers("Selection.EndKey").size(), c.toEnd ? 1u : 0u)
            << c.tabMode << c.frameLayout;
    }
}

}  // namespace
