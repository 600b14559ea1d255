// The operator: answers queued in code, answer steps of a script, and the failures that name
// the question and the line.
#include <gtest/gtest.h>

#include "platform/operator/operator.h"
#include "platform/operator/script.h"

namespace {

class OperatorTest : public ::testing::Test {
protected:
    void SetUp() override { op::ResetOperatorState(); }
    void TearDown() override { op::ResetOperatorState(); }

    static op::Shown Box(const std::string& text, int buttons = 0, int defaultButton = 1) {
        op::Shown q;
        q.kind = "MsgBox";
        q.text = text;
        q.buttons = buttons;
        q.defaultButton = defaultButton;
        return q;
    }
};

TEST_F(OperatorTest, QueuedAnswersAreTakenInOrderAndRecorded) {
    op::QueueMsgBoxAnswer(6, "cancel");
    op::QueueMsgBoxAnswer(1);
    EXPECT_EQ(op::Ask(Box("Do you want to cancel?", 4)).result, 6);
    EXPECT_EQ(op::Ask(Box("Done")).result, 1);
    ASSERT_EQ(op::History().size(), 2u);
    EXPECT_EQ(op::History()[0].answer, 6);
    EXPECT_EQ(op::History()[1].text, "Done");
    EXPECT_EQ(op::PendingAnswers(), 0u);
}

TEST_F(OperatorTest, AnAnswerThatDoesNotFitIsAnUnexpectedQuestionNamingIt) {
    op::QueueMsgBoxAnswer(6, "cancel");
    try {
        op::Ask(Box("Disk full"));
        FAIL() << "no exception";
    } catch (const op::UnexpectedQuestion& e) {
        EXPECT_NE(std::string(e.what()).find("Disk full"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("does not fit"), std::string::npos);
    }
    // The handler of a test harness answers instead.
    op::SetUnexpectedHandler([](const op::Shown& q) {
        op::Answer a;
        a.result = 2;
        return a;
    });
    op::ClearHistory();
    EXPECT_EQ(op::Ask(Box("Other")).result, 2);
}

TEST_F(OperatorTest, DialogsCarryFieldsBothWays) {
    op::Answer a;
    a.kind = "WordMergeOptions";
    a.result = 1;
    a.fields["sort"] = "Name";
    op::QueueAnswer(a);
    op::Shown q;
    q.kind = "WordMergeOptions";
    q.fields["source"] = "C:\\list.doc";
    EXPECT_EQ(op::Ask(q).fields.at("sort"), "Name");
    EXPECT_EQ(op::LastShown()->fields.at("source"), "C:\\list.doc");
}

TEST_F(OperatorTest, ScriptAnswersAreCheckedAgainstTheQuestion) {
    ASSERT_TRUE(op::QueueScript("answer No \"cancel\"\nexpect message \"saved\"\nanswer Retry\n"));
    EXPECT_EQ(op::Ask(Box("Do you want to CANCEL the wizard?", 4)).result, 7);
    // "expect message" takes the default button, as Enter would.
    EXPECT_EQ(op::Ask(Box("The list was saved.", 4, 2)).result, 7);
    try {
        op::Ask(Box("Proceed?", 4));
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_EQ(f.line, 3);
        EXPECT_NE(f.message.find("has the buttons Yes and No"), std::string::npos) << f.message;
    }
    // Once failed, every further question raises the same failure.
    EXPECT_THROW(op::Ask(Box("Anything")), op::ScriptFailure);
    ASSERT_TRUE(op::FirstFailure().has_value());
    EXPECT_EQ(op::FirstFailure()->line, 3);
}

TEST_F(OperatorTest, ScriptAnswerOfTheWrongKindOrTextFailsAtItsLine) {
    ASSERT_TRUE(op::QueueScript("# first\n\nfile \"C:\\a.csv\"\n"));
    try {
        op::Ask(Box("Hello"));
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_EQ(f.line, 3);
        EXPECT_NE(f.message.find("expected a file dialog"), std::string::npos) << f.message;
    }
    op::ResetOperatorState();
    ASSERT_TRUE(op::QueueScript("answer OK \"not found\"\n"));
    try {
        op::Ask(Box("The file exists"));
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_EQ(f.line, 1);
        EXPECT_NE(f.message.find("does not contain \"not found\""), std::string::npos) << f.message;
    }
}

TEST_F(OperatorTest, FileAndPopupStepsAnswerTheirDialogs) {
    ASSERT_TRUE(op::QueueScript("file \"Z:\\tmp\\a.csv\"\nfile cancel\npopup \"Copy\"\n"));
    op::Shown open;
    open.kind = "FileOpen";
    op::Answer a = op::Ask(open);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.value, "Z:\\tmp\\a.csv");
    open.kind = "FileSave";
    EXPECT_EQ(op::Ask(open).result, 2);
    op::Shown menu;
    menu.kind = "PopupMenu";
    EXPECT_EQ(op::Ask(menu).value, "Copy");
}

TEST_F(OperatorTest, AnAnswerStepNoQuestionTookFailsWhenTheNextActionIsDue) {
    ASSERT_TRUE(op::QueueScript("click frm01.cmdNext\nanswer Yes\nclick frm02.cmdNext\n"));
    auto first = op::NextAction();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Target(), "frm01.cmdNext");
    try {
        op::NextAction();
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_EQ(f.line, 2);
        EXPECT_NE(f.message.find("a message box was expected, but none was shown"), std::string::npos)
            << f.message;
    }
}

TEST_F(OperatorTest, AFailureQuotesItsLineReadably) {
    const std::string longText(3000, 'y');
    ASSERT_TRUE(op::QueueScript("answer Yes \"" + longText + "\x01\"\n"));
    try {
        op::NextAction();
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_EQ(
            f.message.find("answer Yes \"" + longText.substr(0, 68) + "...: a message box was expected"), 0u)
            << f.message;
    }
    op::ResetOperatorState();
    ASSERT_TRUE(op::QueueScript("answer OK \"a\tb\x02\"\n"));
    try {
        op::Ask(Box("something else"));
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_NE(
            f.message.find(
                "answer OK \"a\\tb\\x02\": the message \"something else\" does not contain \"a\\tb\\x02\""),
            std::string::npos)
            << f.message;
    }
}

TEST_F(OperatorTest, AQuestionDuringAStepThatNothingFitsFailsAtTheStepsLine) {
    ASSERT_TRUE(op::QueueScript("\n\nclick frm01.cmdNext\n"));
    auto step = op::NextAction();
    ASSERT_TRUE(step.has_value());
    op::StepScope scope(*step);
    op::SetUnexpectedHandler([](const op::Shown&) { return op::Answer{}; });  // not used in a step
    try {
        op::Ask(Box("Cannot find resource string ID #1003"));
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_EQ(f.line, 3);
        EXPECT_EQ(f.what(),
                  std::string("line 3: unexpected MsgBox \"Cannot find resource string ID #1003\""));
    }
}

TEST_F(OperatorTest, WaitingForInputWithoutStepsAsksTheHarnessOrFails) {
    op::Shown q;
    q.kind = "Input";
    q.text = "frmFind waits for input (shown modally)";
    EXPECT_THROW(op::AskForInput(q), op::UnexpectedQuestion);
    op::SetUnexpectedHandler([](const op::Shown&) {
        op::Answer a;
        a.result = 2;
        return a;
    });
    EXPECT_EQ(op::AskForInput(q).result, 2);
    op::SetSessionActive(true);
    try {
        op::AskForInput(q);
        FAIL() << "no failure";
    } catch (const op::ScriptFailure& f) {
        EXPECT_NE(f.message.find("the script ends while frmFind waits"), std::string::npos) << f.message;
    }
}

}  // namespace
