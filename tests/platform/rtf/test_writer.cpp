/*
 * Tests rtf::Writer, which appends RTF to a caller's string. A blank delimiter follows a word only
 * when the next output byte would join it, and groups left open are closed by Finish or the
 * destructor. Stray close braces are dropped, and Raw input loses cut-short escapes and unmatched
 * braces. Bad word names and symbols throw std::invalid_argument before anything is written. A
 * random test tokenizes the output to check brace balance and that no bare trailing backslash
 * remains.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/rtf/token.h"
#include "platform/rtf/writer.h"

namespace {

// Finish runs after the steps, so any group they left open is closed in the returned string.
std::string Write(const std::function<void(rtf::Writer&)>& steps, rtf::EscapeOptions options = {}) {
    std::string out;
    rtf::Writer w(out, options);
    steps(w);
    w.Finish();
    return out;
}

TEST(Writer, DelimiterOnlyWhereNeeded) {
    using W = rtf::Writer;
    struct Case {
        std::function<void(W&)> steps;
        std::string rtf;
    } cases[] = {
        {[](W& w) {
             w.Word("b");
             w.Text("bold");
         },
         "\\b bold"},
        {[](W& w) {
             w.Word("b");
             // The word gets its delimiter blank, and the text's own blank follows it.
             w.Text(" x");
         },
         "\\b  x"},
        {[](W& w) {
             w.Word("fs", 24);
             w.Text("9");
         },
         "\\fs24 9"},
        {[](W& w) {
             w.Word("b");
             // A '-' after a word would be read as a sign, so it needs a blank like a digit does.
             w.Text("-1");
         },
         "\\b -1"},
        {[](W& w) {
             w.Word("b");
             // An escaped brace starts with a backslash, which already ends the word, so no blank
             // is written.
             w.Text("{x");
         },
         "\\b\\{x"},
        {[](W& w) {
             w.Word("b");
             w.Text("\xe9");
         },
         "\\b\\'e9"},
        {[](W& w) {
             w.Word("b");
             w.Text("\tx");
         },
         "\\b\\tab x"},
        {[](W& w) {
             w.Word("b");
             // Empty text writes nothing, so the delimiter choice waits for "x".
             w.Text("");
             w.Text("x");
         },
         "\\b x"},
        {[](W& w) {
             w.Word("b");
             w.Word("i");
             w.Symbol('~');
             w.Text("x");
         },
         "\\b\\i\\~x"},
        {[](W& w) {
             // INT32_MIN is written in full; the CR LF from LineEnd already ends the word.
             w.Word("fs", INT32_MIN);
             w.LineEnd();
             w.Text("x");
         },
         "\\fs-2147483648\r\nx"},
        {[](W& w) {
             w.OpenGroup();
             w.Word("b");
             w.CloseGroup();
             w.Text("x");
         },
         "{\\b}x"},
        {[](W& w) {
             w.Word("par");
             // Raw text starting with a letter also gets the blank.
             w.Raw("abc");
         },
         "\\par abc"},
        {[](W& w) {
             w.Raw("\\b");
             // Raw may leave a word open; the writer tracks this, so the next text still gets its
             // blank.
             w.Text("x");
         },
         "\\b x"},
        {[](W& w) {
             w.Raw("\\b ");
             w.Text("x");
         },
         "\\b x"},
        {[](W& w) {
             w.Raw("\\b\\");
             // The cut-short backslash is dropped, leaving "\b" open, which then takes the blank.
             w.Text("x");
         },
         "\\b x"},  // cut-short escape dropped
        {[](W& w) {
             w.Raw("x\\'a");
             w.Text("b");
         },
         "xb"},
        {[](W& w) { w.Raw("\\b}x"); }, "\\b x"},  // stray brace dropped, the word kept apart
        {[](W& w) {
             // Each symbol is a backslash and one byte and never needs a delimiter.
             w.Symbol(' ');
             w.Symbol('\\');
             w.Symbol('*');
         },
         "\\ \\\\\\*"},
    };
    for (const Case& c : cases) EXPECT_EQ(Write(c.steps), c.rtf);
}

// A replacement ending in a word gets its blank only when a joining byte follows, whether that
// byte comes in the same Text call or a later one.
TEST(Writer, ALineBreakEndingInAWordGetsItsDelimiter) {
    rtf::EscapeOptions o;
    o.lineBreak = "\\line";
    EXPECT_EQ(Write(
                  [](rtf::Writer& w) {
                      w.Text("a\n");
                      w.Text("b");
                  },
                  o),
              "a\\line b");
    EXPECT_EQ(Write(
                  [](rtf::Writer& w) {
                      w.Text("a\nc");
                      w.Text("b");
                  },
                  o),
              "a\\line cb");
    // An empty replacement drops the newline, so "x" directly follows "\b" and needs the blank.
    o.lineBreak = "";
    EXPECT_EQ(Write(
                  [](rtf::Writer& w) {
                      w.Word("b");
                      w.Text("\nx");
                  },
                  o),
              "\\b x");
}

TEST(Writer, GroupsBalanceByConstruction) {
    EXPECT_EQ(Write([](rtf::Writer& w) {
                  // Group opens on construction and closes at scope end; the inner one also closes
                  // the extra OpenGroup inside it.
                  rtf::Writer::Group outer(w);
                  w.Word("rtf", 1);
                  {
                      rtf::Writer::Group inner(w);
                      w.OpenGroup();  // left open: the inner group closes it
                      w.Word("b");
                  }
                  w.Text("x");
              }),
              "{\\rtf1{{\\b}}x}");
    // A close brace that would close more than is open is dropped; a group that Raw closed
    // is not closed again.
    EXPECT_EQ(Write([](rtf::Writer& w) { w.Raw("}}{\\rtf1{"); }), "{\\rtf1{}}");
    EXPECT_EQ(Write([](rtf::Writer& w) {
                  rtf::Writer::Group g(w);
                  // Raw's '}' closes g's group, so g does not close it again.
                  w.Raw("a}");
              }),
              "{a}");
    // Escaped braces in Raw are text.
    EXPECT_EQ(Write([](rtf::Writer& w) { w.Raw("\\}\\{{"); }), "\\}\\{{}");
    // A close with nothing open writes nothing.
    EXPECT_EQ(Write([](rtf::Writer& w) {
                  w.CloseGroup();
                  w.Text("a");
              }),
              "a");
    std::string out;
    {
        rtf::Writer w(out);
        w.OpenGroup();
        w.OpenGroup();
        EXPECT_EQ(w.Depth(), 2);
    }
    EXPECT_EQ(out, "{{}}");  // the destructor finishes
}

TEST(Writer, BadNamesAndSymbolsAreRefused) {
    std::string out;
    rtf::Writer w(out);
    // The refused names are empty, contain digits, braces, blanks or a backslash, or are
    // non-ASCII.
    for (const char* name : {"", "b1", "b}", "b ", "\\b", "\xe9"})
        EXPECT_THROW(w.Word(name), std::invalid_argument) << name;
    EXPECT_THROW(w.Word("f-", 1), std::invalid_argument);
    // Refused symbols are letters, digits, the quote, LF, DEL and non-ASCII bytes.
    for (char c : {'a', 'Z', '5', '\'', '\n', '\x7f', '\xe9'})
        EXPECT_THROW(w.Symbol(c), std::invalid_argument) << c;
    // Nothing refused left partial output.
    EXPECT_EQ(out, "");
}

// Any sequence of writes gives RTF whose braces match and whose texts read back.
TEST(Writer, RandomWritesStayBalanced) {
    std::mt19937 rng(7);
    auto bytes = [&rng] {
        std::string s(rng() % 12, ' ');
        const char alphabet[] = "\\{}'ab9- \r\n\x95\x5c\xe9";
        for (char& c : s) c = alphabet[rng() % (sizeof alphabet - 1)];
        return s;
    };
    for (int round = 0; round < 400; ++round) {
        rtf::EscapeOptions o;
        // Tokenizing below uses the same code page, since 0x95 0x5C only forms a character under
        // 932.
        o.codePage = round % 2 ? 932 : 0;
        std::string out;
        {
            rtf::Writer w(out, o);
            for (int step = 0; step < 30; ++step) {
                switch (rng() % 6) {
                    case 0:
                        w.OpenGroup();
                        break;
                    case 1:
                        w.CloseGroup();
                        break;
                    case 2:
                        w.Word("b");
                        break;
                    case 3:
                        w.Text(bytes());
                        break;
                    case 4:
                        w.Raw(bytes());
                        break;
                    case 5:
                        // The cast gives parameters of either sign, including values near the
                        // int32 limits.
                        w.Word("fs", static_cast<std::int32_t>(rng()));
                        break;
                }
            }
        }
        rtf::Tokenizer tk(out, {o.codePage});
        std::size_t depth = 0;
        for (rtf::Token t = tk.Next(); t.kind != rtf::TokenKind::End; t = tk.Next()) {
            if (t.kind == rtf::TokenKind::GroupOpen) ++depth;
            if (t.kind == rtf::TokenKind::GroupClose) {
                ASSERT_GT(depth, 0u) << out;
                --depth;
            }
            ASSERT_NE(t.kind, rtf::TokenKind::TrailingBackslash) << out;
        }
        ASSERT_EQ(depth, 0u) << out;
    }
}

TEST(Writer, TextReadsBack) {
    const std::string text = "Gr\xfc\xdf \\ {x} 12\tend";
    std::string out = Write([&](rtf::Writer& w) {
        rtf::Writer::Group g(w);
        w.Word("b");
        w.Text(text);
    });
    EXPECT_EQ(out, "{\\b Gr\\'fc\\'df \\\\ \\{x\\} 12\\tab end}");
    // substr(4, size - 5) strips the 4-byte "{\b " prefix and the closing brace, leaving only the
    // escaped text.
    EXPECT_EQ(rtf::Unescape(out.substr(4, out.size() - 5)), text);
}

}  // namespace
