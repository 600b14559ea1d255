// The spin control on a numeric box, worked as the sets-per-sheet page works it: steps, beeps at
// both ends, the repeat while the mouse is held (on a fake clock), MaxLength, placing, drawing.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "design/SpinCtrl.h"
#include "platform/forms/forms.h"
#include "platform/operator/operator.h"
#include "platform/runtime/conv.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "tests/support/test_machine.h"

namespace {

using namespace kelto;

// The box, the button and the timer, with the page's handlers.
class frmSpinTest : public forms::Form {
public:
    frmSpinTest() : Form("frmSpinTest") {
        Width = 4000;
        Height = 2000;
        txtSets.Move(480, 300, 1000, 300);
        picSpin.BorderStyle = 0;
        picSpin.AutoRedraw = true;
        tmrSpin.SetEnabled(false);
        txtSets.KeyDown = [this](int& key, int) {
            if (key == 38) {
                SpinCtrlStep(txtSets, kSpinUp);
                SpinCtrlDraw(picSpin, kSpinUpperPressed);
            } else if (key == 40) {
                SpinCtrlStep(txtSets, kSpinDown);
                SpinCtrlDraw(picSpin, kSpinLowerPressed);
            }
        };
        txtSets.KeyUp = [this](int& key, int) {
            if (key == 38 || key == 40) SpinCtrlDraw(picSpin, kSpinRaised);
        };
        txtSets.LostFocus = [this] { SpinCtrlStep(txtSets, kSpinClamp); };
        picSpin.MouseDown = [this](int, int, float, float y) {
            const int direction = y < rt::RoundEven(picSpin.Height / 2) ? kSpinUp : kSpinDown;
            SpinCtrlStep(txtSets, direction);
            SpinCtrlDraw(picSpin, direction + 1);
            tmrSpin.SetInterval(500);
            tmrSpin.SetEnabled(true);
        };
        picSpin.MouseUp = [this](int, int, float, float) {
            tmrSpin.SetInterval(500);
            tmrSpin.SetEnabled(false);
            SpinCtrlDraw(picSpin, kSpinRaised);
        };
        tmrSpin.Tick = [this] { SpinCtrlRepeat(tmrSpin, txtSets); };
    }
    forms::TextBox txtSets{this, "txtSets"};
    forms::PictureBox picSpin{this, "picSpin"};
    forms::Timer tmrSpin{this, "tmrSpin"};
    forms::CommandButton cmdNext{this, "cmdNext"};
};

class Spin : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        sys::SetClockStepPerDoEvents(0);
        forms::ResetFormsState();
        forms::ResetMsgBoxState();
        op::ResetOperatorState();
        ResetSpinCtrlState();
        form_ = std::make_unique<frmSpinTest>();
        form_->Show();
    }
    void TearDown() override {
        form_.reset();
        forms::ResetFormsState();
        op::ResetOperatorState();
        MachineTest::TearDown();
    }
    frmSpinTest& F() { return *form_; }
    void Init(std::int16_t maximum, const std::string& text) {
        SpinCtrlInit(1, maximum, 1, F().txtSets);
        SpinCtrlPlace(F().picSpin, F().txtSets);
        F().txtSets.SetText(text);
    }
    // Moves the clock on by ms and lets the event loop run.
    void Wait(int ms) {
        sys::AdvanceClock(ms / 1000.0);
        sys::DoEvents();
    }

private:
    std::unique_ptr<frmSpinTest> form_;
};

TEST_F(Spin, StepsWithinTheRangeAndBeepsAtBothEnds) {
    struct Case {
        const char* text;
        int direction;
        const char* shown;
        int beeps;
    } cases[] = {
        {"3", kSpinUp, "4", 0},      {"3", kSpinDown, "2", 0},
        {"7", kSpinUp, "7", 1},      {"1", kSpinDown, "1", 1},
        {"12", kSpinUp, "7", 0},     {"12", kSpinDown, "7", 0},
        {"0", kSpinDown, "1", 0},    {"0", kSpinUp, "1", 0},
        {"", kSpinClamp, "1", 0},    {"0", kSpinClamp, "1", 0},
        {"250", kSpinClamp, "7", 0}, {"5", kSpinClamp, "5", 0},
        {"2.5", kSpinClamp, "2", 0}, {"3.5", kSpinUp, "5", 0},
        {"4abc", kSpinUp, "5", 0},   {"99999999999999999999", kSpinClamp, "7", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" direction " + std::to_string(c.direction));
        Init(7, c.text);
        const int beeps = forms::BeepCount();
        int changes = 0;
        F().txtSets.Change = [&changes] { ++changes; };
        SpinCtrlStep(F().txtSets, c.direction);
        F().txtSets.Change = nullptr;
        EXPECT_EQ(F().txtSets.Text(), c.shown);
        EXPECT_EQ(forms::BeepCount() - beeps, c.beeps);
        EXPECT_EQ(changes, c.beeps ? 0 : 1);  // a beep writes nothing; anything else writes the text
        EXPECT_EQ(gSpinLastDirection, c.direction);
    }
}

TEST_F(Spin, ArrowKeysStepAndLosingTheFocusClamps) {
    Init(25, "24");
    F().txtSets.SetFocus();
    forms::UserType("{UP}");
    EXPECT_EQ(F().txtSets.Text(), "25");
    const int beeps = forms::BeepCount();
    forms::UserType("{UP}");
    EXPECT_EQ(forms::BeepCount(), beeps + 1);
    forms::UserType("{DOWN}{DOWN}");
    EXPECT_EQ(F().txtSets.Text(), "23");
    F().txtSets.SetText("");
    F().cmdNext.SetFocus();
    EXPECT_EQ(F().txtSets.Text(), "1");
}

TEST_F(Spin, HoldingTheLowerHalfRepeatsAfter500MsThenEveryTickUntilTheMinimumBeeps) {
    Init(7, "5");
    forms::UserPress(F().picSpin, 100, 200);  // lower half
    EXPECT_EQ(F().txtSets.Text(), "4");       // at once
    Wait(499);
    EXPECT_EQ(F().txtSets.Text(), "4");
    Wait(1);
    EXPECT_EQ(F().txtSets.Text(), "3");  // first repeat at 500 ms
    EXPECT_EQ(F().tmrSpin.Interval(), 1);
    Wait(1);
    EXPECT_EQ(F().txtSets.Text(), "2");
    Wait(1);
    EXPECT_EQ(F().txtSets.Text(), "1");
    const int beeps = forms::BeepCount();
    Wait(1);
    Wait(1);
    EXPECT_EQ(F().txtSets.Text(), "1");
    EXPECT_EQ(forms::BeepCount(), beeps + 2);  // each further tick beeps
    forms::UserRelease(F().picSpin, 100, 200);
    EXPECT_FALSE(F().tmrSpin.Enabled());
    Wait(1000);
    EXPECT_EQ(forms::BeepCount(), beeps + 2);

    // The upper half counts up, and a release before 500 ms gives one step only.
    forms::UserPress(F().picSpin, 100, 50);
    Wait(300);
    forms::UserRelease(F().picSpin, 100, 50);
    Wait(1000);
    EXPECT_EQ(F().txtSets.Text(), "2");
}

TEST_F(Spin, MaxLengthIsTheMaximumsDigitsAndTheButtonSitsInsideTheBox) {
    const std::pair<std::int16_t, int> lengths[] = {{7, 1}, {25, 2}, {100, 3}, {0, 1}, {32767, 5}};
    for (auto [maximum, length] : lengths) {
        SpinCtrlInit(1, maximum, 1, F().txtSets);
        EXPECT_EQ(F().txtSets.MaxLength(), length) << maximum;
    }
    F().txtSets.Move(480, 300, 1000, 300);
    SpinCtrlPlace(F().picSpin, F().txtSets);
    EXPECT_FLOAT_EQ(F().picSpin.Width, 210);
    EXPECT_FLOAT_EQ(F().picSpin.Height, 224);
    EXPECT_FLOAT_EQ(F().picSpin.Left, 480 + 1000 - 210 - 28);
    EXPECT_FLOAT_EQ(F().picSpin.Top, 328);
}

// The drawing as the display list holds it, in twips: the arrows' rows (black, not touching the
// left edge) and the pressed halves' outlines.
TEST_F(Spin, DrawsTheHalvesRaisedOrPressedWithTheirArrows) {
    Init(7, "3");
    forms::PictureBox& b = F().picSpin;
    const forms::Color highlight = forms::GetSysColor(forms::COLOR_BTNHIGHLIGHT);
    const forms::Color shadow = forms::GetSysColor(forms::COLOR_BTNSHADOW);
    using Row = std::tuple<float, float, float>;  // y, x from, x to
    const std::vector<Row> up = {{28, 91, 105}, {42, 77, 119}, {56, 63, 133}};
    const std::vector<Row> down = {{154, 63, 133}, {168, 77, 119}, {182, 91, 105}};
    auto shifted = [](std::vector<Row> rows) {
        for (auto& [y, x1, x2] : rows) y += 14, x1 += 14, x2 += 14;
        return rows;
    };
    struct Case {
        int state;
        std::vector<Row> arrows;
        std::vector<float> pressedTops;  // the halves drawn pressed, by their top
    } cases[] = {
        {kSpinRaised, {}, {}},
        {kSpinUpperPressed, {}, {0}},
        {kSpinLowerPressed, {}, {112}},
    };
    cases[0].arrows = up;
    cases[0].arrows.insert(cases[0].arrows.end(), down.begin(), down.end());
    cases[1].arrows = shifted(up);
    cases[1].arrows.insert(cases[1].arrows.end(), down.begin(), down.end());
    cases[2].arrows = up;
    const auto lowered = shifted(down);
    cases[2].arrows.insert(cases[2].arrows.end(), lowered.begin(), lowered.end());
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        const int cleared = b.ClsCount();
        SpinCtrlDraw(b, c.state);
        EXPECT_EQ(b.ClsCount(), cleared + 1);  // every drawing starts clean
        std::vector<Row> arrows;
        std::vector<float> pressedTops, highlightTops;
        for (const forms::DrawOp& op : b.DisplayList()) {
            if (op.kind == forms::DrawKind::Line && op.color == forms::vbBlack && op.y1 == op.y2 && op.x1 > 0)
                arrows.emplace_back(op.y1, op.x1, op.x2);
            if (op.kind == forms::DrawKind::Box && op.color == shadow) {
                pressedTops.push_back(op.y1);
                EXPECT_FLOAT_EQ(op.y2 - op.y1, 97);  // the whole half: 112 twips less one pixel
            }
            if (op.kind == forms::DrawKind::Line && op.color == highlight && op.y1 == op.y2)
                highlightTops.push_back(op.y1);
        }
        EXPECT_EQ(arrows, c.arrows);
        EXPECT_EQ(pressedTops, c.pressedTops);
        EXPECT_EQ(highlightTops.size(), 2 - c.pressedTops.size());  // a raised half's lit top edge
    }
}

}  // namespace
