// Keys and focus: default and cancel buttons, tab order, SetFocus, key preview, F1 help, SendKeys
// and the key notation.
#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/system/app.h"
#include "platform/system/helpviewer.h"
#include "tests/platform/forms/forms_test_support.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

using testsupport::TestDialog;
using Strings = std::vector<std::string>;

namespace {

class KeysFocus : public testsupport::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        dlg.Show();
        dlg.ClearLog();
    }
    TestDialog dlg;
};

TEST_F(KeysFocus, EnterAndEscClickTheDefaultAndCancelButtons) {
    forms::UserType(dlg.txtName, "x{Enter}{Esc}");
    EXPECT_EQ(dlg.Logged("cmd"), (Strings{"cmdOK_Click", "cmdCancel_Click"}));
    EXPECT_TRUE(dlg.Logged("txtName_KeyPress 13").empty());
    // Enter on a focused button clicks that button.
    forms::UserType(dlg.cmdCancel, "{Enter}");
    EXPECT_EQ(dlg.Logged("cmd").back(), "cmdCancel_Click");
    // Without a usable default button the text box gets Enter itself.
    dlg.cmdOK.SetEnabled(false);
    dlg.ClearLog();
    forms::UserType(dlg.txtName, "{Enter}");
    EXPECT_EQ(dlg.Logged("txtName_Key"),
              (Strings{"txtName_KeyDown 13", "txtName_KeyPress 13", "txtName_KeyUp 13"}));
    EXPECT_TRUE(dlg.Logged("cmd").empty());
}

// A click in a text box puts the caret at the character boundary nearest the point, also when
// its GotFocus selected the text.
TEST_F(KeysFocus, AClickInATextBoxPutsTheCaretNearestThePoint) {
    // "Smith": advances of 7, 9, 3, 3 and 6 pixels, from 3 pixels in (border and margin); the box
    // is 2000 twips wide.
    dlg.txtName.SetText("Smith");
    dlg.txtName.GotFocus = [&] {
        dlg.txtName.SetSelStart(0);
        dlg.txtName.SetSelLength(5);
    };
    struct Case {
        const char* what;
        int alignment;
        float x;
        int caret;
    } cases[] = {
        {"left of the text", forms::vbLeftJustify, 0, 0},
        {"in the S, nearer its end", forms::vbLeftJustify, 8 * 15, 1},
        {"in the i, nearer its start", forms::vbLeftJustify, 20 * 15, 2},
        {"past the end", forms::vbLeftJustify, 1000, 5},
        {"right aligned, left of the text", forms::vbRightJustify, 1500, 0},
        {"right aligned, at its end", forms::vbRightJustify, 1950, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.txtName.Alignment = c.alignment;
        dlg.cmdOK.SetFocus();
        forms::UserClick(dlg.txtName, c.x, 100);
        EXPECT_EQ(forms::ActiveControl(), &dlg.txtName);
        EXPECT_EQ(dlg.txtName.SelStart(), c.caret);
        EXPECT_EQ(dlg.txtName.SelLength(), 0);
    }
}

TEST_F(KeysFocus, TabMovesAlongTheTabOrderSkippingWhatCannotTakeTheFocus) {
    // Order: txtName, cmdOK, cmdCancel, chk, the selected option of the frame, lst, cbo, pic, vsb.
    dlg.opt(1).SetValue(true);
    dlg.chk.SetVisible(false);
    dlg.cmdCancel.TabStop = false;
    dlg.cbo.SetEnabled(false);
    dlg.txtName.SetFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 6; ++i) {
        forms::UserType("{Tab}");
        visited.push_back(forms::ActiveControl()->FullName());
    }
    EXPECT_EQ(visited, (Strings{"frmTest.cmdOK", "frmTest.opt(1)", "frmTest.lst", "frmTest.pic",
                                "frmTest.vsb", "frmTest.txtName"}));
    forms::UserType("+{Tab}");
    EXPECT_EQ(forms::ActiveControl(), &dlg.vsb);
    EXPECT_EQ(dlg.Logged("txtName_"),
              (Strings{"txtName_LostFocus", "txtName_GotFocus", "txtName_LostFocus"}));
}

TEST_F(KeysFocus, ElementsLoadedAtRunTimeFollowTheirArrayInTheTabOrder) {
    forms::ControlArray<forms::TextBox> row{&dlg, "txtRow", 1};
    forms::CommandButton after{&dlg, "cmdAfter"};
    for (int i : {1, 2, 5, 4}) {
        row.Load(i);
        row[i].SetVisible(true);
    }
    EXPECT_EQ(row[2].TabIndex(), row[1].TabIndex() + 1);
    EXPECT_EQ(row[4].TabIndex(), row[2].TabIndex() + 1);
    EXPECT_EQ(row[5].TabIndex(), row[4].TabIndex() + 1);
    EXPECT_EQ(after.TabIndex(), row[5].TabIndex() + 1);
    row[0].SetFocus();
    std::vector<std::string> visited;
    for (const char* key : {"{Tab}", "{Tab}", "{Tab}", "{Tab}", "{Tab}", "+{Tab}", "+{Tab}"}) {
        forms::UserType(key);
        visited.push_back(forms::ActiveControl()->FullName());
    }
    EXPECT_EQ(visited,
              (Strings{"frmTest.txtRow(1)", "frmTest.txtRow(2)", "frmTest.txtRow(4)", "frmTest.txtRow(5)",
                       "frmTest.cmdAfter", "frmTest.txtRow(5)", "frmTest.txtRow(4)"}));
}

TEST_F(KeysFocus, SetFocusRefusesWhatCannotTakeIt) {
    auto errorOf = [](forms::Control& c) { return testsupport::ErrorOf([&] { c.SetFocus(); }); };
    dlg.lst.SetEnabled(false);
    EXPECT_EQ(errorOf(dlg.lst), 5);
    EXPECT_EQ(errorOf(dlg.lbl(0)), 5);
    EXPECT_EQ(errorOf(dlg.cbo), 0);
    EXPECT_TRUE(dlg.cbo.HasFocus());
    TestDialog loading("frmLoading");
    int duringLoad = -1;
    loading.onLoad = [&] { duringLoad = errorOf(loading.cmdOK); };
    loading.Show();
    EXPECT_EQ(duringLoad, 5);
}

TEST_F(KeysFocus, KeyPreviewSeesKeysFirstAndMaySwallowThem) {
    dlg.KeyPreview = true;
    dlg.previewSwallowsDigits = true;
    forms::UserType(dlg.txtName, "a1b");
    EXPECT_EQ(dlg.txtName.Text(), "ab");
    EXPECT_EQ(dlg.Logged("Form_KeyPress"),
              (Strings{"Form_KeyPress 97", "Form_KeyPress 49", "Form_KeyPress 98"}));
    EXPECT_EQ(dlg.Logged("txtName_KeyPress"), (Strings{"txtName_KeyPress 97", "txtName_KeyPress 98"}));
}

TEST_F(KeysFocus, F1OpensTheHelpTopicOfTheFocusedControlElseOfItsContainerElseOfTheForm) {
    testsupport::WriteMachineFile("C:\\App\\App.HLP", "[10] Name\nText.\n");
    sys::SetAppHelpFile("C:\\App\\App.HLP>(W95SEC)");
    dlg.HelpContextID = 30;
    dlg.fra.HelpContextID = 20;
    dlg.txtName.HelpContextID = 10;
    const std::pair<forms::Control*, std::uint32_t> cases[] = {
        {&dlg.txtName, 10}, {&dlg.opt(1), 20}, {&dlg.cmdOK, 30}};
    for (const auto& [control, topic] : cases) {
        SCOPED_TRACE(control->FullName());
        forms::UserType(*control, "{F1}");
        ASSERT_FALSE(sys::HelpCalls().empty());
        EXPECT_EQ(sys::HelpCalls().back().data, topic);
        EXPECT_EQ(sys::HelpCalls().back().owner, dlg.hWnd());
        EXPECT_EQ(sys::HelpCalls().back().command, sys::HELP_CONTEXT);
    }
    EXPECT_NE(sys::HelpWindow(), 0u);

    // A key-down handler that takes F1, F1 with Ctrl, or no help file: no help.
    const std::size_t calls = sys::HelpCalls().size();
    dlg.txtName.KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    forms::UserType(dlg.txtName, "{F1}");
    forms::UserType(dlg.cmdOK, "^{F1}");
    sys::SetAppHelpFile("");
    forms::UserType(dlg.cmdOK, "{F1}");
    EXPECT_EQ(sys::HelpCalls().size(), calls);

    // The program's own help routine, once set, gets the topic instead of the viewer.
    std::vector<int> asked;
    forms::SetContextHelp([&asked](int context) { asked.push_back(context); });
    forms::UserType(dlg.cmdOK, "{F1}");
    EXPECT_EQ(asked, std::vector<int>{30});
    EXPECT_EQ(sys::HelpCalls().size(), calls);
}

TEST_F(KeysFocus, SendKeysTypesWhenTheEventLoopRuns) {
    dlg.txtName.SetFocus();
    forms::SendKeys("hi{Tab}");
    EXPECT_EQ(dlg.txtName.Text(), "");
    forms::DoEvents();
    EXPECT_EQ(dlg.txtName.Text(), "hi");
    EXPECT_TRUE(dlg.cmdOK.HasFocus());
    EXPECT_THROW(forms::SendKeys("{Nonsense}"), rt::RtError);
}

TEST_F(KeysFocus, KeysAHandlerSendsComeBeforeThePersonsNextKey) {
    // A field that turns Enter into Tab, as the record editor's fields do: what the person types
    // after Enter lands in the next field.
    forms::Form frm("frmTwo");
    forms::TextBox first(&frm, "first"), second(&frm, "second");
    first.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            forms::SendKeys("{Tab}");
        }
    };
    frm.Show();
    forms::UserType(first, "ab{Enter}cd");
    EXPECT_EQ(first.Text(), "ab");
    EXPECT_EQ(second.Text(), "cd");
}

TEST(KeyNotation, KeysAndTheirCharacters) {
    struct Case {
        const char* keys;
        std::vector<forms::KeyStroke> strokes;
    };
    using K = forms::KeyStroke;
    const Case cases[] = {
        {"aB", {K{65, 0, 'a'}, K{66, 1, 'B'}}},
        {"^c", {K{67, 2, 3}}},
        {"+{TAB}", {K{9, 1, 9}}},
        {"{Left 2}", {K{37, 0, 0}, K{37, 0, 0}}},
        {"{{}{}}{+}~", {K{219, 1, '{'}, K{221, 1, '}'}, K{187, 1, '+'}, K{13, 0, 13}}},
        {"%(fx)", {K{70, 4, 0}, K{88, 4, 0}}},
        {"{F1}{bs}", {K{112, 0, 0}, K{8, 0, 8}}},
        {"\xE9", {K{0, 0, 0xE9}}},
    };
    for (const Case& c : cases) {
        auto got = forms::ParseKeys(c.keys);
        ASSERT_EQ(got.size(), c.strokes.size()) << c.keys;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].keyCode, c.strokes[i].keyCode) << c.keys << " #" << i;
            EXPECT_EQ(got[i].shift, c.strokes[i].shift) << c.keys << " #" << i;
            EXPECT_EQ(got[i].ch, c.strokes[i].ch) << c.keys << " #" << i;
        }
    }
    EXPECT_EQ(forms::ParseKeys("{a 1000}").size(), 1000u);
    // A count beyond any typing is refused rather than made into strokes.
    for (const char* bad :
         {"{Tab", "(ab", "ab)", "{Tab x}", "{F17}", "^", "}", "{a 1001}", "{a 4294967297}"}) {
        EXPECT_THROW(forms::ParseKeys(bad), rt::RtError) << bad;
    }
}

}  // namespace
