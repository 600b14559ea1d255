/*
 * Tests program start and shutdown on a simulated machine. StartUp builds a ready machine with
 * texts, templates, a printer and a word-processor window, and swaps the word-processor calls and
 * start-up hooks for logging ones. Run shows the start form and returns false when the process
 * ended. Tests then compare the call log, the shown messages and the globals after a normal start,
 * after each early end and after shutdown. Loops call ResetAllState between cases, rebuild the
 * parts they changed, and call Connect again so the logging hooks are back in place.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/RTF_Data.h"
#include "engine/Help.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/WordLink.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/helpviewer.h"
#include "platform/system/langlib.h"
#include "platform/system/printers.h"
#include "platform/system/process.h"
#include "platform/system/windows.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/reset_all.h"

using namespace kelto;
using testsupport::WriteMachineFile;
using Strings = std::vector<std::string>;

namespace {

const std::string kProgram = "C:\\Program Files\\Kelto";
const std::string kOfficeKey = "Software\\Microsoft\\Office\\9.0\\Common\\General";

// Sets the default value of the key SettingsKey + name.
void SetRoot(const std::string& name, const std::string& value) {
    RegSetString(HKEY_CURRENT_USER, SettingsKey + name, "", value);
}

// A page of the tests' own: the welcome page and the product page as start-up sees them.
class TestPage : public forms::Form {
public:
    // The page keeps a reference to the fixture's log; log is declared before frm01 and frm02, so
    // it already exists when they bind to it.
    TestPage(const std::string& name, Strings& log) : Form(name), log_(log) {}
    forms::CommandButton cmdNext{this, "cmdNext"};
    // Loading logs the page and disables cmdNext; the start-up test expects it enabled later, so
    // start-up must enable it again.
    void Form_Load() override {
        log_.push_back(Name() + " loaded");
        cmdNext.SetEnabled(false);
    }
    // Records the active page's window, which start-up and the watch rely on to find the page.
    void Form_Activate() override { gActivePageHwnd = hWnd(); }

private:
    Strings& log_;
};

// A user's machine ready for a later run: the program folder with its texts and the master
// template, the data folder with its template copy, a printer, and the word processor running.
// Every call into the word processor and into the parts above the engine is logged.
class StartUp : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The texts give each early-end message its words, e.g. 1626 + 1625 gives "No template is
        // set. Please install again."
        testsupport::LoadLanguageTexts({{1600, "Kelto Label Wizard"},
                                        {1611, "Cannot find "},
                                        {1612, "."},
                                        {1613, "No printer is installed."},
                                        {1614, "Word cannot be started."},
                                        {1625, " Please install again."},
                                        {1626, "No template is set."}});
        sys::FreeLibrary(gResLib);  // the start loads it itself
        gResLib = 0;
        sys::SetNetworkUserName("ann");
        WriteMachineFile(kProgram + "\\Kelto.dot", "master");
        SetRoot("Template", kProgram + "\\Kelto.dot");
        SetRoot("FileNewTemplate", "KeltoUser.dot");
        // UserTemplates is C:\T, the parent of DataPath, so this run sees the data folder where it
        // expects it.
        SetRoot("DataPath", "C:\\T\\Kelto\\");
        WriteMachineFile("C:\\T\\Kelto\\KeltoUser.dot", "copy");
        RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", "C:\\T");
        sys::AddPrinter("Laser", "LaserDrv", "LPT1:");
        word = MakeWord();
        Connect();
    }

    // A window of the word processor's class with its own thread and process ids, which start-up
    // looks for.
    static sys::HWND MakeWord() {
        sys::WindowSpec spec;
        spec.className = kWordWindowClass;
        spec.title = "Microsoft Word - Document1";
        spec.threadId = 77;
        spec.processId = 77;
        return sys::CreateWindow(spec);
    }

    // Logs each call, then does what the default does.
    void Connect() {
        // Hooks that capture next log the call and then run the default they replaced; the rest
        // only log. The page hooks hand start-up the fixture's own pages.
        WordLink& w = WordCalls();
        w.dispStartWord = [this, next = w.dispStartWord] {
            log.push_back("dispStartWord");
            return next();
        };
        w.dispSelectTarget = [this] { log.push_back("dispSelectTarget"); };
        w.dispScreenUpdatingOn = [this] { log.push_back("dispScreenUpdatingOn"); };
        w.dispActivateWord = [this, next = w.dispActivateWord] {
            log.push_back("dispActivateWord");
            next();
        };
        w.dispPrintPreviewExit = [this] { log.push_back("dispPrintPreviewExit"); };
        w.dispDefaultDirGet = [this](int index) {
            log.push_back("dispDefaultDirGet " + std::to_string(index));
            return std::string("C:\\My Documents");
        };
        w.ReleaseWordApp = [this] { log.push_back("ReleaseWordApp"); };
        StartupParts& parts = StartupHooks();
        parts.TerSetDefaultFlags = [this] { log.push_back("TerSetFlags"); };
        parts.LoadFontList = [this](forms::Form& form) { log.push_back("LoadFontList " + form.Name()); };
        parts.WelcomePage = [this] { return &frm01; };
        parts.ProductPage = [this] { return &frm02; };
        parts.ChooseFieldDelimiters = [this] { log.push_back("ChooseFieldDelimiters"); };
    }

    // The program starts: the start form is loaded and shown. False when the process ended.
    bool Run() {
        // Any rt::ProcessEnded raised while the start form loads or shows becomes false.
        try {
            StartForm().Show();
        } catch (const rt::ProcessEnded&) {
            return false;
        }
        return true;
    }

    // Lets the event loop run for the seconds given; false when the process ended.
    static bool RunFor(double seconds) {
        try {
            // The end time is fixed once, so the loop stops after the given seconds of the
            // monotonic clock, however many events it runs.
            const double until = sys::MonotonicSeconds() + seconds;
            while (sys::MonotonicSeconds() < until) forms::DoEvents();
        } catch (const rt::ProcessEnded&) {
            return false;
        }
        return true;
    }

    Strings Shown() const {
        Strings texts;
        for (const op::Shown& q : op::History()) texts.push_back(q.text);
        return texts;
    }

public:
    Strings log;
    sys::HWND word = 0;
    TestPage frm01{"frm01", log};
    TestPage frm02{"frm02", log};
};

}  // namespace

// Expected order: TerSetFlags, start Word, fonts, then the welcome page, the preview exit and the
// default folder (index 0) before the product page. At the end the Word window is maximized and
// disabled, Timer1 runs, and frm01 is active with cmdNext focused, default and enabled. The
// product file is "KT" + set + language + ".DAT", e.g. KTUSENG.DAT by default.
TEST_F(StartUp, RunsItsStepsInOrderAndLeavesThePageAboveALockedWord) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(log, (Strings{"TerSetFlags", "dispStartWord", "LoadFontList frmMain", "dispSelectTarget",
                            "frm01 loaded", "dispPrintPreviewExit", "dispDefaultDirGet 0", "frm02 loaded",
                            "ChooseFieldDelimiters"}));
    EXPECT_TRUE(op::History().empty());
    EXPECT_TRUE(GetStartupDone());
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);

    EXPECT_EQ(gAppPath, kProgram + "\\");
    EXPECT_EQ(sys::AppTitle(), "Kelto Label Wizard");
    EXPECT_EQ(sys::AppHelpFile(), kProgram + "\\KeltoWiz.HLP>(W95SEC)");
    EXPECT_EQ(gProductFile, "KTUSENG.DAT");
    EXPECT_EQ(gTemplate, kProgram + "\\Kelto.dot");
    EXPECT_EQ(gDocFolder, "C:\\My Documents\\");

    frmMain& start = StartForm();
    EXPECT_EQ(start.Caption(), "Kelto Label Wizard");
    EXPECT_FALSE(start.OnScreen());
    EXPECT_TRUE(frm02.Loaded());
    EXPECT_FALSE(frm02.Visible());

    EXPECT_EQ(gWordHwndStart, static_cast<std::intptr_t>(word));
    EXPECT_TRUE(sys::IsZoomed(word));
    EXPECT_FALSE(sys::IsWindowEnabled(word));
    EXPECT_TRUE(start.Timer1.Enabled());
    EXPECT_EQ(forms::ActiveForm(), &frm01);
    EXPECT_TRUE(frm01.cmdNext.HasFocus());
    EXPECT_TRUE(frm01.cmdNext.Default());
    EXPECT_TRUE(frm01.cmdNext.Enabled());
}

TEST_F(StartUp, ReadsTheProductSetLanguageAndDebugSettings) {
    struct Case {
        const char* products;
        const char* selected;
        const char* language;
        const char* debug;
        const char* productFile;
        bool dual;
        const char* selectedAfter;
        bool debugOn;
    };
    // "dual" in lower case is not the dual set and yields KTdualENG.DAT. With "DUAL", the selected
    // "a4" is refused, so US is chosen and written back, while "A4" is kept. Debug "x1" stays off,
    // while "1x" and "-1" turn it on and show the debug box.
    const Case cases[] = {
        {"", "", "", "", "KTUSENG.DAT", false, "", false},
        {"A4", "", "", "x1", "KTA4ENG.DAT", false, "", false},
        {"dual", "", "", "1x", "KTdualENG.DAT", false, "", true},  // not the dual set
        {"DUAL", "a4", "", "", "KTUSENG.DAT", true, "US", false},
        {"DUAL", "A4", "", "-1", "KTA4ENG.DAT", true, "A4", true},
        {"", "", "DEU", "", "KTUSDEU.DAT", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.products) + "/" + c.selected + "/" + c.language + "/" + c.debug);
        SetRoot("Products", c.products);
        SetRoot("Language", c.language);
        std::string selected = c.selected, debug = c.debug;
        WriteProgramSetting("Selected Product", selected);
        WriteProgramSetting("Debug", debug);
        if (c.debugOn) op::QueueMsgBoxAnswer(forms::vbOK, "Debug mode is turned on");
        // The DEU library is a copy of the ENG one, so the title text 1600 is still found.
        if (std::string(c.language) == "DEU")
            WriteMachineFile(kProgram + "\\KtW32DEU.DLL",
                             testsupport::ReadMachineFile(kProgram + "\\KtW32ENG.DLL"));
        ASSERT_TRUE(Run());
        EXPECT_EQ(gProductFile, c.productFile);
        EXPECT_EQ(gDualProducts, c.dual);
        EXPECT_EQ(gDebug, c.debugOn);
        EXPECT_EQ(ReadProgramSetting("Selected Product"), c.selectedAfter);
        EXPECT_EQ(gAddressLayout, "US");
        EXPECT_NE(gResLib, 0);
        EXPECT_EQ(sys::AppTitle(), "Kelto Label Wizard");  // the library of the language was loaded
        EXPECT_EQ(op::PendingAnswers(), 0u);
        ResetAllState();
        log.clear();
        // The previous run left the Word window disabled; it is found again and enabled so the
        // next case starts from a ready machine.
        word = sys::FindWindow(kWordWindowClass, "");
        sys::EnableWindow(word, true);
        Connect();
    }
}

// Each case breaks one part of the machine, queues the messages it expects and lists the calls
// logged before the end. A file opened on number 9 before each run checks that an early end closes
// every open file.
TEST_F(StartUp, EachEarlyEndShowsItsMessageAndEndsTheProcess) {
    struct Case {
        const char* name;
        std::function<void(StartUp&)> arrange;
        Strings messages;
        Strings calls;  // the logged calls up to the end
    };
    const std::vector<Case> cases = {
        {"template not set",
         [](StartUp&) { SetRoot("Template", ""); },
         {"No template is set. Please install again."},
         {"TerSetFlags"}},
        {"template missing",
         [](StartUp&) { rt::Kill(kProgram + "\\Kelto.dot"); },
         {"Cannot find " + kProgram + "\\Kelto.dot."},
         {"TerSetFlags"}},
        {"no printer",
         [](StartUp&) { sys::RemovePrinter("Laser"); },
         {"No printer is installed."},
         {"TerSetFlags"}},
        {"word not connected",
         [](StartUp& t) {
             // The comma operator logs the call first and then returns false, meaning Word was not
             // connected; this path shows no message.
             WordCalls().dispStartWord = [&t] { return t.log.push_back("dispStartWord"), false; };
         },
         {},
         {"TerSetFlags", "dispStartWord"}},
        {"word cannot be started",
         [](StartUp& t) { sys::DestroyWindow(t.word); },
         {"Word cannot be started."},
         {"TerSetFlags", "dispStartWord", "dispScreenUpdatingOn", "dispActivateWord", "ReleaseWordApp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        for (const std::string& text : c.messages) op::QueueMsgBoxAnswer(forms::vbOK, text);
        rt::FileOpen(9, "C:\\open.txt", rt::OpenMode::Output);
        EXPECT_FALSE(Run());
        EXPECT_EQ(Shown(), c.messages);
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(rt::OpenFileCount(), 0);
        EXPECT_FALSE(GetStartupDone());
        EXPECT_FALSE(frm01.Loaded());
        // The next case starts from the ready machine again.
        ResetAllState();
        log.clear();
        SetRoot("Template", kProgram + "\\Kelto.dot");
        WriteMachineFile(kProgram + "\\Kelto.dot", "master");
        sys::AddPrinter("Laser", "LaserDrv", "LPT1:");
        if (!sys::IsWindow(word)) word = MakeWord();
        Connect();
    }
    EXPECT_EQ(op::PendingAnswers(), 0u);
}

// The missing-printer check comes before Word is started, so no process is launched.
TEST_F(StartUp, MessageOfTheCriticalKindForAMissingPrinter) {
    sys::RemovePrinter("Laser");
    op::QueueMsgBoxAnswer(forms::vbOK, "No printer is installed.");
    EXPECT_FALSE(Run());
    EXPECT_EQ(op::LastShown()->icon, forms::vbCritical);
    EXPECT_TRUE(sys::ProcessLog().empty());  // the word processor was not started
}

TEST_F(StartUp, NoWordWindowWhenTheLockIsTakenEndsQuietly) {
    // Connected, but the word processor's window has gone by the time the lock is taken.
    WordCalls().dispStartWord = [this] {
        sys::DestroyWindow(word);
        return true;
    };
    EXPECT_FALSE(Run());
    EXPECT_TRUE(op::History().empty());
    EXPECT_FALSE(GetStartupDone());
}

// flock locks belong to each open file description, so this separate descriptor's exclusive lock
// makes the program's own try fail. It then finds the fake first instance by its start-form
// caption and brings it forward. Its own caption gets " [New Instance]", and DataPath and the
// template copy stay untouched.
TEST_F(StartUp, SecondInstanceActivatesTheFirstAndLeavesTheUsersDataAlone) {
    // The first instance holds the lock and shows its start form.
    const std::string lock = prefix() + "/KeltoWiz.lock";
    const int other = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    sys::WindowSpec first;
    first.className = forms::kFormWindowClass;
    first.title = kStartFormCaption;
    first.threadId = 55;
    const sys::HWND firstWindow = sys::CreateWindow(first);
    // Its templates folder moved: a setup run by this instance would move the data folder.
    RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", "C:\\New");
    WriteMachineFile("C:\\New\\Normal.dot", "normal");

    EXPECT_FALSE(Run());
    close(other);
    EXPECT_EQ(sys::GetForegroundWindow(), firstWindow);
    EXPECT_EQ(StartForm().Caption(), std::string(kStartFormCaption) + " [New Instance]");
    EXPECT_EQ(log, Strings{"TerSetFlags"});
    EXPECT_EQ(ReadRootSetting("DataPath"), "C:\\T\\Kelto\\");
    EXPECT_TRUE(sys::ProgramFileExists("C:\\T\\Kelto\\KeltoUser.dot"));
    EXPECT_FALSE(frm01.Loaded());
}

// The language library is not loaded yet, so texts 1611 and 1612 fail with their own boxes before
// the missing-script box. Word is released and its window is enabled again.
TEST_F(StartUp, FirstRunMessagesComeBeforeTheLanguageLibrary) {
    SetRoot("DataPath", "");  // a user's first run, and the registry defaults script is missing
    op::QueueMsgBoxAnswer(forms::vbOK, "Cannot find resource string ID #1611");
    op::QueueMsgBoxAnswer(forms::vbOK, "Cannot find resource string ID #1612");
    op::QueueMsgBoxAnswer(forms::vbOK, kProgram + "\\KeltoWiz.reg");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Shown().back(), kProgram + "\\KeltoWiz.reg");
    EXPECT_EQ(log, (Strings{"TerSetFlags", "dispStartWord", "dispScreenUpdatingOn", "dispActivateWord",
                            "ReleaseWordApp"}));
    EXPECT_TRUE(sys::IsWindowEnabled(word));
}

// After 0.6 seconds of events, the watch has taken the foreground back for frm01 and locked Word
// again.
TEST_F(StartUp, TheWatchBringsThePageBackAndEndsTheRunWhenWordCloses) {
    ASSERT_TRUE(Run());
    sys::EnableWindow(word, true);
    sys::SetForegroundWindow(word);  // the person clicks the word processor
    ASSERT_TRUE(RunFor(0.6));
    EXPECT_EQ(sys::GetForegroundWindow(), frm01.hWnd());
    EXPECT_FALSE(sys::IsWindowEnabled(word));

    // A message box is up while the person closes the word processor: the watch still sees it.
    sys::PostWork([this] { sys::DestroyWindow(word); });
    // The box waits 5 seconds, long enough for the posted close of Word to run; the process then
    // ends inside MsgBox, with ReleaseWordApp as the last call.
    op::Answer slow;
    slow.kind = "MsgBox";
    slow.result = forms::vbOK;
    slow.afterSeconds = 5;
    op::QueueAnswer(slow);
    EXPECT_THROW(forms::MsgBox("Found 2 records"), rt::ProcessEnded);
    EXPECT_EQ(log.back(), "ReleaseWordApp");
}

// Closing from the control menu runs the same release calls as shutdown and sets gPageChange.
TEST_F(StartUp, ClosingTheStartFormEndsTheRunThroughShutdown) {
    ASSERT_TRUE(Run());
    log.clear();
    EXPECT_THROW(StartForm().Unload(forms::vbFormControlMenu), rt::ProcessEnded);
    EXPECT_EQ(log, (Strings{"dispScreenUpdatingOn", "dispActivateWord", "ReleaseWordApp"}));
    EXPECT_TRUE(gPageChange);
}

// Both endings give Word back its window enabled, restored and in front, stop Timer1, free the
// library, close files, delete the temporary RTF file and reset the pointer. The help window stays
// open only after Finish.
TEST_F(StartUp, ShutdownGivesWordItsWindowBackAndLeavesNothingBehind) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "after Finish" : "cancelled");
        ASSERT_TRUE(Run());
        const std::intptr_t library = gResLib;
        WriteMachineFile(kProgram + "\\KeltoWiz.HLP", "help");
        ShowHelpTopic(10);
        ASSERT_NE(sys::HelpWindow(), 0u);
        const std::string temp = rtfTempFileName();
        ASSERT_FALSE(temp.empty());
        rt::FileOpen(3, "C:\\list.txt", rt::OpenMode::Output);
        sys::ShowWindow(word, sys::SW_SHOWMINIMIZED);
        forms::SetMousePointer(forms::vbHourglass);
        gFinished = finished;
        log.clear();

        EXPECT_THROW(ShutDownWizard(), rt::ProcessEnded);
        EXPECT_EQ(log, (Strings{"dispScreenUpdatingOn", "dispActivateWord", "ReleaseWordApp"}));
        EXPECT_TRUE(sys::IsWindowEnabled(word));
        EXPECT_FALSE(sys::IsIconic(word));
        EXPECT_EQ(sys::GetForegroundWindow(), word);
        EXPECT_FALSE(StartForm().Timer1.Enabled());
        EXPECT_EQ(sys::HelpWindow() != 0, finished);  // the printing help stays after Finish
        std::string text;
        EXPECT_EQ(sys::LoadString(library, 1600, text), 0);  // the library is freed
        EXPECT_EQ(rt::OpenFileCount(), 0);
        EXPECT_FALSE(sys::ProgramFileExists(temp));
        EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
        EXPECT_TRUE(op::History().empty());

        ResetAllState();
        sys::ResetHelpState();
        log.clear();
        Connect();
    }
}

// Even an end that no handler trapped enables the Word window again.
TEST_F(StartUp, AnUnexpectedEndStillGivesWordItsWindow) {
    ASSERT_TRUE(Run());
    ASSERT_FALSE(sys::IsWindowEnabled(word));
    // Something no handler trapped: the program's main ends the process.
    EXPECT_THROW(rt::EndProcess(1), rt::ProcessEnded);
    EXPECT_TRUE(sys::IsWindowEnabled(word));
}

// In preview state 1 with Word unlocked and minimized, activating the start form restores Word and
// brings it to the front.
TEST_F(StartUp, DuringThePreviewActivatingTheStartFormBringsWordForward) {
    ASSERT_TRUE(Run());
    forms::Form finish("frm05");  // the wizard has moved on to the finish page
    finish.Show();
    frm01.Hide();
    gPreviewState = 1;
    LockWordWindow(false);
    sys::ShowWindow(word, sys::SW_SHOWMINIMIZED);
    sys::SetForegroundWindow(StartForm().hWnd());
    forms::SyncActivation();  // the start form becomes the active form
    EXPECT_FALSE(sys::IsIconic(word));
    EXPECT_EQ(sys::GetForegroundWindow(), word);
}

TEST_F(StartUp, DebugMessageComesBeforeTheLanguageLibrary) {
    WriteProgramSetting("Debug", "1");
    std::intptr_t libraryAtMessage = -1;
    // The handler records gResLib when the debug box appears; 0 proves the language library was
    // loaded only after the message.
    op::SetUnexpectedHandler([&libraryAtMessage](const op::Shown& q) {
        libraryAtMessage = gResLib;
        EXPECT_EQ(q.text, "Debug mode is turned on");
        EXPECT_EQ(q.icon, 0);
        op::Answer ok;
        ok.result = forms::vbOK;
        return ok;
    });
    ASSERT_TRUE(Run());
    EXPECT_EQ(libraryAtMessage, 0);
    EXPECT_NE(gResLib, 0);
}
