// Whole runs of the program through the session scripts of walks/: identical labels on each
// kind of product, from the welcome page to Finish, leave one label document holding the text
// typed on the one-label page.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Fields.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "platform/operator/script.h"
#include "platform/system/helpviewer.h"
#include "platform/system/locale.h"
#include "platform/word/control.h"
#include "tests/app/walk_support.h"

using namespace kelto;

namespace {

class Walks : public walktest::WalkTest, public testing::WithParamInterface<walktest::WalkCase> {};

TEST_P(Walks, IdenticalLabelsToFinishLeaveOneDocumentWithTheLabelText) {
    Walk(GetParam().script);
    EXPECT_EQ(TrimFixed(gLayout.Code), GetParam().product);
    const std::string rtf = KeptDocument();
    EXPECT_NE(rtf.find("Kelto Pellaren"), std::string::npos);
    EXPECT_NE(rtf.find("12 Harbour Street"), std::string::npos);
}

// Text a script types (UTF-8) under a Greek or Cyrillic keyboard reaches the label document as
// the letters typed: the code page's bytes in a font of the keyboard's character set.
struct KeyboardCase {
    int keyboard;
    const char* typed;
    const char* charset;  // as the document's font table names it
    const char* bytes;    // the text in the document
};
const KeyboardCase kKeyboards[] = {
    {1032, "\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1", "\\fcharset161",
     "\\'ca\\'e1\\'eb\\'e7\\'ec\\'dd\\'f1\\'e1"},
    {1049, "\u041F\u0440\u0438\u0432\u0435\u0442", "\\fcharset204", "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2"},
};

void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << "keyboard " << c.keyboard; }

class KeyboardWalk : public walktest::WalkTest, public testing::WithParamInterface<KeyboardCase> {};

TEST_P(KeyboardWalk, TextTypedUnderTheKeyboardReachesTheDocumentAsTheLettersTyped) {
    sys::SetKeyboardLanguage(GetParam().keyboard);
    std::string script =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/" + walksFolder + "/plain.txt");
    const std::string typed = "Kelto Pellaren{Enter}12 Harbour Street";
    script.replace(script.find(typed), typed.size(), GetParam().typed);
    WalkScript(script);
    const std::string rtf = KeptDocument();
    EXPECT_NE(rtf.find(GetParam().charset), std::string::npos);
    EXPECT_NE(rtf.find(GetParam().bytes), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(GreekAndCyrillic, KeyboardWalk, testing::ValuesIn(kKeyboards),
                         [](const auto& info) { return std::to_string(info.param.keyboard); });

// The address book the installer registers lists and reads on an installed machine: the
// contacts file in the documents folder, exported with a byte-order mark.
class AddressBookWalk : public walktest::WalkTest {};

TEST_F(AddressBookWalk, TheAddressBookGivesTheFieldLayoutPageItsFields) {
    testsupport::WriteMachineFile(word::AddressBookPath(),
                                  "\xEF\xBB\xBF"
                                  "First Name,Last Name,Business City\r\n"
                                  "Ann,Lee,Boston\r\nBob,Day,Austin\r\n");
    Walk("address_book.txt");
    EXPECT_EQ(gDataSource, "Personal Address Book");
    EXPECT_EQ(gDataQuery, "pab");
    ASSERT_EQ(gFieldCount, 3);
    EXPECT_EQ(gFields[0].Name, "First_Name");
    EXPECT_EQ(gFields[0].Value, "Ann");
    EXPECT_EQ(gFields[2].Name, "Business_City");
}

// Help that F1 opens on a page goes when the page goes (Next from the one-label page leaves no
// label-text topic over the finish page), and when the wizard is cancelled.
class HelpWalk : public walktest::WalkTest {};

TEST_F(HelpWalk, HelpThatF1OpensGoesWithItsPageAndWithCancel) {
    const std::string script =
        "expect page frm01\nclick frm01.cmdNext\nexpect page frm02\nchoose frm02.List1 \"KP-1030\"\n"
        "click frm02.cmdNext\nexpect page frm03\nclick frm03.opt(3)\nclick frm03.cmdNext\n"
        "expect page frm06\ntype frm06.TER(1) \"Kelto Pellaren{F1}\"\nclick frm06.cmdNext\n"
        "expect page frm07\ntype \"{F1}\"\nclick frm07.cmdCancel\nanswer Yes \"quit\"\nexpect ended\n";
    // The topic the help window shows before each step ("" while help is closed).
    std::vector<std::string> shown;
    op::WatchSteps([&shown](const op::Step& step) {
        const sys::HelpTopic* topic = sys::ShownHelpTopic();
        shown.push_back(step.source + ": " + (topic ? std::to_string(topic->context) : ""));
    });
    WalkScript(script);
    op::WatchSteps(nullptr);
    const std::vector<std::string> expected = {"click frm06.cmdNext: 1060",
                                               "expect page frm07: ", "click frm07.cmdCancel: 1070"};
    for (const std::string& line : expected) {
        EXPECT_EQ(std::count(shown.begin(), shown.end(), line), 1) << line;
    }
    EXPECT_EQ(sys::HelpWindow(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ToFinish, Walks, testing::ValuesIn(walktest::WalksToFinish()),
                         [](const auto& info) { return walktest::CaseName(info.param); });

}  // namespace
