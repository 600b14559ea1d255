/*
 * Checks how the engine finds, starts and holds the word processor's main window on a simulated
 * window system. It covers joining a running instance, starting one from the install path in the
 * registry and waiting for its window, and waiting out its start-up dialog. When the word
 * processor cannot start, the run ends with text 1614. The fixture shows a page form and records
 * it as the active page, so the lock tests can check that the word processor is disabled, that the
 * watch timer returns focus to the page, and that a closed word processor ends the run. Activation
 * by class and moving forms off and back onto the screen are covered last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/WordLink.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "platform/system/process.h"
#include "platform/system/windows.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {

// StartWord reads the Path value of this key under the local-machine root to find the program
// folder.
const std::string kInstallRoot = "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot";

// A window of the word processor, as its program would make it.
sys::HWND MakeWordWindow(const std::string& className = kWordWindowClass, const std::string& title = "Word",
                         sys::HWND parent = 0, bool child = false) {
    sys::WindowSpec spec;
    spec.className = className;
    spec.title = title;
    spec.parent = parent;
    spec.child = child;
    // Thread and process id 77 let the tests recognise the input-attach call made to this window's
    // thread.
    spec.threadId = 77;
    spec.processId = 77;
    return sys::CreateWindow(spec);
}

bool Start() { return StartWord(sys::HKEY_LOCAL_MACHINE, kInstallRoot, "Path"); }

class WordWatch : public testsupport::EngineTest {
protected:
    // The page is shown and recorded as the active page so that lock and watch tests can check
    // focus returns to it; text 1614 is the failure message.
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::LoadLanguageTexts({{1614, "Word cannot be started."}});
        page.SetCaption("Page");
        page.Show();
        gActivePageHwnd = page.hWnd();
    }

    // The word processor's program in folder: started, it opens its main window after rounds
    // rounds of the event loop (never when rounds is negative).
    void InstallWord(const std::string& folder, int rounds = 0) {
        RegSetString(sys::HKEY_LOCAL_MACHINE, kInstallRoot, "Path", folder);
        // The recorded folder has to lead to C:\Office\WINWORD.EXE for this hook to run; rounds 0
        // opens the window at once, positive values delay it, and negative values never open it.
        sys::RegisterProgram("C:\\Office\\WINWORD.EXE", [rounds](const sys::ProcessStart&) {
            if (rounds == 0) MakeWordWindow();
            if (rounds > 0) OpenAfter(rounds);
        });
    }

    // Each posted job either opens the window or reposts itself with one round fewer, so with
    // rounds 5 the window appears only after the engine has pumped the event loop five times.
    static void OpenAfter(int rounds) {
        sys::PostWork([rounds] {
            if (rounds <= 1) {
                MakeWordWindow();
            } else {
                OpenAfter(rounds - 1);
            }
        });
    }

    // A failed start shows an exclamation box with text 1614 and then ends the run; the queued OK
    // answer must match that text.
    void ExpectWordStartFailed() {
        op::QueueMsgBoxAnswer(forms::vbOK, "Word cannot be started.");
        EXPECT_THROW(Start(), rt::ProcessEnded);
        ASSERT_NE(op::LastShown(), nullptr);
        EXPECT_EQ(op::LastShown()->icon, forms::vbExclamation);
    }

    forms::Form page{"frmPage"};
};

}  // namespace

// A running, minimised instance is restored, and its thread's input is joined to the current
// thread, without starting a new process.
TEST_F(WordWatch, RunningMinimisedWordIsRestoredAndJoinedNotStartedAgain) {
    const sys::HWND word = MakeWordWindow();
    sys::ShowWindow(word, sys::SW_SHOWMINIMIZED);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(sys::ProcessLog().empty());
    EXPECT_FALSE(sys::IsIconic(word));
    EXPECT_EQ(gWordHwnd, static_cast<std::intptr_t>(word));
    ASSERT_EQ(sys::AttachThreadInputCalls().size(), 1u);
    EXPECT_EQ(sys::AttachThreadInputCalls()[0].attach, 77u);
    EXPECT_EQ(sys::AttachThreadInputCalls()[0].attachTo, sys::GetCurrentThreadId());
    EXPECT_TRUE(sys::AttachThreadInputCalls()[0].join);
}

TEST_F(WordWatch, StartsWordFromTheRecordedFolderAndWaitsForItsWindow) {
    // The quoted, bare and backslash-ended spellings of the install path must all give the same
    // executable path.
    for (const char* recorded : {"\"C:\\Office\\\"", "C:\\Office", "C:\\Office\\"}) {
        SCOPED_TRACE(recorded);
        // Resetting windows and processes lets each spelling start fresh, with no window left over
        // from the previous pass.
        sys::ResetWindowsState();
        sys::ResetProcessState();
        InstallWord(recorded, 5);
        ASSERT_TRUE(Start());
        ASSERT_EQ(sys::ProcessLog().size(), 1u);
        EXPECT_EQ(sys::ProcessLog()[0].commandLine, "C:\\Office\\WINWORD.EXE");
        EXPECT_EQ(sys::ProcessLog()[0].windowStyle, sys::vbNormalFocus);
        EXPECT_NE(gWordHwnd, 0);
        // The mouse pointer is back to its default once the window has been found.
        EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
    }
}

TEST_F(WordWatch, WordThatCannotStartOrNeverShowsItsWindowEndsTheRunWithText1614) {
    // No install folder recorded: "\WINWORD.EXE" cannot start.
    ExpectWordStartFailed();
    EXPECT_EQ(sys::ProcessLog().size(), 0u);

    // Started, but its window never comes: the wait gives up after its limit.
    testsupport::LoadLanguageTexts({{1614, "Word cannot be started."}});  // the end freed the library
    InstallWord("C:\\Office", -1);
    // The wait lasts at least the start limit and less than one second beyond it.
    const double start = sys::MonotonicSeconds();
    ExpectWordStartFailed();
    EXPECT_GE(sys::MonotonicSeconds() - start, kWordStartLimitSeconds);
    EXPECT_LT(sys::MonotonicSeconds() - start, kWordStartLimitSeconds + 1);
}

// While a dialog window titled "Microsoft Word" is open, the start waits; after 3000 ms the timer
// closes it and records the front window, showing the dialog had been brought forward.
TEST_F(WordWatch, StartWaitsWhileWordsStartUpDialogIsUp) {
    MakeWordWindow();
    const sys::HWND dialog = MakeWordWindow(forms::kDialogWindowClass, "Microsoft Word");
    // The person answers the dialog, which the wizard brought to the front, after 3 seconds.
    sys::HWND front = 0;
    const sys::TimerId answer = sys::TimerCreate(
        [dialog, &front] {
            front = sys::GetForegroundWindow();
            sys::DestroyWindow(dialog);
        },
        3000, true);
    const double start = sys::MonotonicSeconds();
    ASSERT_TRUE(Start());
    EXPECT_GE(sys::MonotonicSeconds() - start, 3.0);
    EXPECT_FALSE(sys::IsWindow(dialog));
    EXPECT_EQ(sys::TimerTickCount(answer), 1);
    EXPECT_EQ(front, dialog);

    // A dialog nobody answers does not hold the start for ever.
    sys::TimerDestroy(answer);
    MakeWordWindow(forms::kDialogWindowClass, "Microsoft Word");
    ExpectWordStartFailed();
}

// Activating the wizard disables the main window and starts Timer1. On each tick, whether the main
// window or one of its child windows was brought forward and re-enabled, the page comes back to
// the front and the word processor is disabled again.
TEST_F(WordWatch, LockDisablesWordAndTheWatchBringsThePageBack) {
    const sys::HWND word = MakeWordWindow();
    const sys::HWND wordChild = MakeWordWindow("_WwG", "", word, true);
    ActivateWizard();
    EXPECT_FALSE(sys::IsWindowEnabled(word));
    EXPECT_TRUE(StartForm().Timer1.Enabled());
    EXPECT_EQ(sys::GetForegroundWindow(), page.hWnd());

    for (const sys::HWND clicked : {word, wordChild}) {
        sys::SetForegroundWindow(clicked);
        sys::EnableWindow(word, true);
        WordWatchTick();
        EXPECT_EQ(sys::GetForegroundWindow(), page.hWnd());
        EXPECT_FALSE(sys::IsWindowEnabled(word));
        EXPECT_TRUE(StartForm().Timer1.Enabled());
    }

    // Unlocking re-enables the word processor and stops the timer, after which a stray tick leaves
    // the foreground alone.
    LockWordWindow(false);
    EXPECT_TRUE(sys::IsWindowEnabled(word));
    EXPECT_FALSE(StartForm().Timer1.Enabled());
    sys::SetForegroundWindow(word);
    WordWatchTick();  // a tick queued before the watch stopped does nothing
    EXPECT_EQ(sys::GetForegroundWindow(), word);
}

// Once the main window is gone, the next tick ends the run.
TEST_F(WordWatch, WordClosedEndsTheRunAtTheNextTick) {
    const sys::HWND word = MakeWordWindow();
    ActivateWizard();
    sys::DestroyWindow(word);
    EXPECT_THROW(WordWatchTick(), rt::ProcessEnded);
}

// Locking when no window can be found ends the run at once, closes open files and shows no
// message.
TEST_F(WordWatch, LockWithoutAnyWordWindowEndsAtOnceWithFilesClosed) {
    rt::FileOpen(1, "C:\\open.txt", rt::OpenMode::Output);
    EXPECT_THROW(LockWordWindow(true), rt::ProcessEnded);
    EXPECT_EQ(rt::OpenFileCount(), 0);
    EXPECT_TRUE(op::History().empty());
}

// After the attach, activating the main class brings back the window found at attach time, even
// once a newer window of that class exists; a class with no window leaves the page in front.
TEST_F(WordWatch, ActivateWordWindowUnderWord2000KeepsTheKnownWindow) {
    const sys::HWND main = MakeWordWindow();
    AttachToWordThread();
    const sys::HWND newer = MakeWordWindow(kWordWindowClass, "Document2");
    struct Case {
        const char* target;
        const char* className;
        sys::HWND expected;
    };
    const Case cases[] = {
        {"MSWord8", kWordWindowClass, main},  // the kept window, not the top-most
        {"MSWord9", kWordWindowClass, main},
        {"MSWord8", "OpusAppOther", 0},  // no such window: nothing
    };
    for (const Case& c : cases) {
        WordCalls().dispGetTarget = [&c] { return std::string(c.target); };
        sys::SetForegroundWindow(page.hWnd());
        ActivateWordWindow(c.className);
        EXPECT_EQ(sys::GetForegroundWindow(), c.expected ? c.expected : page.hWnd())
            << c.target << c.className;
    }
    // A window of another class is activated by class, except under Word 2000.
    MakeWordWindow("bosa_sdm_Microsoft Word 9.0", "Find");
    const sys::HWND find = sys::FindWindow("bosa_sdm_Microsoft Word 9.0", "");
    // For a class other than the main one, target MSWord9 still brings back the kept main window,
    // while MSWord8 finds the window by its class.
    for (const char* target : {"MSWord8", "MSWord9"}) {
        WordCalls().dispGetTarget = [target] { return std::string(target); };
        ActivateWordWindow("bosa_sdm_Microsoft Word 9.0");
        EXPECT_EQ(sys::GetForegroundWindow(), std::string(target) == "MSWord9" ? main : find) << target;
    }
    (void)newer;
}

// Hiding adds the screen height plus 1000 to Top only once, so 600 becomes 600 + away and a second
// hide changes nothing. Showing moves the form back to 600 and makes it visible, while a form
// already on the screen is neither moved nor shown.
TEST_F(WordWatch, PagesMoveOffTheScreenAndBackOnce) {
    forms::Form other("frmOther");
    other.Top = 600;
    const float away = forms::Screen.Height() + 1000;
    HideFormOffscreen(other);
    HideFormOffscreen(other);
    EXPECT_FLOAT_EQ(other.Top, 600 + away);
    ShowFormOnscreen(other);
    EXPECT_FLOAT_EQ(other.Top, 600);
    EXPECT_TRUE(other.Visible());
    other.Hide();
    ShowFormOnscreen(other);  // on the screen already: neither moved nor shown
    EXPECT_FLOAT_EQ(other.Top, 600);
    EXPECT_FALSE(other.Visible());
}
