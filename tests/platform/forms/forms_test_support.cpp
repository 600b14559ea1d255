#include "tests/platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

namespace testsupport {

void FormsTest::SetUp() {
    MachineTest::SetUp();
    forms::ResetFormsState();
    op::ResetOperatorState();
}

void FormsTest::TearDown() {
    if (auto failure = op::FirstFailure()) ADD_FAILURE() << "step failure left over: " << failure->what();
    EXPECT_EQ(op::PendingAnswers(), 0u) << "answers queued but never asked for";
    EXPECT_EQ(op::PendingSteps(), 0u) << "steps queued but never taken";
    forms::ResetFormsState();
    op::ResetOperatorState();
    MachineTest::TearDown();
}

std::string FormsTest::TakeFailure() {
    auto failure = op::FirstFailure();
    EXPECT_TRUE(failure.has_value()) << "no step failed";
    op::ClearFailure();
    op::ClearSteps();
    return failure ? std::string(failure->what()) : std::string();
}

TestDialog::TestDialog(const std::string& name) : Form(name) {
    Width = 6000;
    Height = 4500;
    Left = 1000;
    Top = 1000;
    BorderStyle = forms::vbFixedDialog;
    SetCaption("Test dialog");
    cmdOK.SetCaption("OK");
    cmdOK.SetDefault(true);
    cmdOK.Move(3000, 3500, 1095, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(4200, 3500, 1095, 375);
    txtName.Move(120, 120, 2000, 285);
    txtName.SetTabIndex(0);  // the first stop, before the buttons made above it
    chk.SetCaption("Remember");
    fra.Move(120, 600, 2500, 1500);
    for (int i = 0; i < 3; ++i) {
        opt(i).SetCaption("Option " + std::to_string(i));
        opt(i).Move(120, 240 + i * 360, 2000, 285);
    }
    lst.Move(2800, 120, 2500, 1200);
    cbo.SetStyle(forms::vbComboDropdownList);
    pic.Move(120, 2200, 2175, 285);
    lbl(0).SetCaption("Name:");
    vsb.SetMax(10);
    mnuEdit.SetCaption("&Edit");
    mnuEdit.SetVisible(false);
    mnuEditItem(0).SetCaption("&Undo");
    mnuEditItem(1).SetCaption("-");
    mnuEditItem(2).SetCaption("Cu&t");

    cmdOK.Click = [this] {
        log.push_back("cmdOK_Click");
        if (onOK) onOK();
    };
    cmdCancel.Click = [this] { log.push_back("cmdCancel_Click"); };
    txtName.Change = [this] { log.push_back("txtName_Change " + txtName.Text()); };
    txtName.GotFocus = [this] { log.push_back("txtName_GotFocus"); };
    txtName.LostFocus = [this] { log.push_back("txtName_LostFocus"); };
    txtName.KeyDown = [this](int& KeyCode, int Shift) {
        log.push_back("txtName_KeyDown " + std::to_string(KeyCode));
    };
    txtName.KeyPress = [this](int& KeyAscii) {
        log.push_back("txtName_KeyPress " + std::to_string(KeyAscii));
    };
    txtName.KeyUp = [this](int& KeyCode, int Shift) {
        log.push_back("txtName_KeyUp " + std::to_string(KeyCode));
    };
    chk.Click = [this] { log.push_back("chk_Click " + std::to_string(chk.Value())); };
    opt.Click = [this](int Index) { log.push_back("opt_Click " + std::to_string(Index)); };
    lst.Click = [this] { log.push_back("lst_Click " + std::to_string(lst.ListIndex())); };
    lst.DblClick = [this] { log.push_back("lst_DblClick"); };
    cbo.Click = [this] { log.push_back("cbo_Click " + cbo.Text()); };
    vsb.Change = [this] { log.push_back("vsb_Change " + std::to_string(vsb.Value())); };
    tmr.Tick = [this] { log.push_back("tmr_Tick"); };
    pic.MouseDown = [this](int Button, int Shift, float X, float Y) {
        log.push_back("pic_MouseDown " + std::to_string(Button) + " " + std::to_string(static_cast<int>(X)) +
                      "," + std::to_string(static_cast<int>(Y)));
    };
    pic.Click = [this] { log.push_back("pic_Click"); };
    mnuEditItem.Click = [this](int Index) { log.push_back("mnuEditItem_Click " + std::to_string(Index)); };
}

void TestDialog::Form_Load() {
    log.push_back("Form_Load");
    if (onLoad) onLoad();
}

void TestDialog::Form_QueryUnload(int& Cancel, int UnloadMode) {
    log.push_back("Form_QueryUnload " + std::to_string(UnloadMode));
    Cancel = queryUnloadCancel;
}

void TestDialog::Form_Unload(int& Cancel) {
    log.push_back("Form_Unload");
    Cancel = unloadCancel;
}

void TestDialog::Form_KeyPress(int& KeyAscii) {
    log.push_back("Form_KeyPress " + std::to_string(KeyAscii));
    if (previewSwallowsDigits && KeyAscii >= '0' && KeyAscii <= '9') KeyAscii = 0;
}

std::vector<std::string> TestDialog::Logged(const std::string& prefix) const {
    std::vector<std::string> v;
    for (const std::string& s : log) {
        if (s.compare(0, prefix.size(), prefix) == 0) v.push_back(s);
    }
    return v;
}

}  // namespace testsupport
