/*
 * Builds the editor tests' form and fixture. EditorForm places two editors and a text box, and
 * turns every editor event into one line in its log. EditorTest resets the forms, operator and kit
 * state before and after each test, and fails a test that leaves an operator failure behind.
 * Form() loads the form on first use only. Shown() writes an editor's document out as text with
 * its caret and selection marked.
 */
#include "tests/platform/editor/editor_test_support.h"

#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/system/clipboard.h"

namespace testsupport {

EditorForm::EditorForm() : Form("frmEdit") {
    Width = 9000;
    Height = 6000;
    // The editors are stacked 2400 twips apart, at y 300 and y 2700, each 2000 high.
    for (int i = 0; i < 2; ++i) TER[i].Move(300, 300 + 2400.0f * i, 6000, 2000);
    txt.Move(300, 5000, 2000, 300);
    // Each handler appends one entry, so tests can compare the order in which events arrive.
    auto note = [this](const std::string& what) { log.push_back(what); };
    TER.KeyDown = [note](int i, int& key, int shift) { note("KeyDown(" + std::to_string(i) + "," + std::to_string(key) + ")"); };
    TER.MouseDown = [note](int i, int, int, float, float) { note("MouseDown(" + std::to_string(i) + ")"); };
    TER.Click = [note](int i) { note("Click(" + std::to_string(i) + ")"); };
    TER.CaretMoved = [note](int i) { note("CaretMoved(" + std::to_string(i) + ")"); };
    TER.SelectionChanged = [note](int i, int l1, int c1, int l2, int c2) {
        note("Selection(" + std::to_string(i) + ":" + std::to_string(l1) + "," + std::to_string(c1) + "-" +
             std::to_string(l2) + "," + std::to_string(c2) + ")");
    };
    TER.CommandNotice = [note](int i, int kind, int value) {
        note("Notice(" + std::to_string(i) + "," + std::to_string(kind) + "," + std::to_string(value) + ")");
    };
}

void EditorTest::SetUp() {
    MachineTest::SetUp();
    forms::ResetFormsState();
    op::ResetOperatorState();
    ter::ResetKitState();
}

void EditorTest::TearDown() {
    if (auto failure = op::FirstFailure()) ADD_FAILURE() << "step failure left over: " << failure->what();
    form_.reset();
    forms::ResetFormsState();
    op::ResetOperatorState();
    ter::ResetKitState();
    MachineTest::TearDown();
}

EditorForm& EditorTest::Form() {
    // Only the first call creates and shows the form; later calls return it until TearDown.
    if (!form_) {
        form_ = std::make_unique<EditorForm>();
        form_->Show();
    }
    return *form_;
}

std::string EditorTest::Shown(int i) {
    const ter::Editor& e = Kit(i);
    std::string out;
    for (int p = 0; p < e.doc.Size(); ++p) {
        // Markers are written before the character at that position, and only for positions inside
        // the document, so a caret at selection start reads "a[|bc]/".
        if (e.HasSelection() && p == e.SelStart()) out += '[';
        if (e.HasSelection() && p == e.SelEnd()) out += ']';
        if (p == e.Caret()) out += '|';
        const char c = e.doc.At(p).c;
        // Paragraph, cell and row marks print as "/", "#" and "=", so "ab" ending its paragraph
        // shows as "ab|/".
        out += c == ter::kParaChar ? std::string("/") : c == ter::kCellChar ? std::string("#") : c == ter::kRowChar ? std::string("=") : std::string(1, c);
    }
    return out;
}

}  // namespace testsupport
