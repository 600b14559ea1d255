/*
 * Tests the emulated window manager through a fresh MachineTest machine per test: creating windows
 * from a WindowSpec, their z-order and the foreground window. It also covers lookup by class and
 * title, show states, enabling, parent and owner links, thread and process ids, and window text.
 * Make builds windows from a class name, title and optional parent. The order of creation and of
 * foreground calls matters, because the tests check which window ends up on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/windows.h"
#include "tests/support/test_machine.h"

namespace {

class WindowsTest : public testsupport::MachineTest {
protected:
    // Returns 0 when the spec is refused. With a parent and child left false, the window is
    // top-level but owned by that parent.
    static sys::HWND Make(const std::string& cls, const std::string& title, sys::HWND parent = 0,
                          bool child = false) {
        sys::WindowSpec spec;
        spec.className = cls;
        spec.title = title;
        spec.parent = parent;
        spec.child = child;
        return sys::CreateWindow(spec);
    }
};

TEST_F(WindowsTest, NewWindowsLieOnTopWithoutTakingTheForeground) {
    // Each new window goes on top, so b, made last, comes first; creating a window does not make
    // it foreground.
    const sys::HWND a = Make("ThunderRT6Form", "A");
    const sys::HWND b = Make("OpusApp", "B");
    EXPECT_EQ(sys::TopLevelWindows(), (std::vector<sys::HWND>{b, a}));
    EXPECT_EQ(sys::GetForegroundWindow(), 0u);

    // Bringing a to the foreground also moves it to the top of the order.
    sys::SetForegroundWindow(a);
    EXPECT_EQ(sys::GetForegroundWindow(), a);
    EXPECT_EQ(sys::TopLevelWindows(), (std::vector<sys::HWND>{a, b}));

    // BringWindowToTop makes b the foreground as well as moving it up.
    sys::BringWindowToTop(b);
    EXPECT_EQ(sys::GetForegroundWindow(), b);
    std::vector<sys::HWND> seen;
    // EnumWindows visits top-level windows from the top down; returning true asks for the next
    // one.
    sys::EnumWindows([&](sys::HWND h) {
        seen.push_back(h);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<sys::HWND>{b, a}));
}

TEST_F(WindowsTest, FindWindowByClassAndOrTitleTopMostFirst) {
    const sys::HWND page = Make("ThunderRT6FormDC", "Kelto Wizard");
    const sys::HWND word1 = Make("OpusApp", "Document1 - Microsoft Word");
    const sys::HWND word2 = Make("OpusApp", "Document2 - Microsoft Word");
    const sys::HWND dialog = Make("#32770", "Microsoft Word");
    // inner is a child of word1, so FindWindow must not return it.
    const sys::HWND inner = Make("_WwG", "", word1, true);
    // Raising word1 puts it above word2 even though it was made first.
    sys::SetForegroundWindow(word1);

    struct Case {
        const char* cls;
        const char* title;
        sys::HWND expected;
    };
    // Class and title compare ignoring case, and an empty string matches any; 0 means no window
    // matched.
    const Case cases[] = {
        {"OpusApp", "", word1},  // the top-most of the class
        {"opusapp", "DOCUMENT2 - microsoft word", word2},
        {"", "Kelto Wizard", page},
        {"#32770", "Microsoft Word", dialog},
        {"#32770", "Kelto Wizard", 0},
        {"", "", word1},
        {"_WwG", "", 0},  // child windows are not top-level
        {"MS_WINTOPIC_SECONDARY", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::FindWindow(c.cls, c.title), c.expected) << c.cls << " / " << c.title;
    }
    // inner still exists, so its 0 above comes from the lookup rule and not from a failed
    // creation.
    EXPECT_TRUE(sys::IsWindow(inner));
}

TEST_F(WindowsTest, DestroyingTheForegroundPassesItOnAndTakesOwnedWindowsAlong) {
    const sys::HWND word = Make("OpusApp", "Word");
    const sys::HWND wordDoc = Make("_WwG", "", word, true);
    // wordDialog is owned by word but is itself top-level.
    const sys::HWND wordDialog = Make("#32770", "Microsoft Word", word);
    const sys::HWND page = Make("ThunderRT6FormDC", "Page");
    const sys::HWND hidden = Make("Hidden", "");
    sys::ShowWindow(hidden, sys::SW_HIDE);
    sys::SetForegroundWindow(word);

    // Destroying word takes its child and its owned dialog along. hidden was made after page and
    // lies above it, but the foreground skips it and passes to page.
    EXPECT_TRUE(sys::DestroyWindow(word));
    EXPECT_FALSE(sys::IsWindow(wordDoc));
    EXPECT_FALSE(sys::IsWindow(wordDialog));
    EXPECT_EQ(sys::GetForegroundWindow(), page);  // the hidden window is passed over
    EXPECT_EQ(sys::FindWindow("OpusApp", ""), 0u);
    // A destroyed handle stays dead: destroying it again fails and its text reads empty.
    EXPECT_FALSE(sys::DestroyWindow(word));
    EXPECT_EQ(sys::GetWindowText(word), "");
}

TEST_F(WindowsTest, ShowStatesAndTheForeground) {
    const sys::HWND page = Make("ThunderRT6FormDC", "Page");
    const sys::HWND word = Make("OpusApp", "Word");
    sys::SetForegroundWindow(word);

    // Minimizing the foreground window passes the foreground on to page.
    EXPECT_TRUE(sys::ShowWindow(word, sys::SW_MINIMIZE));
    EXPECT_TRUE(sys::IsIconic(word));
    EXPECT_EQ(sys::GetForegroundWindow(), page);

    // Restoring word gives it the foreground back.
    sys::ShowWindow(word, sys::SW_RESTORE);
    EXPECT_FALSE(sys::IsIconic(word));
    EXPECT_EQ(sys::GetForegroundWindow(), word);

    sys::ShowWindow(word, sys::SW_SHOWMAXIMIZED);
    EXPECT_TRUE(sys::IsZoomed(word));

    // ShowWindow returns whether the window was visible before the call: true when hiding it here.
    EXPECT_TRUE(sys::ShowWindow(word, sys::SW_HIDE));
    EXPECT_FALSE(sys::IsWindowVisible(word));
    EXPECT_EQ(sys::GetForegroundWindow(), page);
    // SW_SHOWNA shows the window without activating it, so page keeps the foreground.
    EXPECT_FALSE(sys::ShowWindow(word, sys::SW_SHOWNA));  // it was hidden
    EXPECT_TRUE(sys::IsWindowVisible(word));
    EXPECT_TRUE(sys::IsZoomed(word));  // showing keeps the state
    EXPECT_EQ(sys::GetForegroundWindow(), page);
}

TEST_F(WindowsTest, EnableWindowReportsWhetherItWasDisabled) {
    const sys::HWND word = Make("OpusApp", "Word");
    // EnableWindow returns true when the window was disabled before the call. So disabling an
    // enabled window gives false, disabling it again gives true, and enabling it gives true.
    EXPECT_FALSE(sys::EnableWindow(word, false));
    EXPECT_FALSE(sys::IsWindowEnabled(word));
    EXPECT_TRUE(sys::EnableWindow(word, false));
    // A disabled window can still be brought to the foreground (the user clicks it).
    EXPECT_TRUE(sys::SetForegroundWindow(word));
    EXPECT_TRUE(sys::EnableWindow(word, true));
    EXPECT_TRUE(sys::IsWindowEnabled(word));
    // A handle that names no window counts as not enabled.
    EXPECT_FALSE(sys::IsWindowEnabled(word + 1000));
}

TEST_F(WindowsTest, ChildWindowsAndTheirProgram) {
    sys::WindowSpec spec;
    spec.className = "OpusApp";
    // With its own thread and process ids, the window belongs to another program; windows from
    // Make get the current thread and process.
    spec.threadId = sys::NewThreadId();
    spec.processId = 4242;
    const sys::HWND word = sys::CreateWindow(spec);
    const sys::HWND pane = Make("_WwF", "", word, true);
    const sys::HWND text = Make("_WwG", "", pane, true);
    const sys::HWND page = Make("ThunderRT6FormDC", "Page");

    EXPECT_EQ(sys::GetParent(text), pane);
    EXPECT_TRUE(sys::IsChild(word, text));
    EXPECT_FALSE(sys::IsChild(text, word));
    EXPECT_FALSE(sys::IsChild(word, page));

    // A child brought forward lifts its top-level window.
    sys::SetForegroundWindow(page);
    // Setting the foreground to a grandchild lifts word, its top-level ancestor, above page.
    sys::SetForegroundWindow(text);
    EXPECT_EQ(sys::GetForegroundWindow(), text);
    EXPECT_EQ(sys::TopLevelWindows().front(), word);

    std::uint32_t process = 0;
    EXPECT_EQ(sys::GetWindowThreadProcessId(word, &process), spec.threadId);
    EXPECT_EQ(process, 4242u);
    EXPECT_EQ(sys::GetWindowThreadProcessId(page, &process), sys::GetCurrentThreadId());
    EXPECT_EQ(process, sys::GetCurrentProcessId());

    // Joining two distinct threads succeeds and is logged. Joining a thread to itself fails and is
    // not logged, so one call is recorded.
    EXPECT_TRUE(sys::AttachThreadInput(spec.threadId, sys::GetCurrentThreadId(), true));
    EXPECT_FALSE(sys::AttachThreadInput(spec.threadId, spec.threadId, true));
    ASSERT_EQ(sys::AttachThreadInputCalls().size(), 1u);
    EXPECT_EQ(sys::AttachThreadInputCalls()[0].attach, spec.threadId);
    EXPECT_TRUE(sys::AttachThreadInputCalls()[0].join);
}

TEST_F(WindowsTest, BadParentsAreRefused) {
    // A parent that does not exist, or child set with no parent, gives 0.
    EXPECT_EQ(Make("X", "", 12345), 0u);
    EXPECT_EQ(Make("X", "", 0, true), 0u);
}

TEST_F(WindowsTest, TextOfAWindow) {
    const sys::HWND w = Make("OpusApp", "Print Preview");
    // The length counts the 13 characters of the title, with no terminator.
    EXPECT_EQ(sys::GetWindowTextLength(w), 13);
    sys::SetWindowText(w, "Document1");
    EXPECT_EQ(sys::GetWindowText(w), "Document1");
    EXPECT_EQ(sys::GetClassName(w), "OpusApp");
}

}  // namespace
