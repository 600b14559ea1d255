/*
 * Tests the engine's service routines against the simulated platform: text lookup with its failure
 * flag, the error and missing-file messages, clipboard retries, the help viewer, keyboard
 * charsets, registry-based filters and converters, the sample document choice and the unload
 * question. Each test queues the message-box answers it expects with op::QueueMsgBoxAnswer before
 * the call that shows the box. It then reads op::History to check what was shown. The EngineTest
 * fixture gives each test its own machine, so nothing set here carries into the next test.
 */
#include <gtest/gtest.h>

#include "engine/Help.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/app.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "platform/system/helpviewer.h"
#include "platform/system/langlib.h"
#include "platform/system/locale.h"
#include "platform/system/windows.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {

class Services : public testsupport::EngineTest {
protected:
    // Returns the newest shown box; back() on an empty history is undefined, so call it only after
    // a box was shown.
    const op::Shown& LastShown() { return op::History().back(); }
};

}  // namespace

// The failed flag follows the latest lookup only: a found text clears it and a missing one sets
// it. It is set whether or not a box appears.
TEST_F(Services, ResourceStringLookupAndFailedFlag) {
    testsupport::LoadLanguageTexts({{1001, "Help"}, {1617, "Leave the wizard?"}});
    EXPECT_EQ(GetResString(1001), "Help");
    EXPECT_FALSE(GetResStringFailed());

    // Queued before the lookup because GetResString shows the box itself while it runs.
    op::QueueMsgBoxAnswer(forms::vbOK, "Cannot find resource string ID #1406");
    EXPECT_EQ(GetResString(1406), "");
    EXPECT_TRUE(GetResStringFailed());
    EXPECT_EQ(LastShown().text, "Cannot find resource string ID #1406");
    EXPECT_EQ(LastShown().icon, 0);

    EXPECT_EQ(GetResString(1617), "Leave the wizard?");
    EXPECT_FALSE(GetResStringFailed());

    // Quiet mode stays on until it is switched off, so it is cleared again before the test ends.
    SetResStringQuiet(true);
    EXPECT_EQ(GetResString(1406), "");  // no message in quiet mode
    EXPECT_TRUE(GetResStringFailed());
    SetResStringQuiet(false);
}

// No language texts are loaded, so even text 1600 fails and shows its box.
TEST_F(Services, NoLibraryMeansEveryLookupFails) {
    op::QueueMsgBoxAnswer(forms::vbOK, "#1600");
    EXPECT_EQ(GetResString(1600), "");
    EXPECT_TRUE(GetResStringFailed());
}

// Reports take the form "<#number> text\r\n(routine)"; binFileErrMsg adds " sFile$=" and the path,
// shows the exclamation icon and beeps once. With true as the third argument, ShowError ends the
// process after the box, which appears here as rt::ProcessEnded.
TEST_F(Services, ErrorReportsHaveOneForm) {
    op::QueueMsgBoxAnswer(forms::vbOK);
    ShowError(53, "LoadProducts", false);
    EXPECT_EQ(LastShown().text, "<#53> File not found\r\n(LoadProducts)");

    op::QueueMsgBoxAnswer(forms::vbOK);
    binFileErrMsg(76, "C:\\x\\y.dat");
    EXPECT_EQ(LastShown().text, "<#76> Path not found\r\n(binFileErrMsg) sFile$=C:\\x\\y.dat");
    EXPECT_EQ(LastShown().icon, forms::vbExclamation);
    EXPECT_EQ(forms::BeepCount(), 1);

    op::QueueMsgBoxAnswer(forms::vbOK);
    EXPECT_THROW(ShowError(5, "Word8LabelMakeRTFPrep", true), rt::ProcessEnded);
}

// Matching ignores case and accepts wildcards, and a folder does not count. With the second
// argument true, a file that is not found gives texts 1611 + path + 1612. An empty path and a
// search on the absent drive Q both give false with no box, so no answer is queued for them.
TEST_F(Services, FileExistsFindsPlainFilesOnly) {
    testsupport::LoadLanguageTexts({{1611, "The file "}, {1612, " is missing."}});
    testsupport::WriteMachineFile("C:\\Data\\List.doc", "x");
    EXPECT_TRUE(FileExists("c:\\data\\list.DOC", true));
    EXPECT_TRUE(FileExists("C:\\Data\\*.doc", false));
    EXPECT_FALSE(FileExists("C:\\Data", false));        // a folder
    EXPECT_FALSE(FileExists("", true));                 // no message for an empty path
    EXPECT_FALSE(FileExists("Q:\\nothing.doc", true));  // a failed search says nothing

    op::QueueMsgBoxAnswer(forms::vbOK);
    EXPECT_FALSE(FileExists("C:\\Data\\Gone.doc", true));
    EXPECT_EQ(LastShown().text, "The file C:\\Data\\Gone.doc is missing.");
    EXPECT_EQ(LastShown().icon, forms::vbExclamation);
}

// While the clipboard frees itself within the retries, the text arrives and no box appears. While
// another program keeps holding it, a Retry/Cancel box is shown. Retry tries again and Cancel
// returns false.
TEST_F(Services, ClipboardWriteRetriesThenAsks) {
    sys::UseFakeClock(sys::kFakeClockStart, 0.5);
    sys::ClipboardHoldForCalls(3);  // another program lets go after three refusals
    EXPECT_TRUE(ClipboardSetTextRetry("{\\rtf1 x}", kClipboardRtf));
    EXPECT_EQ(sys::ClipboardGetText(sys::CF_RTF), "{\\rtf1 x}");
    EXPECT_TRUE(op::History().empty());

    sys::ClipboardHoldByOther(true);
    op::QueueMsgBoxAnswer(forms::vbRetry, "Can't open Clipboard");
    op::QueueMsgBoxAnswer(forms::vbCancel, "Can't open Clipboard");
    EXPECT_FALSE(ClipboardSetTextRetry("plain"));
    EXPECT_EQ(LastShown().buttons, forms::vbRetryCancel);
    op::QueueMsgBoxAnswer(forms::vbCancel, "Can't open Clipboard");
    // ClipboardClear asks in the same way, so its own Cancel answer is queued.
    EXPECT_FALSE(ClipboardClear());  // Cancel ends the clear too

    sys::ClipboardHoldByOther(false);
    EXPECT_TRUE(ClipboardClear());
    EXPECT_FALSE(sys::ClipboardGetFormat(sys::CF_RTF));
}

// SetAppHelpFile joins gAppPath, the help file name and ">(W95SEC)". Each topic call sends the
// context number as data and sets gHelpOpen. CloseHelp sends HELP_QUIT, leaves no help window
// behind and clears the flag.
TEST_F(Services, HelpOpensInItsWindowsAndCloses) {
    gAppPath = "C:\\Program Files\\Kelto\\";
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\KeltoWiz.HLP", "help");
    SetAppHelpFile();
    EXPECT_EQ(sys::AppHelpFile(), "C:\\Program Files\\Kelto\\KeltoWiz.HLP>(W95SEC)");

    ShowHelpTopic(1020);
    EXPECT_TRUE(gHelpOpen);
    EXPECT_EQ(sys::HelpCalls().back().data, 1020u);
    EXPECT_EQ(sys::HelpCalls().back().windowName, "(W95SEC)");

    // After SetHelpTopWindow(true), topics go to the W95TOP window, yet the application's help
    // file keeps its (W95SEC) suffix.
    SetHelpTopWindow(true);
    ShowHelpTopic(3501);
    EXPECT_EQ(sys::HelpCalls().back().windowName, "W95TOP");
    EXPECT_EQ(sys::AppHelpFile(), "C:\\Program Files\\Kelto\\KeltoWiz.HLP>(W95SEC)");
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);

    CloseHelp();
    EXPECT_EQ(sys::HelpCalls().back().command, sys::HELP_QUIT);
    EXPECT_EQ(sys::FindWindow(sys::kHelpWindowClass, ""), 0u);
    EXPECT_FALSE(gHelpOpen);

    // Help the user already closed: nothing is sent, the flag is cleared.
    ShowHelpPopup(2036);
    gHelpOpen = true;
    // The count is taken before CloseHelp, so any call it sends would show up as a larger size.
    size_t calls = sys::HelpCalls().size();
    CloseHelp();
    EXPECT_EQ(sys::HelpCalls().size(), calls);
    EXPECT_FALSE(gHelpOpen);
}

// F1 opens a page's topic as its Help button does, so the page's CloseHelp closes it too.
TEST_F(Services, HelpThatF1OpensIsClosedByCloseHelp) {
    gAppPath = "C:\\Program Files\\Kelto\\";
    // The file holds topic 1060, so the viewer can find the context that F1 asks for.
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\KeltoWiz.HLP", "[1060] Typing\nText.\n");
    SetAppHelpFile();
    // A local page whose help context is 1060; pressing F1 on its button opens that topic.
    struct Page : forms::Form {
        Page() : Form("frmPage") { HelpContextID = 1060; }
        forms::CommandButton cmdNext{this, "cmdNext"};
    } page;
    page.Show();
    forms::UserType(page.cmdNext, "{F1}");
    ASSERT_NE(sys::ShownHelpTopic(), nullptr);
    EXPECT_EQ(sys::ShownHelpTopic()->context, 1060u);
    EXPECT_EQ(sys::ShownHelpWindowName(), "(W95SEC)");
    EXPECT_TRUE(gHelpOpen);

    CloseHelp();
    EXPECT_EQ(sys::HelpWindow(), 0u);
    EXPECT_FALSE(gHelpOpen);
    // The page is a local, so it is unloaded before it goes out of scope.
    page.Unload();
}

TEST_F(Services, KeyboardCharsetByLanguage) {
    // Pairs of keyboard language and expected charset; 1033 and 1031 both give 0.
    const std::pair<int, int> cases[] = {{1033, 0},   {1025, 178}, {1032, 161}, {1037, 177}, {1049, 204},
                                         {1055, 162}, {1060, 238}, {1063, 186}, {1031, 0}};
    for (auto [language, charset] : cases) {
        sys::SetKeyboardLanguage(language);
        EXPECT_EQ(KeyboardCharset(), charset) << language;
    }
}

// With no drivers the filter is empty. Only drivers marked Installed count, in either case
// ("installed" too), and each one kept adds "|name|pattern". SQL Server and the installed Other
// Driver (*.xyz) are both left out.
TEST_F(Services, OdbcFileFilterFromInstalledDrivers) {
    EXPECT_EQ(GetOdbcFileFilter(), "");
    const std::string key = "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";
    RegSetString(HKEY_LOCAL_MACHINE, key, "Microsoft Text Driver (*.txt; *.csv)", "Installed");
    RegSetString(HKEY_LOCAL_MACHINE, key, "SQL Server", "Installed");
    RegSetString(HKEY_LOCAL_MACHINE, key, "Microsoft Access Driver (*.mdb)", "installed");
    RegSetString(HKEY_LOCAL_MACHINE, key, "Microsoft Excel Driver (*.xls)", "Removed");
    RegSetString(HKEY_LOCAL_MACHINE, key, "Other Driver (*.xyz)", "Installed");
    EXPECT_EQ(GetOdbcFileFilter(),
              "|Microsoft Text Driver (*.txt; *.csv)|*.txt; *.csv|Microsoft Access Driver (*.mdb)|*.mdb");
}

// The extension match ignores case, so "PAB" finds the registered "pab"; extensions with no
// registered converter give false.
TEST_F(Services, WordImportConverters) {
    const std::string key = "Software\\Microsoft\\Office\\9.0\\Word\\Text Converters\\Import";
    RegSetString(HKEY_CURRENT_USER, key + "\\MSPAB", "Extensions", "pab");
    EXPECT_TRUE(HasWordImportConverter("PAB"));
    EXPECT_FALSE(HasWordImportConverter("olk"));
    EXPECT_FALSE(HasWordImportConverter("scd"));
}

// Formats 0 and 20 choose "SAD" + address layout + language, e.g. US and ENG give SADUSENG.doc;
// formats 21 and 3 choose "SLN" + language. The UK file does not exist, so two failed text lookups
// come first, then the missing-file box, and then the process ends.
TEST_F(Services, SampleDocumentByDataFormat) {
    gAppPath = "C:\\Program Files\\Kelto\\";
    gLanguage = "ENG";
    gAddressLayout = "US";
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\SADUSENG.doc", "{\\rtf1}");
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\SLNENG.doc", "{\\rtf1}");
    const std::pair<int, const char*> cases[] = {
        {0, "SADUSENG.doc"}, {20, "SADUSENG.doc"}, {21, "SLNENG.doc"}, {3, "SLNENG.doc"}};
    for (auto [format, name] : cases) {
        gLayout.DataFormat = static_cast<std::int16_t>(format);
        EXPECT_EQ(GetSampleDocPath(), gAppPath + name) << format;
    }
    gAddressLayout = "UK";
    gLayout.DataFormat = 0;
    op::QueueMsgBoxAnswer(forms::vbOK, "#1611");  // no language library: the lookups fail first
    op::QueueMsgBoxAnswer(forms::vbOK, "#1612");
    op::QueueMsgBoxAnswer(forms::vbOK, "SADUKENG.doc");
    EXPECT_THROW(GetSampleDocPath(), rt::ProcessEnded);
}

TEST_F(Services, MaxComponentLength) {
    EXPECT_EQ(GetMaxComponentLength("C:\\Data\\x.doc"), 255);
    // On a drive the machine does not have, the result is 256 rather than 255.
    EXPECT_EQ(GetMaxComponentLength("Q:\\x"), 256);
}

// Text 1617 is missing, so its lookup box comes first. Answering No to the question sets cancel to
// 1, and gPageChange ends up false on both paths.
TEST_F(Services, CancelQuestionOnUnload) {
    op::QueueMsgBoxAnswer(forms::vbOK);  // text 1617 missing
    op::QueueMsgBoxAnswer(forms::vbNo);
    int cancel = 0;
    ConfirmUnloadPage(cancel);
    EXPECT_EQ(cancel, 1);
    EXPECT_FALSE(gPageChange);

    gPageChange = true;
    cancel = 0;
    ConfirmUnloadPage(cancel);  // a page moving on by itself asks nothing
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(gPageChange);
}
