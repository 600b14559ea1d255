// The connection, the target, and the word processor's services for the pages.
#include <chrono>
#include <thread>

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8.h"
#include "engine/word/modWord9.h"
#include "platform/dao/control.h"
#include "platform/forms/form.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/regstore.h"
#include "platform/system/windows.h"
#include "tests/engine/word/word_engine_test.h"
#include "tests/support/temp_dir.h"

using namespace kelto;
using namespace wordenginetest;

namespace {

using Calls = std::vector<std::string>;

using Connection = WordEngineTest;

TEST_F(Connection, TheTargetComesFromTheRootSetting) {
    struct Case {
        const char* setting;  // nullptr: missing
        const char* target;   // nullptr: the process ends
        int index;
    };
    const Case cases[] = {
        {"Word6", "MSWord6", 12},    {"Word7", "MSWord7", 13},  {"Word95", "MSWord7", 13},
        {"Word8", "MSWord8", 14},    {"Word97", "MSWord8", 14}, {"Word9", "MSWord9", 15},
        {"Word2000", "MSWord9", 15}, {"word2000", nullptr, 0},  {"", nullptr, 0},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        gWordTarget.clear();
        if (c.setting) {
            sys::RegSetText(sys::HKEY_CURRENT_USER, SettingsKey + "Target", "", c.setting);
        } else {
            sys::RegDeleteKey(sys::HKEY_CURRENT_USER, SettingsKey + "Target");
        }
        if (c.target) {
            dispSelectTarget();
            EXPECT_EQ(dispGetTarget(), c.target);
            EXPECT_EQ(dispTargetIndex(), c.index);
        } else {
            op::QueueMsgBoxAnswer(1, "Unknown target. Install again.");
            EXPECT_THROW(dispSelectTarget(), rt::ProcessEnded) << (c.setting ? c.setting : "missing");
        }
    }
}

TEST_F(Connection, TheRunningObjectIsWaitedForAtMostSixtySeconds) {
    // Registered after some rounds: connected, out of any header view.
    word::StartOptions late;
    late.registerAfterEvents = 5;
    StartAndConnect("MSWord9", late);
    ASSERT_TRUE(gWordApp);
    EXPECT_EQ(gWordApp, word::GetActiveObject("Word.Application"));
    EXPECT_EQ(gWordApp->ActiveWindow().ActivePane().View().SeekView(), word::wdSeekMainDocument);

    // Never registered: the run ends after a little more than 60 seconds of attempts.
    word::CloseByUser();
    gWordApp.reset();
    word::StartOptions never;
    never.registerAfterEvents = -1;
    const double start = sys::MonotonicSeconds();
    EXPECT_THROW(StartAndConnect("MSWord9", never), rt::ProcessEnded);
    EXPECT_GT(sys::MonotonicSeconds() - start, 60.0);
    EXPECT_LT(sys::MonotonicSeconds() - start, 62.0);
}

class Services : public WordEngineTest {
protected:
    void SetUp() override {
        WordEngineTest::SetUp();
        StartAndConnect();
    }
};

TEST_F(Services, DataFieldsAreAskedForOncePerSource) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name", "City"}, {"Ann", "Boston"}}));
    std::string file = "C:\\Data\\List.doc", query = "";
    EXPECT_EQ(Word8GetDataFields(file, query), 0);
    ASSERT_EQ(gFieldCount, 2);
    EXPECT_EQ(gFields[0].Name, "Name");
    EXPECT_EQ(gFields[0].Value, "Ann");
    EXPECT_EQ(gFields[1].Value, "Boston");
    EXPECT_EQ(ArgsOf("MailMerge.OpenDataSource"),
              Calls{"Name=C:\\Data\\List.doc"});  // a short description: Name only
    EXPECT_EQ(gWordApp->Documents().Count(), 1);  // the scratch document is gone
    word::ClearCallLog();
    EXPECT_EQ(Word8GetDataFields(file, query), 0);
    EXPECT_TRUE(word::CallLog().empty());

    // A source that fails: its error number, no message, and the cache key is not taken, so
    // the old list is not handed out for the new source.
    std::string other = "C:\\Data\\Missing.doc";
    EXPECT_EQ(Word8GetDataFields(other, query), word::kErrDataSource);
    EXPECT_EQ(gFieldsFile, "C:\\Data\\List.doc");
    EXPECT_EQ(gWordApp->Documents().Count(), 1);
    EXPECT_TRUE(gWordApp->ScreenUpdating());
    EXPECT_EQ(Word8GetDataFields(other, query), word::kErrDataSource);

    // An address book, by its description as the type; a long description is cut into its parts.
    word::SetAddressBook("pab", {{"Full Name"}, {"Zed"}});
    std::string book = "Personal Address Book", code = "pab";
    EXPECT_EQ(Word8GetDataFields(book, code), 0);
    EXPECT_EQ(ArgsOf("MailMerge.UseAddressBook"), Calls{"Type=pab"});
    EXPECT_EQ(gFields[0].Value, "Zed");
    std::string again = "C:\\Data\\List2.doc", description = "DSN=x\tSELECT * FROM t\tWHERE a";
    testsupport::WriteMachineFile(again, AddressList({{"Name"}, {"Bo"}}));
    EXPECT_EQ(Word8GetDataFields(again, description), 0);
    const Calls args = ArgsOf("MailMerge.OpenDataSource");
    ASSERT_EQ(args.size(), 10u);
    EXPECT_EQ(args[7], "Connection=DSN=x");
    EXPECT_EQ(args[8], "SQLStatement=SELECT * FROM t");
    EXPECT_EQ(args[9], "SQLStatement1=WHERE a");
}

TEST_F(Services, ConvertingAFileClosesWhatItOpenedWhenItFails) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name"}, {"Ann"}}));
    EXPECT_TRUE(Word8ConvertFile("C:\\Data\\List.doc", "C:\\Data\\List.rtf", word::wdFormatRTF));
    EXPECT_EQ(testsupport::ReadMachineFile("C:\\Data\\List.rtf").rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(gWordApp->Documents().Count(), 1);

    EXPECT_FALSE(Word8ConvertFile("C:\\Data\\None.doc", "C:\\Data\\x.rtf", word::wdFormatRTF));
    EXPECT_EQ(gWordApp->Documents().Count(), 1);
    EXPECT_TRUE(gWordApp->ScreenUpdating());

    EXPECT_FALSE(Word8ConvertFile("C:\\Data\\List.doc", "Q:\\nodrive\\x.doc", word::wdFormatDocument));
    EXPECT_EQ(gWordApp->Documents().Count(), 1);
    EXPECT_TRUE(gWordApp->ScreenUpdating());
}

TEST_F(Services, TheQueryOptionsKeepOnlyAFilterOrAnOrder) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name"}, {"Ann"}}));
    std::string file = "C:\\Data\\List.doc";
    ASSERT_TRUE(dispDataSourceOpen(file, ""));
    struct Case {
        const char* sql;
        const char* sql1;
        bool kept;
    };
    const Case cases[] = {
        {"SELECT * FROM x ", "WHERE Name = 'Ann'", true},
        {"SELECT * FROM x ORDER BY Name", "", true},
        {"SELECT * FROM x where Name = 'Ann'", "", false},  // small letters are no filter
        {"SELECT * FROM x", "", false},
    };
    for (const Case& c : cases) {
        op::Answer a;
        a.kind = "WordQueryOptions";
        a.result = 1;
        a.fields = {{"SQLStatement", c.sql}, {"SQLStatement1", c.sql1}};
        op::QueueAnswer(a);
        dispQueryOptions();
        EXPECT_EQ(gQuerySQL, c.kept ? c.sql : "") << c.sql;
        EXPECT_EQ(gQuerySQL1, c.kept ? c.sql1 : "") << c.sql;
    }
    dispClearQuery();
    EXPECT_EQ(gQuerySQL, "");

    // The dialog failing: text 1230, OK tries again, Cancel gives up.
    word::FailCall("Dialog.Display", 1, 4198, "Command failed");
    op::QueueMsgBoxAnswer(1, "The query failed.");
    op::Answer a;
    a.kind = "WordQueryOptions";
    a.fields = {{"SQLStatement", "SELECT * FROM x WHERE Name = 'Ann'"}};
    a.result = 1;
    op::QueueAnswer(a);
    dispQueryOptions();
    EXPECT_EQ(gQuerySQL, "SELECT * FROM x WHERE Name = 'Ann'");
    word::FailCall("Dialog.Display", 0, 4198, "Command failed");
    op::QueueMsgBoxAnswer(2, "The query failed.");
    dispQueryOptions();
    EXPECT_EQ(gQuerySQL, "");
}

// A query belongs to the source the dialog was opened on (its file and description): choosing
// that source again keeps it, any other source drops it.
TEST_F(Services, TheQueryStaysWithTheSourceItWasMadeFor) {
    testsupport::WriteMachineFile("C:\\Data\\List.csv", "Name,City\r\nAnn,Boston\r\n");
    std::string file = "C:\\Data\\List.csv";
    struct Case {
        const char* file;
        const char* description;
        bool kept;
    };
    const Case cases[] = {
        {"C:\\Data\\List.csv", "", true},
        {"C:\\Data\\Other.csv", "", false},
        {"C:\\Data\\List.csv", "TABLE x", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dispDataSourceOpen(file, ""));
        op::Answer a;
        a.kind = "WordQueryOptions";
        a.result = 1;
        a.fields = {{"SQLStatement", "SELECT * FROM [List.csv] WHERE City = 'Boston'"}};
        op::QueueAnswer(a);
        dispQueryOptions();
        dispDataSourceClose();
        dispClearQueryOfOtherSource(c.file, c.description);
        EXPECT_EQ(gQuerySQL.empty(), !c.kept) << c.file << " " << c.description;
    }
}

// The person takes longer over the query options than the database's read limit: the limit
// measures the reads, not the dialog, so the table is read again after OK and the filter and
// order are applied, without the dialog's failure message.
TEST_F(Services, AQueryComposedSlowlyOnADatabaseIsApplied) {
    const std::string host = testsupport::FixturePath("mdb/V1997-test.mdb");
    if (host.empty()) GTEST_SKIP() << "fixture mdb/V1997-test.mdb is absent";
    std::string db = "C:\\Data\\V1997-test.mdb";
    testsupport::WriteMachineFile(db, testsupport::ReadHostFile(host));
    dao::SetReadTimeLimit(2);
    const std::string query = "SELECT * FROM [Table1] WHERE ([A] <> 'zzz') ORDER BY [A] DESC";
    op::SetUnexpectedHandler([&query](const op::Shown& q) {
        op::Answer a;
        if (q.kind != "WordQueryOptions") {
            ADD_FAILURE() << "unexpected " << q.kind << ": \"" << q.text << "\"";
            a.result = 2;
            return a;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        a.result = 1;
        a.fields = {{"SQLStatement", query}, {"SQLStatement1", ""}};
        return a;
    });
    std::string first;
    sys::PostWork([&] {  // one action: the click on Filter and Sort
        ASSERT_TRUE(dispDataSourceOpen(db, "TABLE Table1\tSELECT * FROM [Table1]\t"));
        dispQueryOptions();
        first = gWordApp->ActiveDocument().MailMerge().DataSource().DataFields(1).Value();
        dispDataSourceClose();
    });
    sys::DoEvents();
    EXPECT_EQ(gQuerySQL, query);
    EXPECT_EQ(first, "abcdefg");  // the first record as the query orders them
}

TEST_F(Services, ClosingTheDataSourceSkipsAStaleMainDocument) {
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name"}, {"Ann"}}));
    std::string file = "C:\\Data\\List.doc";
    ASSERT_TRUE(dispDataSourceOpen(file, ""));
    ASSERT_FALSE(gMainDocName.empty());
    const int before = gWordApp->Documents().Count();
    dispDataSourceClose();
    EXPECT_EQ(gWordApp->Documents().Count(), before - 1);
    EXPECT_EQ(gMainDocName, "");
    // Again, with nothing to close (empty, then a name no document has): no report, nothing closed.
    dispDataSourceClose();
    gMainDocName = "Document99";
    dispDataSourceClose();
    EXPECT_EQ(gWordApp->Documents().Count(), before - 1);
}

TEST_F(Services, ANewDataFileThroughTheWordProcessorsDialog) {
    std::string name = "C:\\Data\\Book.xls";
    op::Answer a;
    a.kind = "WordOpenDataSource";
    a.result = 1;
    a.fields = {{"Connection", "Entire Spreadsheet"}};
    op::QueueAnswer(a);
    // The stand-in reads no spreadsheets: the attach fails and the user is told.
    op::QueueMsgBoxAnswer(1, "Cannot attach C:\\Data\\Book.xls\tEntire Spreadsheet\t\t as data.");
    EXPECT_FALSE(dispGetNewDataFile(name));
    EXPECT_EQ(name, "C:\\Data\\Book.xls\tEntire Spreadsheet\t\t");
    EXPECT_EQ(gWordApp->Documents().Count(), 1);  // the new document is closed again
    EXPECT_FALSE(sys::IsWindowEnabled(static_cast<sys::HWND>(gWordHwnd)));

    // Nothing returned by the dialog: the name gets nothing appended.
    testsupport::WriteMachineFile("C:\\Data\\List.doc", AddressList({{"Name"}, {"Ann"}}));
    std::string list = "C:\\Data\\List.doc";
    op::Answer plain;
    plain.kind = "WordOpenDataSource";
    plain.result = 1;
    op::QueueAnswer(plain);
    EXPECT_TRUE(dispGetNewDataFile(list));
    EXPECT_EQ(list, "C:\\Data\\List.doc");
}

TEST_F(Services, SmallServices) {
    // The return address, the documents folder, the preview left, the document closed.
    word::StartOptions options;
    options.userAddress = "Ann Smith\r\n1 Main St";
    word::CloseByUser();
    StartAndConnect("MSWord9", options);
    EXPECT_EQ(dispGetReturnAddress(), "Ann Smith\r\n1 Main St");
    EXPECT_EQ(dispDefaultDirGet(0), sys::ProgramPath(prefix() + "/Documents"));
    gWordApp->ActiveDocument().PrintPreview();
    dispPrintPreviewExit();
    EXPECT_FALSE(gWordApp->PrintPreview());
    dispCloseNoSave();
    EXPECT_EQ(gWordApp->Documents().Count(), 0);
    op::QueueMsgBoxAnswer(1, "(Word8CloseNoSave)");
    dispCloseNoSave();
    Word8FileNew(true);
    Word8FileNew(true);
    EXPECT_EQ(gWordApp->Documents().Count(), 1);
    EXPECT_EQ(ArgsOf("Documents.Add"), Calls{"Template=Normal"});
    gWordApp->SetScreenUpdating(false);
    dispScreenUpdatingOn();
    EXPECT_TRUE(gWordApp->ScreenUpdating());
    // Without the word processor: the reports, and nothing else.
    gWordApp.reset();
    op::QueueMsgBoxAnswer(1, "(Word8GetReturnAddress)");
    EXPECT_EQ(dispGetReturnAddress(), "");
    dispScreenUpdatingOn();
}

TEST_F(Services, TheMacroSecurityNoticeIsShownOnce) {
    struct Case {
        int level;  // -1: missing
        bool shown;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{-1, true}}) {
        WriteProgramSetting("NoShowSecurityInfo", "0");
        const std::string key = "Software\\Microsoft\\Office\\9.0\\Word\\Security";
        if (c.level < 0) {
            sys::RegDeleteKey(sys::HKEY_CURRENT_USER, key);
        } else {
            sys::RegSetDword(sys::HKEY_CURRENT_USER, key, "Level", static_cast<std::uint32_t>(c.level));
        }
        if (c.shown) {
            op::QueueMsgBoxAnswer(
                1,
                "Notice 1641\r\n\r\nNotice 1642\r\n\r\nNotice 1643\r\n\r\nNotice 1644Notice 1645\r\n\r\n"
                "Notice 1646\r\n\r\n\tNotice 1647\r\n\tNotice 1648\r\n\tNotice 1649\r\n\r\n"
                "Notice 1650\r\n\r\nNotice 1651");
        }
        MacroSecurityNotice();
        MacroSecurityNotice();  // never twice
        EXPECT_EQ(op::PendingAnswers(), 0u) << c.level;
    }
}

class PreviewPage : public forms::Form {
public:
    PreviewPage() : Form("frm18") {}
};

TEST_F(Services, ThePrintPreviewHoldsThePageOffScreenUntilItEnds) {
    PreviewPage page;
    page.Show(forms::vbModeless);
    gActivePageHwnd = static_cast<std::intptr_t>(page.hWnd());
    const std::intptr_t word = gWordHwnd;
    op::Answer end;
    end.kind = "WordPrintPreview";
    end.result = 1;
    op::QueueAnswer(end);
    dispPrintPreview(page);
    EXPECT_EQ(gWordHwnd, word);
    EXPECT_EQ(word::PreviewWindow(), 0u);
    EXPECT_TRUE(page.OnScreen());
    EXPECT_EQ(gWordApp->ActiveDocument().Variables().Value("PrintPreview"), "0");
    // A second preview of the same document finds the variable there.
    op::QueueAnswer(end);
    dispPrintPreview(page);
    EXPECT_EQ(gWordApp->ActiveDocument().Variables().Count(), 1);

    // A word processor that opens no window for the preview: its own window is kept, not hidden.
    word::CloseByUser();
    gWordHwnd = 0;
    word::StartOptions older;
    older.windowPerDocument = false;
    StartAndConnect("MSWord8", older);
    op::QueueAnswer(end);
    dispPrintPreview(page);
    EXPECT_TRUE(sys::IsWindowVisible(word::WordMainWindow()));
    EXPECT_EQ(static_cast<sys::HWND>(gWordHwnd), word::WordMainWindow());
}

TEST_F(Services, ANewWindowThatNeverComesKeepsTheCurrentOne) {
    const std::intptr_t current = gWordHwnd;
    const double start = sys::MonotonicSeconds();
    EXPECT_FALSE(WaitForNewWordWindow());
    EXPECT_EQ(gWordHwnd, current);
    EXPECT_GE(sys::MonotonicSeconds() - start, kNewWordWindowLimitSeconds);
    gWordApp->Documents().Add();
    EXPECT_TRUE(WaitForNewWordWindow());
    EXPECT_NE(gWordHwnd, current);
    HideWordWindow();
    EXPECT_EQ(gWordHwnd, current);
}

}  // namespace
