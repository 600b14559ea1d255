// Replaying session scripts on forms of the tests' own: a whole session, and every way a line
// can fail, reported with its number.
#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "tests/platform/forms/forms_test_support.h"

using testsupport::TestDialog;

namespace {

// A page that opens a modal find dialog with OK and asks before it ends the program on Cancel.
struct Scenario {
    TestDialog page{"frmPage"};
    TestDialog find{"frmFind"};
    Scenario() {
        page.lst.AddItem("alpha");
        page.lst.AddItem("beta");
        page.onOK = [this] { find.Show(forms::vbModal); };
        page.cmdCancel.Click = [] {
            if (forms::MsgBox("Leave the wizard?", forms::vbYesNo | forms::vbQuestion) != forms::vbNo)
                rt::EndProcess(3);
        };
        find.onOK = [this] {
            forms::MsgBox("Found 2 records");
            find.Unload();
        };
        // A handler without an error trap.
        page.vsb.Change = [] { rt::Raise(13); };
    }
    forms::SessionResult Run(const std::string& script) {
        return forms::RunSessionScript(script, [this] { page.Show(); });
    }
};

class Session : public testsupport::FormsTest {
protected:
    void Fresh() {
        forms::ResetFormsState();
        op::ResetOperatorState();
    }
};

TEST_F(Session, AWholeSessionRunsToTheEndOfTheProgram) {
    Scenario s;
    const auto result = s.Run(
        "# fill in the page\n"
        "type frmPage.txtName \"Smith{Tab}\"\n"
        "expect focus frmPage.cmdOK\n"
        "choose frmPage.lst \"BETA\"\n"
        "tick frmPage.chk\n"
        "click frmPage.opt(2)\n"
        "expect text frmPage.txtName \"Smith\"\n"
        "\n"
        "click frmPage.cmdOK          # opens the find dialog\n"
        "expect page frmFind\n"
        "expect enabled frmFind.cmdOK\n"
        "type frmFind.txtName \"x\"\n"
        "click frmFind.cmdOK\n"
        "answer OK \"found\"\n"
        "expect no page frmFind\n"
        "expect focus frmPage\n"
        "click frmPage.cmdCancel\n"
        "answer Yes \"Leave\"\n"
        "expect ended\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(s.page.lst.ListIndex(), 1);
    EXPECT_EQ(s.page.chk.Value(), 1);
    EXPECT_TRUE(s.page.opt(2).Value());
    EXPECT_EQ(s.find.txtName.Text(), "x");
    EXPECT_EQ(result.Describe(), "the session ended with the program (exit code 3)");
}

TEST_F(Session, TheFirstFailingLineIsReported) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"click frmPage.chk\nclick frmPage.vsb\nclick frmPage.cmdNope\n", 3,
         "frmPage has no control cmdNope"},
        {"click frmPage.opt\n", 1, "is a control array: name the element, as opt(0)"},
        {"expect page frmFind\n", 1,
         "expected frmFind on the screen, but it is not loaded (the active form is frmPage)"},
        {"type frmPage.txtName \"ab\"\nexpect text frmPage.txtName \"abc\"\n", 2,
         "shows \"ab\", not \"abc\""},
        {"click frmPage.cmdCancel\n", 1, "unexpected MsgBox \"Leave the wizard?\""},
        {"click frmPage.chk\nanswer Yes\nclick frmPage.chk\n", 2,
         "a message box was expected, but none was shown"},
        {"click frmPage.cmdCancel\nanswer Retry\n", 2, "has the buttons Yes and No"},
        {"click frmPage.cmdOK\ntype frmFind.txtName \"x\"\n", 2,
         "the script ends while frmFind waits for input"},
        {"click frmPage.cmdOK\nclick frmPage.cmdCancel\n", 2,
         "frmPage is disabled (frmFind is shown modally)"},
        {"click frmPage.cmdCancel\nanswer Yes\nclick frmPage.chk\n", 3,
         "click frmPage.chk: the program had ended"},
        {"expect ended\n", 1, "the program has not ended"},
        {"choose frmPage.lst \"gamma\"\n", 1, "frmPage.lst has no item \"gamma\""},
        {"tick frmPage.lst\n", 1, "is a ListBox, not a check box"},
        {"click frmPage.chk\nclik frmPage.chk\n", 2, "cannot read the script: unknown action"},
        {"type frmPage.txtName \"{Bad}\"\n", 1, "cannot read the keys"},
        // What lies beyond a person's reach: the close box of a page behind a modal dialog,
        // a point off the control.
        {"click frmPage.cmdOK\nclose frmPage\n", 2, "frmPage is disabled (frmFind is shown modally)"},
        {"click frmPage.chk\nscroll frmPage.vsb 3\n", 2, "run-time error 13 (Type mismatch) was not trapped"},
        {"click frmPage.pic 2176 10\n", 1, "the point 2176 10 lies outside frmPage.pic (0 0 to 2115 225)"},
        {"press frmPage.pic -1 10\n", 1, "the point -1 10 lies outside frmPage.pic"},
        {"click frmPage 0 99999\n", 1, "lies outside frmPage"},
    };
    for (const Case& c : cases) {
        Fresh();
        Scenario s;
        const auto result = s.Run(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.line, c.line) << c.script << " -> " << result.Describe();
        EXPECT_NE(result.message.find(c.says), std::string::npos) << c.script << " -> " << result.Describe();
    }
    Fresh();
}

// A failure quotes what the script says as the parse-time messages do: control characters
// shown, a long piece cut, so that a message stays one short line whatever the script holds.
TEST_F(Session, AFailureQuotesTheScriptReadably) {
    const std::string huge(4 << 20, 'x');
    const std::string esc = "\x1B[2J\x07";
    struct Case {
        std::string script;
        const char* says;
    };
    const Case cases[] = {
        {"click frm" + huge + ".cmdOK\n", "no form frmxxxx"},
        {"expect page frm" + huge + "\n", "expected frmxxxx"},
        {"click frmPage.cmd" + huge + "\n", "frmPage has no control cmdxxxx"},
        {"click frmPage.lst" + huge + "(1)\n", "frmPage has no control lstxxxx"},
        {"type frmPage.txtName \"ab\"\nexpect text frmPage.txtName \"" + esc + "\"\n",
         "shows \"ab\", not \"\\x1B[2J\\x07\""},
        {"expect text frmPage.txtName \"" + huge + "\"\n", "not \"xxxx"},
        {"choose frmPage.lst \"" + esc + "\"\n", "has no item \"\\x1B[2J\\x07\""},
        {"type frmPage.txtName \"{" + huge + "}\"\n", "cannot read the keys \"{xxxx"},
        {"click frmPage.cmdCancel\nanswer Yes\nexpect text frmPage.txtName \"" + esc + "\"\n",
         "expect text frmPage.txtName \"\\x1B[2J\\x07\": the program had ended"},
    };
    for (const Case& c : cases) {
        Fresh();
        Scenario s;
        const auto result = s.Run(c.script);
        const std::string said = result.Describe();
        EXPECT_FALSE(result.ok);
        EXPECT_NE(said.find(c.says), std::string::npos) << said.substr(0, 300);
        EXPECT_LT(said.size(), 400u) << said.substr(0, 300);
        for (char ch : said) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << said.substr(0, 300);
    }
    Fresh();
}

TEST_F(Session, AFailureSwallowedByAHandlerStillStopsTheSession) {
    Scenario s;
    // A handler that traps every error and carries on, as the program's error traps do.
    s.page.chk.Click = [] {
        try {
            forms::MsgBox("Unexpected");
        } catch (const std::exception&) {
        }
    };
    const auto result = s.Run("click frmPage.chk\nclick frmPage.opt(1)\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 1);
    EXPECT_FALSE(s.page.opt(1).Value());
    Fresh();
}

TEST_F(Session, TimePassesOnlyWhileTheScriptWaits) {
    Scenario s;
    // Holding the mouse on the picture runs the timer, as a spin button's auto-repeat does.
    s.page.tmr.SetInterval(1000);
    s.page.tmr.SetEnabled(false);
    s.page.pic.MouseDown = [&](int, int, float, float) { s.page.tmr.SetEnabled(true); };
    s.page.pic.MouseUp = [&](int, int, float, float) { s.page.tmr.SetEnabled(false); };
    const auto result = s.Run("press frmPage.pic 10 10\nwait 2.5\nrelease frmPage.pic\nwait 5\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(s.page.Logged("tmr_Tick").size(), 2u);
    EXPECT_TRUE(s.page.Logged("pic_Click").empty());
    EXPECT_EQ(result.Describe(), "the session ran to its end; the program is still running");
}

}  // namespace
