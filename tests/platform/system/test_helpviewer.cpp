#include <gtest/gtest.h>

#include "platform/system/helpviewer.h"
#include "tests/support/test_machine.h"

namespace {

constexpr const char* kHelpFile = "C:\\Program Files\\KeltoWiz.HLP";

class HelpTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        testsupport::WriteMachineFile(kHelpFile, "help");
    }
};

TEST_F(HelpTest, TopicWindowAppearsAndQuitClosesIt) {
    const sys::HWND page = sys::CreateWindow({.className = "ThunderRT6FormDC", .title = "Page"});
    const std::string file = std::string(kHelpFile) + ">(W95SEC)";

    ASSERT_TRUE(sys::WinHelp(page, file, sys::HELP_CONTEXT, 1010));
    const sys::HWND help = sys::FindWindow(sys::kHelpWindowClass, "");
    ASSERT_NE(help, 0u);
    EXPECT_EQ(sys::HelpWindow(), help);
    EXPECT_EQ(sys::GetWindowText(help), "KeltoWiz.HLP");
    EXPECT_EQ(sys::GetForegroundWindow(), help);
    EXPECT_NE(sys::GetWindowThreadProcessId(help), sys::GetCurrentThreadId());

    // A second topic, in another help window, reuses the open viewer.
    ASSERT_TRUE(sys::WinHelp(page, std::string(kHelpFile) + ">W95TOP", sys::HELP_CONTEXT, 3501));
    EXPECT_EQ(sys::FindWindow(sys::kHelpWindowClass, ""), help);

    EXPECT_TRUE(sys::WinHelp(page, file, sys::HELP_QUIT, 0));
    EXPECT_EQ(sys::FindWindow(sys::kHelpWindowClass, ""), 0u);
    EXPECT_EQ(sys::HelpWindow(), 0u);

    const auto& calls = sys::HelpCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].command, sys::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 1010u);
    EXPECT_EQ(calls[0].owner, page);
    EXPECT_EQ(calls[0].file, kHelpFile);
    EXPECT_EQ(calls[0].windowName, "(W95SEC)");
    EXPECT_EQ(calls[1].windowName, "W95TOP");
    EXPECT_EQ(calls[2].command, sys::HELP_QUIT);
}

TEST_F(HelpTest, MissingHelpFileFailsAndOpensNothing) {
    for (unsigned command : {sys::HELP_CONTEXT, sys::HELP_CONTEXTPOPUP}) {
        EXPECT_FALSE(sys::WinHelp(0, "C:\\Program Files\\Nowhere.HLP>(W95SEC)", command, 1010));
        EXPECT_FALSE(sys::WinHelp(0, "Q:\\No drive.HLP", command, 1010));
        EXPECT_FALSE(sys::WinHelp(0, "", command, 1010));
    }
    EXPECT_EQ(sys::FindWindow(sys::kHelpWindowClass, ""), 0u);
    ASSERT_EQ(sys::HelpCalls().size(), 6u);
    EXPECT_FALSE(sys::HelpCalls()[0].result);
}

TEST_F(HelpTest, PopupLeavesNoWindowAndQuitWithoutWindowSucceeds) {
    EXPECT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_CONTEXTPOPUP, 2036));
    EXPECT_EQ(sys::FindWindow(sys::kHelpWindowClass, ""), 0u);
    EXPECT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_QUIT, 0));
    EXPECT_FALSE(sys::WinHelp(0, kHelpFile, 0x99, 0));  // a command the viewer does not know
}

TEST_F(HelpTest, WindowClosedByTheUserIsNoLongerTheHelpWindow) {
    ASSERT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_CONTEXT, 1010));
    sys::DestroyWindow(sys::HelpWindow());
    EXPECT_EQ(sys::HelpWindow(), 0u);
    // The next topic opens a new window.
    ASSERT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_CONTEXT, 1020));
    EXPECT_NE(sys::FindWindow(sys::kHelpWindowClass, ""), 0u);
}

}  // namespace
