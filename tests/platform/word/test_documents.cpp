// Documents as RTF: pasting, deleting, inserting files, saving, variables; the call log and
// planned failures.
#include <algorithm>
#include <filesystem>

#include "platform/rtf/token.h"
#include "platform/system/clipboard.h"
#include "platform/word/mergedata.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/platform/word/word_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace wordtest;

// Every group closes, and the document is one group.
bool OneBalancedDocument(const std::string& text) {
    return text.rfind("{\\rtf1", 0) == 0 && rtf::GroupEnd(text, 0) == text.size() - 1;
}

class DocumentsTest : public WordTest {
protected:
    void SetUp() override {
        WordTest::SetUp();
        app = Start();
    }
    void PasteRtf(const std::string& text) {
        sys::ClipboardClear();
        sys::ClipboardSetText(text, sys::CF_RTF);
        app->Selection().Paste();
    }
    std::shared_ptr<word::Application> app;
};

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\paperw12240\\paperh15840\\margl864\\margr0\\margt864\\margb0";

// The two pastes of the label document: the page setup closed as a paragraph, then the whole
// sheet; each followed by one deleted character.
TEST_F(DocumentsTest, TheTwoPastesLeaveTheSheetWithItsPageSetup) {
    word::Document doc = app->MailingLabel().CreateNewDocument({"", "", false});
    app->Selection().WholeStory();
    app->Selection().Delete(word::wdCharacter, 1);
    EXPECT_EQ(doc.Content().find("\\cell"), std::string::npos);

    PasteRtf(std::string(kHeader) + "\\par }");
    app->Selection().TypeBackspace();
    const std::string sheet =
        "\\sectd \\trowd \\cellx4752\\pard\\intbl {\\f0 Dear \\'abName\\'bb\\par}Street{\\cell }"
        "\\pard\\intbl {\\row }\\pard \\adjustright {\\par }";
    PasteRtf(std::string(kHeader) + sheet + "}");
    app->Selection().Delete(word::wdCharacter, 1);

    const std::string text = doc.Content();
    EXPECT_TRUE(OneBalancedDocument(text)) << text;
    EXPECT_NE(text.find("\\paperw12240\\paperh15840\\margl864"), std::string::npos);
    EXPECT_NE(text.find("{\\colortbl;\\red255\\green0\\blue0;}"), std::string::npos);
    EXPECT_NE(text.find(sheet), std::string::npos) << text;
    // The page-setup paste left nothing behind: no paragraph before the sheet.
    EXPECT_LT(text.find("\\sectd"), text.find("\\par"));
}

// A writer may set its language before its tables, as the label builder does: the tables stay
// in the document's head, once, however often such a document is pasted.
TEST_F(DocumentsTest, TablesAfterTheLanguageStayInTheHead) {
    word::Document doc = app->Documents().Add();
    const std::string head =
        "{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0 \\lang1033\\deflang1033\r\n"
        "{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\paperw12240 ";
    PasteRtf(head + "\\sectd \\pard\\lang1024 One\\par }");
    PasteRtf(head + "\\pard Two\\par }");
    const std::string text = doc.Content();
    EXPECT_TRUE(OneBalancedDocument(text)) << text;
    const std::size_t fonts = text.find("{\\fonttbl");
    ASSERT_NE(fonts, std::string::npos) << text;
    EXPECT_EQ(text.find("{\\fonttbl", fonts + 1), std::string::npos) << text;
    EXPECT_LT(fonts, text.find("\\sectd")) << text;
    EXPECT_LT(text.find("\\lang1033"), fonts) << text;
    EXPECT_NE(text.find("\\lang1024 One"), std::string::npos) << text;
    EXPECT_NE(text.find("Two"), std::string::npos) << text;
}

TEST_F(DocumentsTest, EditingKeepsTheDocumentOneValidRtfDocument) {
    struct Case {
        const char* name;
        const char* pasted;
        const char* expectBodyHas;
    };
    const Case cases[] = {
        {"plain", "{\\rtf1\\ansi one two}", "one two"},
        {"groups left open", "{\\rtf1\\ansi {\\b bold {\\i both", "both"},
        {"surplus close", "{\\rtf1\\ansi text}}}", "text"},
        {"escaped braces", "{\\rtf1\\ansi a\\{b\\}c\\\\}", "a\\{b\\}c\\\\"},
        {"word then text", "{\\rtf1\\ansi\\b}", ""},
    };
    for (const Case& c : cases) {
        app->Documents().Add();
        app->Selection().TypeText("x");
        PasteRtf(c.pasted);
        app->Selection().TypeText("y");
        const std::string text = app->ActiveDocument().Content();
        EXPECT_TRUE(OneBalancedDocument(text)) << c.name << ": " << text;
        EXPECT_NE(text.find(c.expectBodyHas), std::string::npos) << c.name << ": " << text;
        // Backspacing everything away keeps it valid.
        for (int i = 0; i < 40; ++i) app->Selection().TypeBackspace();
        EXPECT_TRUE(OneBalancedDocument(app->ActiveDocument().Content())) << c.name;
    }
}

// A head that leaves a group open or ends in a backslash, opened as a file and pasted into an
// empty document, whose head it becomes.
TEST_F(DocumentsTest, ADamagedHeadStillGivesOneValidRtfDocument) {
    std::filesystem::create_directories(testsupport::MachineHostPath("C:\\out"));
    for (const char* damaged : {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;", "{\\rtf1{\\*\\generator x{\\b",
                                "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\deff0\\"}) {
        SCOPED_TRACE(damaged);
        testsupport::WriteMachineFile("C:\\out\\head.rtf", damaged);
        word::Document opened = app->Documents().Open("C:\\out\\head.rtf", false);
        EXPECT_TRUE(OneBalancedDocument(opened.Content())) << opened.Content();
        opened.Close(word::wdDoNotSaveChanges);

        app->Documents().Add();
        PasteRtf(damaged);
        app->Selection().TypeText("y");
        const std::string text = app->ActiveDocument().Content();
        EXPECT_TRUE(OneBalancedDocument(text)) << text;
        EXPECT_NE(text.find("y}"), std::string::npos) << text;
    }
}

TEST_F(DocumentsTest, BackspaceAndDeleteTakeOneCharacterEach) {
    // A field counts as one character; a hex escape as one; words that are no text as none.
    PasteRtf("{\\rtf1\\ansi ab\\'e9{\\field{\\*\\fldinst { MERGEFIELD Name }}{\\fldrslt x}}\\par}");
    app->Selection().TypeBackspace();  // \par
    app->Selection().TypeBackspace();  // the field
    std::string text = app->ActiveDocument().Content();
    EXPECT_EQ(text.find("\\field"), std::string::npos) << text;
    EXPECT_NE(text.find("ab\\'e9"), std::string::npos) << text;
    app->Selection().HomeKey(word::wdStory);
    app->Selection().Delete(word::wdCharacter, 2);
    text = app->ActiveDocument().Content();
    EXPECT_NE(text.find("\\'e9"), std::string::npos);
    EXPECT_EQ(text.find("ab"), std::string::npos) << text;
}

TEST_F(DocumentsTest, PastingPlainTextEscapesIt) {
    sys::ClipboardClear();
    sys::ClipboardSetText("a{b}\\c", sys::CF_TEXT);
    app->Selection().Paste();
    EXPECT_NE(app->ActiveDocument().Content().find("a\\{b\\}\\\\c"), std::string::npos);
    sys::ClipboardClear();
    EXPECT_EQ(ErrorOf([&] { app->Selection().Paste(); }), word::kErrCommandFailed);
    sys::ClipboardHoldByOther(true);
    EXPECT_EQ(ErrorOf([&] { app->Selection().Paste(); }), word::kErrClipboard);
}

TEST_F(DocumentsTest, SaveOpenAndInsertFileRoundTrip) {
    app->Selection().TypeText("kept text");
    app->ActiveDocument().Variables().Add("bMerged", "1");
    EXPECT_EQ(ErrorOf([&] { app->ActiveDocument().Variables().Add("bmerged", "2"); }),
              word::kErrCommandFailed);
    EXPECT_EQ(
        ErrorOf([&] { app->ActiveDocument().SaveAs("C:\\out\\Saved.doc", word::wdFormatDocument, false); }),
        word::kErrCommandFailed);  // no such folder
    std::filesystem::create_directories(testsupport::MachineHostPath("C:\\out"));
    app->ActiveDocument().SaveAs("C:\\out\\Saved.doc", word::wdFormatDocument, false);
    EXPECT_EQ(app->ActiveDocument().Name(), "Saved.doc");
    app->ActiveDocument().Close(word::wdDoNotSaveChanges);

    word::Document reopened = app->Documents().Open("c:\\OUT\\saved.doc", false);
    EXPECT_NE(reopened.Content().find("kept text"), std::string::npos);
    EXPECT_EQ(reopened.Variables().Value("bMerged"), "1");
    EXPECT_EQ(reopened.Variables().Count(), 1);

    app->Documents().Add();
    app->Selection().TypeText("before ");
    app->Selection().InsertFile({"C:\\out\\Saved.doc", "", false, false, false});
    EXPECT_NE(app->ActiveDocument().Content().find("before kept text"), std::string::npos);

    struct Case {
        const char* file;
        int error;
    };
    testsupport::WriteMachineFile("C:\\out\\compound.doc", std::string("\xD0\xCF\x11\xE0\0\0", 6));
    for (const Case& c : {Case{"C:\\out\\missing.doc", word::kErrFileNotFound},
                          Case{"C:\\out\\compound.doc", word::kErrBadFile},
                          Case{"Q:\\nodrive.doc", word::kErrFileNotFound}}) {
        EXPECT_EQ(ErrorOf([&] { app->Documents().Open(c.file); }), c.error) << c.file;
    }
}

// Variables are taken out of the head when a document is read, so a changed, saved and
// reopened document holds exactly the variables it was saved with, however often.
TEST_F(DocumentsTest, VariablesReadBackExactlyAsSaved) {
    std::filesystem::create_directories(testsupport::MachineHostPath("C:\\out"));
    testsupport::WriteMachineFile(
        "C:\\out\\vars.rtf",
        "{\\rtf1\\ansi{\\*\\docvar {Layout}{old}}{\\info{\\*\\docvar {Hidden}{x}}}"
        "{\\*\\generator Writer\\docvar {Generator}{y};}{\\*\\docvar {Lines}{one\r\ntwo}}\\pard Text\\par}");
    word::Document doc = app->Documents().Open("C:\\out\\vars.rtf", false);
    EXPECT_EQ(doc.Variables().Count(), 2);
    EXPECT_EQ(doc.Variables().Value("Layout"), "old");
    EXPECT_EQ(doc.Variables().Value("Lines"), "onetwo");  // a raw line end is no text
    doc.Variables().SetValue("Layout", "new");
    const std::string kept = "a\tb\nc\rd\r\ne \\{f}";
    doc.Variables().Add("Kept", kept);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        doc.SaveAs("C:\\out\\vars.rtf", word::wdFormatDocument, false);
        doc.Close(word::wdDoNotSaveChanges);
        doc = app->Documents().Open("C:\\out\\vars.rtf", false);
        const std::string text = doc.Content();
        EXPECT_TRUE(OneBalancedDocument(text)) << text;
        EXPECT_EQ(text.find("{old}"), std::string::npos) << text;
        EXPECT_NE(text.find("Text"), std::string::npos) << text;
        EXPECT_NE(text.find("\\generator Writer"), std::string::npos) << text;
        EXPECT_EQ(doc.Variables().Count(), 3);
        EXPECT_EQ(doc.Variables().Value("Layout"), "new");
        EXPECT_EQ(doc.Variables().Value("Lines"), "onetwo");
        EXPECT_EQ(doc.Variables().Value("Kept"), kept);
    }
}

// A Word 97 document opens as its paragraphs and tables (the list conversion: open, save as
// a document or as RTF, read the table back).
TEST_F(DocumentsTest, AWord97DocumentOpensAsItsParagraphsAndTables) {
    const std::string host = testsupport::FixturePath("doc/simple-table.doc");
    if (host.empty()) GTEST_SKIP() << "fixture doc/simple-table.doc is absent";
    testsupport::WriteMachineFile("C:\\in\\simple-table.doc", testsupport::ReadHostFile(host));
    std::filesystem::create_directories(testsupport::MachineHostPath("C:\\out"));
    word::Document doc = app->Documents().Open("C:\\in\\simple-table.doc", false);
    EXPECT_EQ(doc.Name(), "simple-table.doc");
    const std::string text = doc.Content();
    EXPECT_TRUE(OneBalancedDocument(text)) << text;
    EXPECT_LT(text.find("This is a Word document "), text.find("Cell 1,1"));
    EXPECT_LT(text.find("Cell 2,3"), text.find("This text is below the table."));
    EXPECT_NE(text.find("97 \\'96 SR2"), std::string::npos);  // the en dash in the code page

    doc.SaveAs("C:\\out\\list.doc", word::wdFormatDocument, false);  // written as RTF
    const std::string saved = testsupport::ReadHostFile(testsupport::MachineHostPath("C:\\out\\list.doc"));
    EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u);
    const word::detail::MergeTable t = word::detail::ReadRtfTable(saved);
    EXPECT_EQ(t.names, (std::vector<std::string>{"Cell 1,1", "Cell 1,2", "Cell 1,3"}));
    EXPECT_EQ(t.rows, (std::vector<std::vector<std::string>>{{"Cell 2,1", "Cell 2,2", "Cell 2,3"}}));

    // The tests' own document: characters RTF escapes, a cell of two paragraphs.
    using testsupport::WordPara;
    std::vector<WordPara> paras = {{u"{M\u00fcller} \\ 100%\r", false, false}};
    for (const auto& p : testsupport::TableParas({{u"Name", u"Note"}})) paras.push_back(p);
    paras.insert(paras.end() - 2, WordPara{u"line one\r", true, false});
    testsupport::WriteMachineFile("C:\\in\\own.doc", testsupport::WriteWordDocument(paras));
    const std::string own = app->Documents().Open("C:\\in\\own.doc").Content();
    EXPECT_NE(own.find("\\{M\\'fcller\\} \\\\ 100%"), std::string::npos) << own;
    EXPECT_EQ(word::detail::ReadRtfTable(own).names, (std::vector<std::string>{"Name", "line one\r\nNote"}));
}

// The right edges of a document's cells, in order.
std::vector<long long> CellEdges(const std::string& rtf) {
    std::vector<long long> edges;
    for (std::size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1))
        edges.push_back(std::stoll(rtf.substr(at + 6, 12)));
    return edges;
}

// A row of very many cells (a damaged or hostile file: Word stops at 63) opens and is inserted
// as any row is, its cells sharing the table's width: every right edge inside it, none before
// the one of the cell before.
TEST_F(DocumentsTest, ARowOfVeryManyCellsSharesTheTablesWidth) {
    const std::size_t cells = 250000;
    testsupport::WriteMachineFile(
        "C:\\in\\many.doc",
        testsupport::WriteWordDocument(testsupport::TableParas({std::vector<std::u16string>(cells, u"c")})));
    std::vector<std::string> files = {"C:\\in\\many.doc"};
    const std::string fixture = testsupport::FixturePath("fuzz/word-row-of-238610-cells.doc");
    if (!fixture.empty()) {
        testsupport::WriteMachineFile("C:\\in\\fixture.doc", testsupport::ReadHostFile(fixture));
        files.push_back("C:\\in\\fixture.doc");
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string opened = app->Documents().Open(file).Content();
        app->Documents().Add();
        app->Selection().InsertFile({file, "", false, false, false});
        for (const std::string& text : {opened, app->ActiveDocument().Content()}) {
            EXPECT_TRUE(OneBalancedDocument(text));
            const std::vector<long long> edges = CellEdges(text);
            ASSERT_GE(edges.size(), file == files[0] ? cells : 238610u);
            EXPECT_GE(edges.front(), 0);
            EXPECT_EQ(edges.back(), 9000);
            EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
        }
    }
    if (fixture.empty()) GTEST_SKIP() << "fixture fuzz/word-row-of-238610-cells.doc is absent";
}

TEST_F(DocumentsTest, AWord97DocumentHoldingMoreThanTextIsRefused) {
    std::vector<std::string> files;
    auto put = [&files](const std::string& path, const std::string& bytes) {
        testsupport::WriteMachineFile(path, bytes);
        files.push_back(path);
    };
    for (const char* name : {"PasswordProtected.doc", "password_tika_binaryrc4.doc"}) {
        const std::string host = testsupport::FixturePath(std::string("doc/") + name);
        if (host.empty()) GTEST_SKIP() << "fixture doc/" << name << " is absent";
        put(std::string("C:\\in\\") + name, testsupport::ReadHostFile(host));
    }
    // A picture's anchor in the text.
    const std::string picture = testsupport::WriteWordDocument({{u"See \x01 here\r", false, false}});
    put("C:\\in\\picture.doc", picture);
    // A footnote: the length of the footnote story, the FIB's long right after the main text's.
    testsupport::WordStreams w = testsupport::WriteWordStreams({{u"Text\r", false, false}});
    testsupport::PutU32(w.wordDocument, 80, 5);
    put("C:\\in\\footnote.doc",
        testsupport::WriteCompoundFile({{"WordDocument", w.wordDocument}, {"1Table", w.table}}).bytes);
    put("C:\\in\\cut.doc", picture.substr(0, picture.size() / 2));

    const std::vector<std::string> reasons = {"encrypted", "encrypted", "pictures or objects", "footnotes",
                                              ""};
    const int before = app->Documents().Count();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string why = DescriptionOf([&] { app->Documents().Open(files[i]); });
        EXPECT_EQ(ErrorOf([&] { app->Documents().Open(files[i]); }), word::kErrBadFile) << files[i];
        EXPECT_NE(why.find(reasons[i]), std::string::npos) << why;
        EXPECT_NE(why.find(files[i]), std::string::npos) << why;
    }
    EXPECT_EQ(app->Documents().Count(), before);  // nothing opened in part
}

TEST_F(DocumentsTest, TheCallLogAndPlannedFailures) {
    word::ClearCallLog();
    word::FailCall("Selection.HomeKey", 2, 4198, "Command failed");
    app->Selection().HomeKey(word::wdStory);
    try {
        app->Selection().HomeKey(word::wdStory);
        ADD_FAILURE() << "the second call should fail";
    } catch (const word::AutomationError& e) {
        EXPECT_EQ(e.number, 4198);
        EXPECT_EQ(e.description, "Command failed");
    }
    app->Selection().HomeKey(word::wdStory);  // a planned failure fires once
    word::FailCall("Documents.Count", 0, 5, "always");
    EXPECT_EQ(ErrorOf([&] { app->Documents().Count(); }), 5);
    EXPECT_EQ(ErrorOf([&] { app->Documents().Count(); }), 5);
    word::ClearFailures();
    EXPECT_EQ(ErrorOf([&] { app->Documents().Count(); }), 0);

    const auto& log = word::CallLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].member, "Selection.HomeKey");
    EXPECT_EQ(log[0].args, std::vector<std::string>{"Unit=6"});
    EXPECT_FALSE(log[0].failed);
    EXPECT_TRUE(log[1].failed);
    EXPECT_EQ(word::CallMembers("Documents."),
              (std::vector<std::string>{"Documents.Count", "Documents.Count", "Documents.Count"}));
}

TEST_F(DocumentsTest, TemplatesMustExistToBeAttached) {
    EXPECT_EQ(ErrorOf([&] { app->ActiveDocument().SetAttachedTemplate("C:\\none\\Kelto.dot"); }),
              word::kErrBadTemplate);
    testsupport::WriteMachineFile("C:\\Templates\\Kelto.dot", "{\\rtf1 }");
    app->ActiveDocument().SetAttachedTemplate("c:\\templates\\kelto.dot");
    EXPECT_EQ(app->ActiveDocument().AttachedTemplate(), "c:\\templates\\kelto.dot");
}

}  // namespace
