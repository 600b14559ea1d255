// The fixture of the editor kit's tests: a fresh machine, the toolkit, the operator and the
// kit reset, and a form with two editors (an array) and a text box, shown.
#pragma once
#include <string>
#include <vector>

#include "platform/editor/control.h"
#include "platform/editor/ter.h"
#include "platform/forms/forms.h"
#include "tests/support/test_machine.h"

namespace testsupport {

class EditorForm : public forms::Form {
public:
    EditorForm();
    ter::TerArray TER{this, "TER", 2};
    forms::TextBox txt{this, "txt"};
    std::vector<std::string> log;
};

class EditorTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The form, loaded and shown; editor i's window.
    EditorForm& Form();
    sys::HWND W(int i = 0) { return Form().TER[i].hWnd(); }
    ter::Editor& Kit(int i = 0) { return Form().TER[i].Kit(); }
    // The editor's plain text with "|" at the caret (and "[" "]" around a selection).
    std::string Shown(int i = 0);

private:
    std::unique_ptr<EditorForm> form_;
};

}  // namespace testsupport
