// Reading session scripts: every kind of line, and malformed lines reported with their number.
#include <gtest/gtest.h>

#include "platform/operator/script.h"

namespace {

op::Step One(const std::string& line) {
    op::ParsedScript p = op::ParseScript(line);
    EXPECT_FALSE(p.error.has_value()) << line << ": " << (p.error ? p.error->message : "");
    EXPECT_EQ(p.steps.size(), 1u) << line;
    return p.steps.empty() ? op::Step{} : p.steps[0];
}

TEST(ScriptParse, ActionsAndTheirTargets) {
    op::Step s = One("  click frm04.opt(1)   # the second option");
    EXPECT_EQ(s.verb, "click");
    EXPECT_EQ(s.form, "frm04");
    EXPECT_EQ(s.control, "opt");
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.source, "click frm04.opt(1)   # the second option");
    EXPECT_EQ(s.kind, op::StepKind::Action);

    s = One("click frm10.picView 1200 840.5");
    EXPECT_TRUE(s.hasPoint);
    EXPECT_FLOAT_EQ(s.y, 840.5f);

    s = One("choose frm02.List1 \"KT-1021\t\"\"Easy\"\" labels\"");
    EXPECT_EQ(s.text, "KT-1021\t\"Easy\" labels");
    EXPECT_EQ(One("choose frm02.List1 3").number, 3);

    s = One("type frm08.txtFile \"My list{Enter}\"");
    EXPECT_EQ(s.Target(), "frm08.txtFile");
    EXPECT_EQ(s.text, "My list{Enter}");
    EXPECT_EQ(One("type \"^c\"").form, "");
    EXPECT_EQ(One("untick frm07.chkShowHelp").verb, "untick");
    EXPECT_EQ(One("scroll frm16.VScroll1 3").number, 3);
    EXPECT_EQ(One("close frm03").form, "frm03");
    EXPECT_DOUBLE_EQ(One("wait 1.5").seconds, 1.5);
}

TEST(ScriptParse, AnswersAndExpectations) {
    op::Step s = One("answer yes \"Do you want to cancel\"");
    EXPECT_EQ(s.kind, op::StepKind::Answer);
    EXPECT_EQ(s.answer.result, 6);
    EXPECT_EQ(s.answer.expectText, "Do you want to cancel");
    EXPECT_EQ(s.answer.afterSeconds, 0);
    s = One("answer OK \"Found\" after 2.5");
    EXPECT_EQ(s.answer.expectText, "Found");
    EXPECT_EQ(s.answer.afterSeconds, 2.5);
    EXPECT_EQ(One("answer No after 4").answer.afterSeconds, 4);
    s = One("expect message \"not found\"");
    EXPECT_EQ(s.kind, op::StepKind::Answer);
    EXPECT_TRUE(s.answerDefault);
    EXPECT_EQ(One("file cancel").answer.result, 2);
    EXPECT_EQ(One("dialog WordQueryOptions OK \"x\"").answer.kind, "WordQueryOptions");
    s = One("expect no page frm02");
    EXPECT_EQ(s.kind, op::StepKind::Expect);
    EXPECT_EQ(s.what, "no page");
    EXPECT_EQ(One("expect text frm01.lbl(2) \"2.11\"").index, 2);
    EXPECT_EQ(One("expect ended").what, "ended");
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    op::ParsedScript p =
        op::ParseScript("# a session\r\n\r\nclick a.b\r\n   \r\n  # more\r\nexpect page a\r\n");
    ASSERT_FALSE(p.error.has_value());
    ASSERT_EQ(p.steps.size(), 2u);
    EXPECT_EQ(p.steps[0].line, 3);
    EXPECT_EQ(p.steps[1].line, 6);
}

TEST(ScriptParse, MalformedLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"click a.b\nclik a.b\n", 2, "unknown action \"clik\""},
        {"choose a.list\n", 1, "choose"},
        {"type a.b \"unclosed\n", 1, "not closed"},
        {"click a.b(x)\n", 1, "not a whole number"},
        {"answer Maybe\n", 1, "unknown button \"Maybe\""},
        {"answer OK after\n", 1, "after <seconds>"},
        {"answer OK after -1\n", 1, "from 0 to 3600"},
        {"answer OK found\n", 1, "in quotes"},
        {"answer OK after 2 \"late text\"\n", 1, "unexpected \"late text\""},
        {"\n\nexpect colour a.b\n", 3, "unknown expectation"},
        {"tick frm07\n", 1, "names no control"},
        {"close frm03.cmdNext\n", 1, "takes a form"},
        {"wait soon\n", 1, "wait <seconds>"},
        {"click a.b 10\n", 1, "two numbers"},
        {"choose a.l 1 2\n", 1, "unexpected \"2\""},
        // Numbers out of range or not finite fail at their line instead of overflowing.
        {"click a.b(99999999999999999999)\n", 1, "from 0 to 32767"},
        {"choose a.l 40000\n", 1, "0 to 32767"},
        {"scroll a.v -99999999999\n", 1, "from -32768 to 32767"},
        {"wait nan\n", 1, "wait <seconds>"},
        {"wait 1e308\n", 1, "from 0 to 3600"},
        {"click a.b inf 3\n", 1, "two numbers"},
    };
    for (const Case& c : cases) {
        op::ParsedScript p = op::ParseScript(c.text);
        ASSERT_TRUE(p.error.has_value()) << c.text;
        EXPECT_EQ(p.error->line, c.line) << c.text;
        EXPECT_NE(p.error->message.find(c.says), std::string::npos) << c.text << " -> " << p.error->message;
        EXPECT_TRUE(p.steps.empty());
    }
}

TEST(ScriptParse, MessagesShowControlCharactersAndCutLongWords) {
    const std::string longWord(5000, 'x');
    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"cl\x01ick a.b\n", "unknown action \"cl\\x01ick\""},
        {"answer Y\x1B[2Jes\n", "unknown button \"Y\\x1B[2Jes\""},
        {"click a\x7F.b\n", "\"a\\x7F.b\" is not a form"},
        {"expect \x0B\f\n", "unknown expectation \"\\x0B\\x0C\""},
        {longWord + "\n", "unknown action \"" + longWord.substr(0, 80) + "...\""},
    };
    for (const Case& c : cases) {
        op::ParsedScript p = op::ParseScript(c.text);
        ASSERT_TRUE(p.error.has_value()) << c.says;
        EXPECT_NE(p.error->message.find(c.says), std::string::npos) << p.error->message;
        EXPECT_LT(p.error->message.size(), 200u);
    }
}

TEST(ScriptParse, ButtonNames) {
    EXPECT_EQ(op::ButtonNumber("OK"), 1);
    EXPECT_EQ(op::ButtonNumber("retry"), 4);
    EXPECT_EQ(op::ButtonNumber("No"), 7);
    EXPECT_EQ(op::ButtonNumber("Maybe"), 0);
    EXPECT_EQ(op::ButtonsOfSet(3), (std::vector<int>{6, 7, 2}));
}

}  // namespace
