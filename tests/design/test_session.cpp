// A person at the test form, through a session script: clicking into the label editor, typing
// a merge field and taking it out whole, formatting with the toolbar.
#include <gtest/gtest.h>

#include "tests/design/design_test_support.h"

using namespace kelto;
using testsupport::DesignTest;

TEST_F(DesignTest, ASessionScriptWorksTheEditorAndTheToolbar) {
    Form();
    const auto result = forms::RunSessionScript(
        "click frmLabelTest.TER(1) 40 40\n"
        "type \"To \xAB"
        "Name\xBB{BS}\"\n"
        "expect text frmLabelTest.TER(1) \"To \"\n"
        "choose frmLabelTest.ActiveBar1 \"Bold\"\n"
        "type \"Hi\"\n"
        "choose frmLabelTest.ActiveBar1 \"FontSize=14\"\n"
        "type \"!{Enter}\xAB"
        "City\xBB{Left}\"\n"
        "choose frmLabelTest.ActiveBar1 \"ltBlue\"\n"
        "choose frmLabelTest.ActiveBar1 \"FontSize\"\n"
        "type \"{BS}{BS}9{Enter}\"\n",
        nullptr);
    ASSERT_TRUE(result.ok) << result.Describe();
    // The caret stepped over the field: before it, where the blue 9-point text goes.
    EXPECT_EQ(Shown(),
              "To Hi!/|\xAB"
              "City\xBB#=/");
    TextFormat f;
    ReadTextFormat(Ed(), f);
    EXPECT_EQ(f.FontSize, 9);
    EXPECT_EQ(f.Color, 0xFF0000);
    EXPECT_EQ(f.Bold, -1);
    const ter::Model& doc = Ed().Kit().doc;
    EXPECT_EQ(doc.Font(doc.At(3).font).style, ter::kStyleBold);
    EXPECT_EQ(doc.Font(doc.At(5).font).points, 14);
    EXPECT_EQ(doc.Font(doc.At(0).font).style, 0);
}

// "type" into an editor clicks into it: the caret goes to the end of its text (inside the label's
// cell), wherever it stood, so the words follow the stored text.
TEST_F(DesignTest, TypingIntoTheEditorGoesOnAtTheEndOfItsText) {
    Form();
    ASSERT_TRUE(forms::RunSessionScript("type frmLabelTest.TER(1) \"Kelto{Enter}Label\"\n", nullptr).ok);
    Ed().Kit().SetCaret(0);  // as a page leaves it after loading its stored text
    const auto result = forms::RunSessionScript("type frmLabelTest.TER(1) \" Street\"\n", nullptr);
    ASSERT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(Shown(), "Kelto/Label Street|#=/");
}
