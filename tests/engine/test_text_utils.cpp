/*
 * Checks the text helpers on small inputs: cutting tokens off the front of a list in place,
 * replacing and counting matches without overlap, and taking the first parenthesised part, along
 * with their empty-separator, missing-match and embedded-NUL cases.
 */
#include <gtest/gtest.h>

#include "engine/wz_Kelto.h"

using namespace kelto;

namespace {
// A single NUL character, used as a separator to show the helpers treat embedded zero bytes as
// ordinary characters rather than as the end of the text.
const std::string Z(1, '\0');
const std::string ONE(1, '\1');
}  // namespace

TEST(CutToken, SplitsOffTokensInTurn) {
    std::string list = "a" + Z + "b";
    EXPECT_EQ(CutToken(list, Z), "a");
    EXPECT_EQ(CutToken(list, Z), "b");
    // Once the list is used up, further cuts return an empty token and leave the list empty.
    EXPECT_EQ(CutToken(list, Z), "");
    EXPECT_EQ(list, "");

    std::string t = "a\tb";
    EXPECT_EQ(CutToken(t, "\t"), "a");
    EXPECT_EQ(t, "b");
}

TEST(CutToken, AbsentOrEmptySeparatorReturnsAll) {
    std::string t = "abc";
    EXPECT_EQ(CutToken(t, ";"), "abc");
    EXPECT_EQ(t, "");
    std::string u = "abc";
    EXPECT_EQ(CutToken(u, ""), "abc");
    EXPECT_EQ(u, "");
}

TEST(ReplaceAll, Cases) {
    struct Case {
        std::string text, find, repl, want;
    } cases[] = {
        {Z + Z + Z, Z, ONE, ONE + ONE + ONE},
        {"a", "a", "aa", "aa"},  // the inserted text is never searched again
        {"abab", "ab", "", ""},
        {"xyz", "q", "r", "xyz"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},  // an empty find changes nothing and ends
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.repl), c.want) << c.text;
}

TEST(CountOccurrences, CountsWithoutOverlap) {
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("aaa", "aa"), 1);
    EXPECT_EQ(CountOccurrences("abc", "d"), 0);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
}

TEST(GetParenText, FirstParenthesisedPart) {
    EXPECT_EQ(GetParenText("Microsoft Access Driver (*.mdb)"), "*.mdb");
    EXPECT_EQ(GetParenText("Text (*.txt; *.csv) (x)"), "*.txt; *.csv");
    EXPECT_EQ(GetParenText("none"), "");
    EXPECT_EQ(GetParenText(") before ("), "");
}
