// Controls: values that raise Click only when they change, text editing, lists, scroll bars,
// timers, control arrays and pop-up menus.
#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime/error.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "tests/platform/forms/forms_test_support.h"
#include "tests/support/run_error.h"

using testsupport::ErrorOf;
using testsupport::TestDialog;
using Strings = std::vector<std::string>;

namespace {

class Controls : public testsupport::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        dlg.Show();
        dlg.ClearLog();
    }
    TestDialog dlg;
};

TEST_F(Controls, OptionButtonsOfOneContainerExcludeEachOtherAndClickOnlyOnChange) {
    forms::OptionButton outside(&dlg, "optOutside");  // on the form, another group
    outside.SetValue(true);
    dlg.opt(1).SetValue(true);
    dlg.opt(1).SetValue(true);
    forms::UserClick(dlg.opt(2));
    forms::UserClick(dlg.opt(2));
    EXPECT_EQ(dlg.Logged("opt_Click"), (Strings{"opt_Click 1", "opt_Click 2"}));
    EXPECT_FALSE(dlg.opt(1).Value());
    EXPECT_TRUE(dlg.opt(2).Value());
    EXPECT_TRUE(outside.Value());
    // Arrow keys move the selection within the group.
    forms::UserType("{Up}");
    EXPECT_TRUE(dlg.opt(1).Value());
    EXPECT_TRUE(dlg.opt(1).HasFocus());
}

TEST_F(Controls, CheckBoxValuesAndClicks) {
    dlg.chk.SetValue(1);
    dlg.chk.SetValue(1);
    forms::UserClick(dlg.chk);
    forms::UserTick(dlg.chk, false);  // already unticked: nothing
    forms::UserTick(dlg.chk, true);
    EXPECT_EQ(dlg.Logged("chk_Click"), (Strings{"chk_Click 1", "chk_Click 0", "chk_Click 1"}));
    EXPECT_EQ(ErrorOf([&] { dlg.chk.SetValue(3); }), 380);
    dlg.chk.SetValue(2);
    forms::UserClick(dlg.chk);  // a greyed box becomes ticked
    EXPECT_EQ(dlg.chk.Value(), 1);
}

TEST_F(Controls, TypingIntoATextBox) {
    dlg.txtName.SetMaxLength(5);
    forms::UserType(dlg.txtName, "abcdef");
    EXPECT_EQ(dlg.txtName.Text(), "abcde");
    EXPECT_EQ(forms::BeepCount(), 1);
    forms::UserType("{Home}{Delete}{End}{Backspace}X");
    EXPECT_EQ(dlg.txtName.Text(), "bcdX");
    dlg.txtName.SetSelStart(1);
    dlg.txtName.SetSelLength(2);
    EXPECT_EQ(dlg.txtName.SelText(), "cd");
    forms::UserType("^c^v^v");
    EXPECT_EQ(sys::ClipboardGetText(), "cd");
    EXPECT_EQ(dlg.txtName.Text(), "bcdcX");  // the second paste found no room
    EXPECT_EQ(ErrorOf([&] { dlg.txtName.SetSelStart(-1); }), 380);
    dlg.txtName.SetSelStart(99);
    EXPECT_EQ(dlg.txtName.SelStart(), 5);
}

TEST_F(Controls, KeyHandlersMayChangeOrSwallowTheKey) {
    dlg.txtName.KeyPress = [](int& KeyAscii) {
        if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;  // upper case
        if (KeyAscii == '#') KeyAscii = 0;
    };
    dlg.txtName.KeyDown = [](int& KeyCode, int Shift) {
        if (KeyCode == forms::vbKeyDelete) KeyCode = 0;
    };
    forms::UserType(dlg.txtName, "ab#c{Left}{Delete}");
    EXPECT_EQ(dlg.txtName.Text(), "ABC");
    // Setting the text raises Change even when it stays the same, as the edit control does.
    dlg.ClearLog();
    dlg.txtName.SetText("ABC");
    EXPECT_EQ(dlg.Logged("txtName_Change"), (Strings{"txtName_Change ABC"}));
}

TEST_F(Controls, ListsSortFindAndSelect) {
    dlg.lst.SetSorted(true);
    for (const char* s : {"delta", "Alpha", "charlie", "bravo", "alpha"}) dlg.lst.AddItem(s);
    EXPECT_EQ(dlg.lst.List(0), "Alpha");
    EXPECT_EQ(dlg.lst.List(1), "alpha");  // equal items in the order they came
    EXPECT_EQ(dlg.lst.List(4), "delta");
    dlg.lst.AddItem("Bob");
    EXPECT_EQ(dlg.lst.NewIndex(), 2);
    dlg.lst.SetItemData(2, 42);
    EXPECT_EQ(dlg.lst.ItemData(2), 42);
    EXPECT_EQ(dlg.lst.FindString("b"), 2);
    EXPECT_EQ(dlg.lst.FindString("b", 2), 3);  // after the start, then round again
    EXPECT_EQ(dlg.lst.FindString("AL", 1), 0);
    EXPECT_EQ(dlg.lst.FindString("x"), -1);
    EXPECT_EQ(dlg.lst.FindStringExact("ALPHA", 0), 1);
    EXPECT_EQ(dlg.lst.List(99), "");
    EXPECT_EQ(ErrorOf([&] { dlg.lst.ItemData(99); }), 381);
    EXPECT_EQ(ErrorOf([&] { dlg.lst.SetListIndex(6); }), 380);
    EXPECT_EQ(ErrorOf([&] { dlg.lst.AddItem("x", 9); }), 5);

    dlg.lst.SetListIndex(2);
    dlg.lst.SetListIndex(2);
    forms::UserChoose(dlg.lst, "CHARLIE");
    forms::UserChoose(dlg.lst, 4);
    forms::UserChoose(dlg.lst, 4);  // a person's click always raises Click
    forms::UserType("{Up}{Home}{Home}");
    EXPECT_EQ(dlg.Logged("lst_Click"), (Strings{"lst_Click 2", "lst_Click 4", "lst_Click 4", "lst_Click 4",
                                                "lst_Click 3", "lst_Click 0"}));
    EXPECT_TRUE(dlg.lst.SetTabStops({320, 340}));
    EXPECT_EQ(dlg.lst.TabStops(), (std::vector<std::int32_t>{320, 340}));
}

TEST_F(Controls, AListKeepsItsSelectedItemInViewAndScrollsAPageAtATime) {
    // Four rows in view: the font's line and the border above and below.
    dlg.lst.Height = 4 * forms::TextHeightTwips(dlg.lst.Font, "X") + 2 * forms::kListBorderPixels * 15;
    ASSERT_EQ(dlg.lst.RowsInView(), 4);
    for (int i = 0; i < 20; ++i) dlg.lst.AddItem("item " + std::to_string(i));
    struct Case {
        std::function<void()> act;
        int listIndex, topIndex;
    };
    const Case cases[] = {
        {[&] { dlg.lst.SetListIndex(10); }, 10, 7},  // below the rows in view: scrolled to the bottom row
        {[&] { dlg.lst.SetListIndex(2); }, 2, 2},    // above: to the top row
        {[&] { forms::UserType(dlg.lst, "{PgDn}"); }, 5, 2},  // to the bottom row in view
        {[&] { forms::UserType("{PgDn}"); }, 8, 5},           // then a page further
        {[&] { forms::UserType("{End}"); }, 19, 16},
        {[&] { forms::UserType("{PgUp}"); }, 16, 16},  // to the top row in view
        {[&] { forms::UserType("{PgUp}"); }, 13, 13},
        {[&] { forms::UserType("{Down}i"); }, 15, 13},
        {[&] { dlg.lst.SetTopIndex(19); }, 15, 16},           // no further than the last item on the last row
        {[&] { forms::UserScrollList(dlg.lst, 0); }, 15, 0},  // the selection stays, out of view
        {[&] { forms::UserScrollList(dlg.lst, 99); }, 15, 16},
        {[&] { dlg.lst.RemoveItem(19); }, 15, 15},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(dlg.lst.ListIndex(), c.listIndex);
        EXPECT_EQ(dlg.lst.TopIndex(), c.topIndex) << "at item " << c.listIndex;
    }
    // Scrolling raises no Click and leaves the focus where it is.
    dlg.ClearLog();
    dlg.txtName.SetFocus();
    forms::UserScrollList(dlg.lst, 3);
    EXPECT_TRUE(dlg.Logged("lst_").empty());
    EXPECT_EQ(forms::ActiveControl(), &dlg.txtName);
}

TEST_F(Controls, ADropDownListTakesOnlyItsItemsAsText) {
    dlg.cbo.AddItem("Street");
    dlg.cbo.AddItem("Zip");
    dlg.cbo.SetText("zip");
    EXPECT_EQ(dlg.cbo.ListIndex(), 1);
    EXPECT_EQ(dlg.cbo.Text(), "Zip");
    EXPECT_EQ(ErrorOf([&] { dlg.cbo.SetText("City"); }), 383);
    forms::UserType(dlg.cbo, "s");
    EXPECT_EQ(dlg.cbo.Text(), "Street");
    EXPECT_EQ(dlg.Logged("cbo_Click"), (Strings{"cbo_Click Zip", "cbo_Click Street"}));
    dlg.cbo.Clear();
    EXPECT_EQ(dlg.cbo.Text(), "");
}

TEST_F(Controls, ScrollBarsKeepTheirValueInRange) {
    EXPECT_EQ(ErrorOf([&] { dlg.vsb.SetValue(11); }), 380);
    dlg.vsb.SetValue(8);
    dlg.vsb.SetMax(3);  // the value follows the maximum
    EXPECT_EQ(dlg.vsb.Value(), 3);
    dlg.vsb.SetSmallChange(2);
    forms::UserType(dlg.vsb, "{Up}{Down}{Down}");
    EXPECT_EQ(dlg.Logged("vsb_Change"),
              (Strings{"vsb_Change 8", "vsb_Change 3", "vsb_Change 1", "vsb_Change 3"}));
}

TEST_F(Controls, TimersTickThroughTheEventLoopWhileEnabled) {
    dlg.tmr.SetInterval(500);
    for (int i = 0; i < 12; ++i) forms::DoEvents();  // 1.2 s on the fake clock
    EXPECT_EQ(dlg.Logged("tmr_Tick").size(), 2u);
    dlg.tmr.SetEnabled(false);
    for (int i = 0; i < 12; ++i) forms::DoEvents();
    EXPECT_EQ(dlg.Logged("tmr_Tick").size(), 2u);
    dlg.tmr.SetEnabled(true);
    dlg.Unload();
    for (int i = 0; i < 12; ++i) forms::DoEvents();
    EXPECT_EQ(dlg.Logged("tmr_Tick").size(), 2u);
}

TEST_F(Controls, ControlArraysLoadCopiesAndRaiseWithTheIndex) {
    dlg.lbl(0).SetAutoSize(true);
    dlg.lbl(0).Top = 100;
    dlg.lbl.Load(3);
    EXPECT_EQ(dlg.lbl(3).Caption(), "Name:");
    EXPECT_FLOAT_EQ(dlg.lbl(3).Top, 100);
    EXPECT_FALSE(dlg.lbl(3).OwnVisible());
    EXPECT_EQ(dlg.lbl.Count(), 2);
    EXPECT_EQ(dlg.lbl.UBound(), 3);
    EXPECT_EQ(ErrorOf([&] { dlg.lbl.Load(3); }), 360);
    EXPECT_EQ(ErrorOf([&] { dlg.lbl(2); }), 340);
    EXPECT_EQ(ErrorOf([&] { dlg.lbl.Unload(0); }), 362);
    EXPECT_EQ(dlg.FindControl("LBL", 3), &dlg.lbl(3));
    dlg.lbl.Unload(3);
    EXPECT_EQ(dlg.FindControl("lbl", 3), nullptr);
    // Label AutoSize: the caption's width in the label's font (11 pixels high: N 8, a 6, m 9,
    // e 6 and : 3 pixels wide).
    EXPECT_FLOAT_EQ(dlg.lbl(0).Width, 32 * 15);
}

TEST_F(Controls, PopupMenusAreAnsweredByTheOperator) {
    dlg.mnuEditItem(2).SetEnabled(false);
    ASSERT_TRUE(op::QueueScript("popup \"Undo\"\npopup cancel\npopup \"Cut\"\n"));
    dlg.PopupMenu(dlg.mnuEdit);
    dlg.PopupMenu(dlg.mnuEdit);
    EXPECT_EQ(dlg.Logged("mnuEditItem"), (Strings{"mnuEditItem_Click 0"}));
    EXPECT_EQ(op::LastShown()->fields.at("items"), "Undo\n-\nCut (disabled)");
    EXPECT_THROW(dlg.PopupMenu(dlg.mnuEdit), op::ScriptFailure);
    EXPECT_NE(TakeFailure().find("\"Cut\" is disabled"), std::string::npos);
    // An item the menu lacks is quoted readably, its control characters shown.
    ASSERT_TRUE(op::QueueScript("popup \"Paste\x1B[2J\"\n"));
    EXPECT_THROW(dlg.PopupMenu(dlg.mnuEdit), op::ScriptFailure);
    EXPECT_NE(TakeFailure().find("has no item \"Paste\\x1B[2J\" (it has:"), std::string::npos);
    // A hidden menu's items are reached only through the pop-up.
    EXPECT_THROW(forms::UserClick(dlg.mnuEditItem(0)), op::ScriptFailure);
    EXPECT_NE(TakeFailure().find("not on a visible menu"), std::string::npos);
}

TEST_F(Controls, APersonCannotUseWhatIsHiddenOrDisabled) {
    dlg.cmdOK.SetEnabled(false);
    EXPECT_THROW(forms::UserClick(dlg.cmdOK), op::ScriptFailure);
    EXPECT_EQ(TakeFailure(), "frmTest.cmdOK is disabled");
    dlg.fra.SetEnabled(false);
    EXPECT_THROW(forms::UserClick(dlg.opt(0)), op::ScriptFailure);
    EXPECT_EQ(TakeFailure(), "frmTest.opt(0) is disabled");
    dlg.Top = forms::Screen.Height() + 1000;  // moved off the screen, as waiting pages are
    EXPECT_THROW(forms::UserClick(dlg.cmdCancel), op::ScriptFailure);
    EXPECT_EQ(TakeFailure(), "frmTest is off the screen");
    EXPECT_TRUE(dlg.Logged("cmd").empty());
}

}  // namespace

TEST_F(Controls, MessageBoxIsADialogWindowAndTimersRunWhileThePersonReads) {
    dlg.tmr.SetInterval(500);
    sys::HWND seen = 0;
    std::string title;
    sys::PostWork([&] {
        seen = sys::FindWindow(forms::kDialogWindowClass, "");
        title = sys::GetWindowText(seen);
    });
    op::Answer answer;
    answer.kind = "MsgBox";
    answer.result = forms::vbYes;
    answer.afterSeconds = 1.2;
    op::QueueAnswer(answer);
    EXPECT_EQ(forms::MsgBox("Leave?", forms::vbYesNo, "Lists"), forms::vbYes);
    EXPECT_EQ(title, "Lists");
    EXPECT_EQ(dlg.Logged("tmr_Tick").size(), 2u);
    EXPECT_FALSE(sys::IsWindow(seen));  // gone with the answer

    // Answered at once, nothing runs behind it.
    op::QueueMsgBoxAnswer(forms::vbOK);
    forms::MsgBox("Done");
    EXPECT_EQ(dlg.Logged("tmr_Tick").size(), 2u);
    EXPECT_EQ(sys::FindWindow(forms::kDialogWindowClass, ""), 0u);
}

TEST_F(Controls, TimersOfOtherFormsRunWhileAModalDialogWaits) {
    TestDialog modal("frmModal");
    modal.onOK = [&] { modal.Hide(); };
    dlg.tmr.SetInterval(500);
    ASSERT_TRUE(op::QueueScript("wait 1.2\nclick frmModal.cmdOK\n"));
    modal.Show(forms::vbModal);
    EXPECT_GE(dlg.Logged("tmr_Tick").size(), 2u);
}
