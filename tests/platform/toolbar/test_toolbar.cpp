#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/runtime/error.h"
#include "platform/toolbar/toolbar.h"
#include "tests/support/test_machine.h"

using namespace bar;

namespace {

class BarForm : public forms::Form {
public:
    BarForm() : Form("frmBar") {
        Width = 9000;
        Height = 4000;
        ActiveBar1.Move(0, 0, 9000, 600);
        txt.Move(300, 1000, 2000, 300);
        ActiveBar1.AddBand("Standard");
        ActiveBar1.AddTool("Standard", "FontSize", kToolCombo);
        ActiveBar1.AddTool("Standard", "Bold");
        ActiveBar1.AddTool("Standard", "Color").subBand = "ColorPop";
        ActiveBar1.AddBand("ColorPop", true);
        ActiveBar1.AddTool("ColorPop", "ltRed");
        for (const char* size : {"8", "10", "12", "100"})
            ActiveBar1.ToolOf("Standard", "FontSize").AddItem(size);
        ActiveBar1.ToolClick = [this](Tool& t) { log.push_back("ToolClick " + t.name); };
        ActiveBar1.ComboSelChange = [this](Tool& t) { log.push_back("SelChange " + t.name + " " + t.Text); };
        ActiveBar1.ComboChange = [this](Tool& t) { log.push_back("Change " + t.name + " " + t.Text); };
        ActiveBar1.ComboKeyDown = [this](Band& b, Tool& t, int& key, int) {
            log.push_back("KeyDown " + b.name + " " + t.name + " " + std::to_string(key) + " " + t.Text);
            if (key == forms::vbKeyTab) {
                txt.SetFocus();
                key = 0;
            }
            if (key == 'X') key = 0;
        };
    }
    ActiveBar ActiveBar1{this, "ActiveBar1"};
    forms::TextBox txt{this, "txt"};
    std::vector<std::string> log;
};

class ToolbarTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        forms::ResetFormsState();
        op::ResetOperatorState();
        form.Show();
    }
    void TearDown() override {
        form.Unload();
        forms::ResetFormsState();
        op::ResetOperatorState();
        MachineTest::TearDown();
    }
    BarForm form;
};

}  // namespace

TEST_F(ToolbarTest, ToolsByNameAndTheirEvents) {
    ActiveBar& b = form.ActiveBar1;
    EXPECT_THROW(b.ToolOf("Standard", "Nothing"), rt::RtError);
    EXPECT_THROW(b.Bands("None"), rt::RtError);
    b.UserClickTool("Bold");
    b.UserClickTool("ltRed");  // a tool of the pop-up band
    EXPECT_EQ(form.log, (std::vector<std::string>{"ToolClick Bold", "ToolClick ltRed"}));
    // Code that sets a combo's text raises nothing.
    b.ToolOf("Standard", "FontSize").Text = "9";
    EXPECT_EQ(form.log.size(), 2u);
}

TEST_F(ToolbarTest, ComboChangeOnlyOnAPickTypingOnlyOnEditsKeyDownBeforeTheKey) {
    ActiveBar& b = form.ActiveBar1;
    Tool& size = b.ToolOf("Standard", "FontSize");
    b.UserPickEntry("FontSize", "12");
    EXPECT_EQ(form.log, (std::vector<std::string>{"SelChange FontSize 12"}));
    EXPECT_TRUE(b.HasFocus());
    form.log.clear();
    size.LimitText(3);
    forms::UserType("{BS}34X5");
    EXPECT_EQ(size.Text, "134");  // X cancelled, 5 beyond the limit
    EXPECT_EQ(forms::BeepCount(), 1);
    EXPECT_EQ(form.log,
              (std::vector<std::string>{
                  "KeyDown Standard FontSize 8 12", "Change FontSize 1", "KeyDown Standard FontSize 51 1",
                  "Change FontSize 13", "KeyDown Standard FontSize 52 13", "Change FontSize 134",
                  "KeyDown Standard FontSize 88 134", "KeyDown Standard FontSize 53 134"}));
    form.log.clear();
    forms::UserType("{Tab}");
    EXPECT_TRUE(form.txt.HasFocus());
    // Prefix selection from the list's start.
    size.Text = "1";
    EXPECT_EQ(size.SelectString("1"), 1);
    EXPECT_EQ(size.Text, "10");
    EXPECT_EQ(size.SelectString("7"), -1);
    EXPECT_EQ(size.Text, "10");
}

TEST_F(ToolbarTest, AClickIntoABoxSelectsItsTextWholeSoThatTypingReplacesIt) {
    ActiveBar& b = form.ActiveBar1;
    Tool& size = b.ToolOf("Standard", "FontSize");
    size.LimitText(3);
    struct Case {
        const char* keys;
        const char* text;
    } cases[] = {
        {"18", "18"},          // typed over the old value
        {"{BS}", ""},          // Backspace takes the selection
        {"{Delete}", ""},      // so does Delete
        {"{End}8", "108"},     // a move ends the selection
        {"{Home}{BS}", "10"},  // nothing before the caret
        {"{Left}2", "210"},    // Left goes to the selection's start
        {"{Right}{BS}", "1"},  // Right to its end
    };
    for (const Case& c : cases) {
        size.Text = "10";
        b.UserClickCombo("FontSize");
        EXPECT_TRUE(size.selected);
        forms::UserType(c.keys);
        EXPECT_EQ(size.Text, c.text) << c.keys;
        EXPECT_FALSE(size.selected) << c.keys;
    }
    // A picked entry is not selected: typing goes on after it.
    b.UserPickEntry("FontSize", "12");
    forms::UserType("{BS}4");
    EXPECT_EQ(size.Text, "14");
}

TEST_F(ToolbarTest, SessionScriptsChooseToolsAndEntries) {
    auto result = forms::RunSessionScript(
        "choose frmBar.ActiveBar1 \"Bold\"\n"
        "choose frmBar.ActiveBar1 \"FontSize=100\"\n"
        "choose frmBar.ActiveBar1 \"FontSize\"\n"
        "type \"{End}{BS}\"\n"
        "choose frmBar.ActiveBar1 \"Italic\"\n",
        nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 5);
    EXPECT_NE(result.message.find("no tool Italic"), std::string::npos) << result.message;
    EXPECT_EQ(form.ActiveBar1.ToolOf("Standard", "FontSize").Text, "10");
    EXPECT_EQ(form.log[0], "ToolClick Bold");
    EXPECT_EQ(form.log[1], "SelChange FontSize 100");
    op::ClearFailure();
}

TEST_F(ToolbarTest, ArraysOfToolbarsRaiseTheirEventsWithTheIndexFirst) {
    class TwoBars : public forms::Form {
    public:
        TwoBars() : Form("frmBars") {
            for (int i = 0; i < 2; ++i) {
                bars[i].Move(0, 500.0f * i, 4000, 450);
                bars[i].AddBand("Standard");
                bars[i].AddTool("Standard", "Bold");
            }
            bars.ToolClick = [this](int i, Tool& t) { log.push_back(std::to_string(i) + " " + t.name); };
            bars.QueryCustomize = [this](int i, bool& cancel) {
                log.push_back(std::to_string(i) + " customize");
                cancel = true;
            };
        }
        ActiveBarArray bars{this, "bars", 2};
        std::vector<std::string> log;
    } two;
    two.Show();
    two.bars[1].UserClickTool("Bold");
    forms::UserRightClick(two.bars[0]);
    EXPECT_EQ(two.log, (std::vector<std::string>{"1 Bold", "0 customize"}));
    two.Unload();
}

TEST_F(ToolbarTest, ABarInAHolderIsDockedOverTheHoldersClientArea) {
    class Held : public forms::Form {
    public:
        Held() : Form("frmHeld") {
            holder.Move(2520, 0, 6255, 450);
            holder.BorderStyle = 1;
            loose.Move(0, 600, 3000, 400);
        }
        forms::PictureBox holder{this, "holder"};
        ActiveBar inHolder{this, "inHolder", &holder};
        ActiveBar loose{this, "loose"};
    } held;
    held.inHolder.RecalcLayout();
    held.loose.RecalcLayout();
    const float border = held.holder.ClientOffset();
    ASSERT_GT(border, 0);
    EXPECT_EQ(std::vector<float>(
                  {held.inHolder.Left, held.inHolder.Top, held.inHolder.Width, held.inHolder.Height}),
              std::vector<float>({0, 0, 6255 - 2 * border, 450 - 2 * border}));
    EXPECT_EQ(std::vector<float>({held.loose.Left, held.loose.Top, held.loose.Width, held.loose.Height}),
              std::vector<float>({0, 600, 3000, 400}));
}
