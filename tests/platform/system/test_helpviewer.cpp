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

TEST(HelpFileFormat, TopicsWithTheirParagraphsAndItems) {
    const sys::HelpFile help = sys::ParseHelpFile(
        "; a comment\r\n"
        "title Kelto Wizard Help\r\n"
        "text before the first topic is no topic's\n"
        "[1010]   Welcome\n"
        "One paragraph\n"
        "over two lines.\n"
        "\n"
        "- an item\n"
        "  going on\n"
        "- another\n"
        "; not shown\n"
        "\n"
        "After.\n"
        "[20x] not a topic: a line of 1010's text\n"
        "[2036]\n"
        "[1010] Again\n"
        "The first topic of a number is the one kept.\n");
    EXPECT_EQ(help.title, "Kelto Wizard Help");
    ASSERT_EQ(help.topics.size(), 2u);
    const sys::HelpTopic* welcome = help.Find(1010);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->title, "Welcome");
    EXPECT_EQ(welcome->paragraphs,
              (std::vector<std::string>{"One paragraph over two lines.", "- an item going on", "- another",
                                        "After. [20x] not a topic: a line of 1010's text"}));
    ASSERT_NE(help.Find(2036), nullptr);
    EXPECT_EQ(help.Find(2036)->title, "");
    EXPECT_EQ(help.Find(7), nullptr);
}

TEST_F(HelpTest, TheWindowShowsTheTopicOfTheFileOrSaysItIsMissing) {
    testsupport::WriteMachineFile(kHelpFile,
                                  "title Kelto Wizard Help\n[1010] Welcome\nHello.\n[2036] Half\nTip.\n");
    ASSERT_TRUE(sys::WinHelp(0, std::string(kHelpFile) + ">W95TOP", sys::HELP_CONTEXT, 1010));
    EXPECT_EQ(sys::GetWindowText(sys::HelpWindow()), "Kelto Wizard Help");
    ASSERT_NE(sys::ShownHelpTopic(), nullptr);
    EXPECT_EQ(sys::ShownHelpTopic()->title, "Welcome");
    EXPECT_EQ(sys::ShownHelpTopic()->paragraphs, std::vector<std::string>{"Hello."});
    EXPECT_EQ(sys::ShownHelpWindowName(), "W95TOP");

    ASSERT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_CONTEXT, 1234));
    ASSERT_NE(sys::ShownHelpTopic(), nullptr);
    EXPECT_EQ(sys::ShownHelpTopic()->paragraphs,
              std::vector<std::string>{"The topic 1234 is not in the help file KeltoWiz.HLP."});

    ASSERT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_CONTEXTPOPUP, 2036));
    ASSERT_EQ(sys::HelpPopups().size(), 1u);
    EXPECT_EQ(sys::HelpPopups()[0].title, "Half");

    sys::DestroyWindow(sys::HelpWindow());  // the person closes help
    EXPECT_EQ(sys::ShownHelpTopic(), nullptr);
}

}  // namespace
