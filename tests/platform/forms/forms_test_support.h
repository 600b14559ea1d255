// The fixture of the forms toolkit's tests: a fresh machine, the toolkit and the operator
// reset, and a small dialog of the tests' own whose handlers write what they see into a log.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "tests/support/test_machine.h"

namespace testsupport {

class FormsTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Expects the step failure recorded by a failing action and clears it.
    std::string TakeFailure();
};

// A dialog with one control of most kinds. Every event goes to log as "control_Event" (with
// the index for array elements and the key for key events).
class TestDialog : public forms::Form {
public:
    explicit TestDialog(const std::string& name = "frmTest");

    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::TextBox txtName{this, "txtName"};
    forms::CheckBox chk{this, "chk"};
    forms::Frame fra{this, "fra"};
    forms::ControlArray<forms::OptionButton> opt{this, "opt", 3, &fra};
    forms::ListBox lst{this, "lst"};
    forms::ComboBox cbo{this, "cbo"};
    forms::PictureBox pic{this, "pic"};
    forms::ControlArray<forms::Label> lbl{this, "lbl", 1};
    forms::VScrollBar vsb{this, "vsb"};
    forms::Timer tmr{this, "tmr"};
    forms::Menu mnuEdit{this, "mnuEdit"};
    forms::ControlArray<forms::Menu> mnuEditItem{this, "mnuEditItem", 3, &mnuEdit};

    std::vector<std::string> log;
    std::function<void()> onLoad;
    std::function<void()> onOK;
    int queryUnloadCancel = 0;
    int unloadCancel = 0;
    bool previewSwallowsDigits = false;

    void Form_Load() override;
    void Form_Activate() override { log.push_back("Form_Activate"); }
    void Form_Deactivate() override { log.push_back("Form_Deactivate"); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Paint() override { log.push_back("Form_Paint"); }

    // The log entries that begin with prefix.
    std::vector<std::string> Logged(const std::string& prefix) const;
    void ClearLog() { log.clear(); }
};

}  // namespace testsupport
