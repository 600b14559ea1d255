// The finish page with the word processor itself (its stand-in, through the dispatch layer) on
// an installed machine: from the welcome page to the one-label page, then Preview, Back and
// Finish. The document the preview built is closed by Back; Finish leaves one document.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "install/installer.h"
#include "pages/PageProtocol.h"
#include "pages/WizardPages.h"
#include "platform/forms/session.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {

class FinishWithWord : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!testsupport::InstalledDataBuilt()) GTEST_SKIP() << "the installed data is not built";
        ASSERT_NO_FATAL_FAILURE(testsupport::InstallMachineWithWord(prefix(), 0.1));
        sys::RegSetText(sys::HKEY_CURRENT_USER, SettingsKey + "Target", "", "Word2000");
        // The macro-security notice has its own tests.
        sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level",
                         1);
        InstallWordDispatch();
        InstallWizardPages();
        // A person reads each notice of a first run and presses OK.
        op::SetUnexpectedHandler([](const op::Shown&) {
            op::Answer a;
            a.result = 1;
            return a;
        });
    }

    static int OpenDocuments() { return word::GetActiveObject("Word.Application")->Documents().Count(); }

    void Walk(const std::string& script, bool start) {
        const forms::SessionResult result =
            forms::RunSessionScript(script, start ? [] { StartForm().Show(); } : std::function<void()>{});
        EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    }
};

TEST_F(FinishWithWord, PreviewBackAndFinishLeaveOneDocument) {
    Walk(R"(
        click frm01.cmdNext
        choose frm02.List1 "KP-1030"
        click frm02.cmdNext
        click frm03.opt(3)
        click frm03.cmdNext
        expect page frm06
    )",
         true);
    ASSERT_TRUE(word::WordRunning());
    ASSERT_TRUE(
        WriteDataFile("KeltoWz2.DAT", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Kelto\\par}"));
    const int before = OpenDocuments();
    ShowPage(PageId::frm07);
    Walk(R"(
        untick frm07.chkShowHelp
        click frm07.cmdPreview
        dialog WordPrintPreview OK
        expect page frm07
    )",
         false);
    EXPECT_EQ(OpenDocuments(), before + 1);
    EXPECT_EQ(gPreviewState, 1);
    Walk("click frm07.cmdBack\nexpect page frm06\n", false);
    EXPECT_EQ(OpenDocuments(), before);
    EXPECT_EQ(gPreviewState, 0);

    ShowPage(PageId::frm07);
    Walk("click frm07.cmdDone\nexpect ended\n", false);
    for (const auto& q : op::History())
        EXPECT_EQ(q.text.find("<#"), std::string::npos) << "an error report: " << q.text;
    const std::string folder = sys::ResolvePath(word::DocumentsFolder());
    int kept = 0;
    std::string content;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++kept;
        content = testsupport::ReadHostFile(entry.path().string());
    }
    EXPECT_EQ(kept, 1);
    EXPECT_NE(content.find("Kelto"), std::string::npos);
}

}  // namespace
