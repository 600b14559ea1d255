/*
 * Tests the RTF tokenizer. Describe turns each token into a short word, so a whole token sequence
 * can be checked as one string: control words, symbols, hex escapes, text runs, line ends and
 * damaged input. Other tests pin down saturating word parameters, lead-byte ranges per code page,
 * and GroupEnd and FindWord with and without a double-byte code page. They also cover the
 * Tokenizer's depth, SkipGroup, Peek and Seek. CheckTokensTile then asserts layout invariants on
 * every prefix of a sample and on random bytes, in both single-byte and code page 932 reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/rtf/token.h"

namespace {

using rtf::TokenKind;

// The tokens of text, one short word each: "{", "}", "W:name", "W:name=12", a trailing "_"
// for a word's blank delimiter, "S:~", "H:e9", "B:\'a", "T:abc", "L:2" (line ends), "\$".
std::string Describe(std::string_view text, rtf::Options options = {}) {
    // Lowercase digit table, so the escapes "\'E9" and "\'e9" both describe as H:e9 (0xE9 >> 4 is
    // 14, giving 'e'; 0xE9 & 15 is 9).
    static const char* hex = "0123456789abcdef";
    std::string out;
    rtf::Tokenizer tk(text, options);
    // The loop stops at the first End token, so the End case below only completes the switch.
    for (rtf::Token t = tk.Next(); t.kind != TokenKind::End; t = tk.Next()) {
        if (!out.empty()) out += ' ';
        // The token's own bytes, from begin for size() bytes; BadHex and Text are shown verbatim
        // because they carry no decoded value.
        const std::string raw(text.substr(t.begin, t.size()));
        switch (t.kind) {
            case TokenKind::GroupOpen:
                out += '{';
                break;
            case TokenKind::GroupClose:
                out += '}';
                break;
            case TokenKind::Word:
                out += "W:" + std::string(t.name);
                if (t.hasParam) out += "=" + std::to_string(t.param);
                if (t.delimited) out += '_';
                break;
            case TokenKind::Symbol:
                out += "S:" + std::string(t.name);
                break;
            case TokenKind::HexByte:
                out += std::string("H:") + hex[t.byte >> 4] + hex[t.byte & 15];
                break;
            case TokenKind::BadHex:
                out += "B:" + raw;
                break;
            case TokenKind::Text:
                out += "T:" + raw;
                break;
            case TokenKind::LineEnd:
                // The size is the byte count of the line-end token: the cases show CR LF and also
                // LF LF as one token of 2, and a lone CR as 1.
                out += "L:" + std::to_string(t.size());
                break;
            case TokenKind::TrailingBackslash:
                out += "\\$";
                break;
            case TokenKind::End:
                break;
        }
    }
    return out;
}

// W:name=N shows a parameter and a trailing "_" the one blank eaten as delimiter; in "\b  x" the
// second blank stays text.
TEST(Tokens, KindsAndBoundaries) {
    struct Case {
        std::string text, tokens;
    } cases[] = {
        {"{\\rtf1\\ansi Hello}", "{ W:rtf=1 W:ansi_ T:Hello }"},
        {"\\pard\\par x", "W:pard W:par_ T:x"},
        {"\\b  x", "W:b_ T: x"},                  // only one blank belongs to the word
        {"\\li-720\\b-x", "W:li=-720 W:b T:-x"},  // '-' without digit is text
        {"\\fs24a", "W:fs=24 T:a"},
        {"\\\\\\{\\}\\~\\-\\*\\ \\_", "S:\\ S:{ S:} S:~ S:- S:* S:  S:_"},
        {"\\'e9\\'E9\\'00", "H:e9 H:e9 H:00"},
        {"a\r\nb\n\nc\r", "T:a L:2 T:b L:2 T:c L:1"},
        {"", ""},
        // Damaged input.
        {"\\", "\\$"},
        {"ab\\", "T:ab \\$"},
        {"\\'", "B:\\'"},
        {"\\'a", "B:\\'a"},
        {"\\'a}", "B:\\'a }"},  // a cut escape never swallows a brace
        {"\\'g1", "B:\\' T:g1"},
        {"\\'{}", "B:\\' { }"},
        {"\\b-", "W:b T:-"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(c.text), c.tokens) << c.text;
}

// Parameters clamp to the int32 range instead of wrapping, and 400 leading zeros before 12 still
// give 12, so digit count alone never clamps.
TEST(Tokens, NumbersSaturate) {
    struct Case {
        std::string text;
        std::int32_t param;
    } cases[] = {
        {"\\fs2147483647", INT32_MAX},
        {"\\fs2147483648", INT32_MAX},
        {"\\fs-2147483648", INT32_MIN},
        {"\\fs-2147483649", INT32_MIN},
        {"\\fs" + std::string(400, '9'), INT32_MAX},
        {"\\fs-" + std::string(400, '9'), INT32_MIN},
        {"\\fs" + std::string(400, '0') + "12", 12},
        {"\\fs-0", 0},
    };
    for (const Case& c : cases) {
        // TokenAt reads the one token at offset 0; the appended " x" gives the word a blank
        // delimiter, which is why end is the text size plus one.
        rtf::Token t = rtf::TokenAt(c.text + " x", 0);
        EXPECT_EQ(t.kind, TokenKind::Word);
        EXPECT_TRUE(t.hasParam);
        EXPECT_EQ(t.param, c.param) << c.text;
        EXPECT_EQ(t.end, c.text.size() + 1) << c.text;  // all digits and the blank
    }
}

// For 932 the cases show 0x81..0x9F and 0xE0..0xFC as lead bytes, with 0xA0..0xDF single; 936
// leads reach 0xFE; code pages 1252 and 0 have none.
TEST(Tokens, LeadBytesOfDoubleByteCodePages) {
    struct Case {
        int codePage;
        unsigned char c;
        bool lead;
    } cases[] = {
        {932, 0x80, false}, {932, 0x81, true}, {932, 0x9F, true},  {932, 0xA0, false},  {932, 0xDF, false},
        {932, 0xE0, true},  {932, 0xFC, true}, {932, 0xFD, false}, {936, 0x81, true},   {936, 0xFE, true},
        {936, 0xFF, false}, {949, 0xA1, true}, {950, 0x80, false}, {1252, 0x81, false}, {0, 0xE0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtf::IsLeadByte(c.codePage, c.c), c.lead) << c.codePage << " " << int(c.c);
}

TEST(Tokens, TrailByteIsNeverBackslashOrBrace) {
    // Options is built from the code page alone here and below.
    const rtf::Options sjis{932};
    // 0x83 0x7B and 0x83 0x7D are characters; 0x95 0x5C too.
    const std::string text = "{\x83\x7b\x95\x5c\x83\x7d}";
    EXPECT_EQ(Describe(text, sjis), "{ T:\x83\x7b\x95\x5c\x83\x7d }");
    // With 932 each 0x7B, 0x7D and 0x5C follows a lead byte, so only the final byte closes the
    // group.
    EXPECT_EQ(rtf::GroupEnd(text, 0, sjis), text.size() - 1);
    const std::string closing = "{\x83\x7d\x95\x5c}}";
    // Bytes 1-2 and 3-4 pair up as characters under 932, so the '}' at 5 closes; read as single
    // bytes, the 0x7D at 2 closes first.
    EXPECT_EQ(rtf::GroupEnd(closing, 0, sjis), 5u);
    EXPECT_EQ(rtf::GroupEnd(closing, 0), 2u);  // read as single bytes, 0x7D closes the group
    // A lead byte with no trail after it stands alone; CR is no trail byte.
    EXPECT_EQ(Describe("a\x83", sjis), "T:a\x83");
    // CR cannot be a trail byte, so 0x83 stands alone and the CR still ends the line.
    EXPECT_EQ(Describe("\x83\r}", sjis), "T:\x83 L:1 }");
    // Under 932, 0x95 0x5C is one character, so "par" after it is text and the first word is at 5;
    // read as single bytes, it is at 1.
    EXPECT_EQ(rtf::FindWord("\x95\\par\\par", "par", 0, sjis), 5u);
    EXPECT_EQ(rtf::FindWord("\x95\\par\\par", "par"), 1u);
}

// GroupEnd gives the index of the matching '}', or npos. Escaped braces and "\'7d" are data, while
// the bad "\'" before '}' leaves that brace to close.
TEST(Tokens, GroupEnd) {
    struct Case {
        std::string text;
        std::size_t open, end;
    } cases[] = {
        {"{a}", 0, 2},          {"x{a{b}c}d", 1, 7}, {"x{a{b}c}d", 3, 5},  {"{a\\}b}", 0, 5},
        {"{\\\\}", 0, 3},       {"{\\'7d}", 0, 5},   {"{\\'}}", 0, 3},     {"{{}", 0, rtf::npos},  // unclosed
        {"{a\\", 0, rtf::npos}, {"{", 0, rtf::npos}, {"a}", 0, rtf::npos},  // no "{" at open
        {"{}", 5, rtf::npos},                                               // past the end
    };
    for (const Case& c : cases) EXPECT_EQ(rtf::GroupEnd(c.text, c.open), c.end) << c.text << " at " << c.open;
}

// FindWord returns the backslash of a whole control word with that name at or after from; any
// numeric parameter still matches, and "\parx" or a hex-escaped backslash does not.
TEST(Tokens, FindWordWholeWordsOnly) {
    struct Case {
        std::string text, name;
        std::size_t from, at;
    } cases[] = {
        {"\\pard\\par x", "par", 0, 5},
        {"\\\\par \\par", "par", 0, 6},  // escaped backslash: "par" is text
        {"\\par5 x", "par", 0, 0},       // any number
        {"{\\*\\docvar {a}}", "docvar", 0, 3},
        {"\\pa \\parx", "par", 0, rtf::npos},
        {"\\par\\par", "par", 1, 4},
        {"\\'5cpar", "par", 0, rtf::npos},
        {"", "par", 0, rtf::npos},
        {"\\par", "par", 9, rtf::npos},
    };
    for (const Case& c : cases) EXPECT_EQ(rtf::FindWord(c.text, c.name, c.from), c.at) << c.text;
}

// A text ends in an open word when its last control word has no delimiter yet; a blank, escaped
// backslash, hex escape, brace, symbol or bare trailing backslash ends it.
TEST(Tokens, EndsInOpenWord) {
    struct Case {
        std::string rtf;
        bool open;
    } cases[] = {
        {"\\b", true},     {"x\\fs24", true}, {"\\fs-2", true}, {"\\b ", false}, {"\\\\b", false},
        {"x\\'41", false}, {"{\\b}", false},  {"\\~", false},   {"", false},     {"\\b\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(rtf::EndsInOpenWord(c.rtf), c.open) << c.rtf;
    // JoinsWord holds for bytes that would extend or delimit an open word: letters, digits, '-'
    // and the blank.
    for (char c : std::string("aZ09- ")) EXPECT_TRUE(rtf::JoinsWord(c)) << c;
    for (char c : std::string("\\{}'\r\t;\xe9")) EXPECT_FALSE(rtf::JoinsWord(c)) << c;
}

// In the "\dest" group, SkipGroup reads through its nested group (where "\}" is text) to the
// group's own close brace, leaving depth 1 and the position at "x".
TEST(Tokenizer, PositionsDepthAndSkippingADestination) {
    const std::string text = "{\\rtf1{\\*\\dest {a\\}}b}x}";
    rtf::Tokenizer tk(text);
    EXPECT_EQ(tk.Next().kind, TokenKind::GroupOpen);
    EXPECT_EQ(tk.Next().name, "rtf");
    EXPECT_EQ(tk.Next().kind, TokenKind::GroupOpen);
    EXPECT_EQ(tk.Depth(), 2u);
    EXPECT_EQ(tk.Next().name, "*");
    const rtf::Token dest = tk.Next();
    EXPECT_TRUE(dest.IsWord("dest"));
    EXPECT_TRUE(tk.SkipGroup());
    EXPECT_EQ(tk.Depth(), 1u);
    const std::size_t at = tk.Position();
    // Peek returns the next token without moving the position.
    EXPECT_EQ(tk.Peek().begin, at);
    rtf::Token x = tk.Next();
    EXPECT_EQ(x.kind, TokenKind::Text);
    EXPECT_EQ(text.substr(x.begin, x.size()), "x");
    EXPECT_EQ(tk.Next().kind, TokenKind::GroupClose);
    EXPECT_EQ(tk.Depth(), 0u);
    EXPECT_EQ(tk.Next().kind, TokenKind::End);
    // End repeats once reached.
    EXPECT_EQ(tk.Next().kind, TokenKind::End);
    // Positions kept from one reading serve another.
    tk.Seek(at);
    EXPECT_EQ(tk.Next().begin, at);
    // Seek clamps a position past the end to the text size.
    tk.Seek(1000);
    EXPECT_EQ(tk.Position(), text.size());
}

TEST(Tokenizer, SkippingAnUnclosedGroupEndsAtTheEnd) {
    rtf::Tokenizer tk("{\\*\\x {a}");
    tk.Next();
    // The destination group never closes, so SkipGroup reports false and leaves the reader at the
    // end.
    EXPECT_FALSE(tk.SkipGroup());
    EXPECT_EQ(tk.Next().kind, TokenKind::End);
    rtf::Tokenizer none("}a");
    // With no group open there is nothing to skip: false, and the position stays at 0.
    EXPECT_FALSE(none.SkipGroup());
    EXPECT_EQ(none.Position(), 0u);
    none.Next();
    EXPECT_EQ(none.Depth(), 0u);  // a stray "}" does not go below zero
}

// Every token is at least one byte, they tile the text, and group ends are close braces.
void CheckTokensTile(std::string_view text, rtf::Options options) {
    std::size_t at = 0;
    rtf::Tokenizer tk(text, options);
    for (rtf::Token t = tk.Next(); t.kind != TokenKind::End; t = tk.Next()) {
        ASSERT_EQ(t.begin, at);
        ASSERT_GT(t.end, t.begin);
        ASSERT_LE(t.end, text.size());
        at = t.end;
        if (t.kind == TokenKind::GroupOpen) {
            std::size_t end = rtf::GroupEnd(text, t.begin, options);
            ASSERT_TRUE(end == rtf::npos || (end > t.begin && end < text.size() && text[end] == '}'));
        }
    }
    ASSERT_EQ(at, text.size());
    // The result is ignored; the call makes every damaged text also run through FindWord.
    rtf::FindWord(text, "par", 0, options);
}

TEST(DamagedInput, EveryCutOfASampleAndRandomBytes) {
    // The sample ends in damage: a cut hex escape, a bad one before '}', and a trailing backslash.
    const std::string sample =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\*\\docvar {a\\{b}{c\\'e9}}"
        "\\pard\\fs-24 Gr\\'fc\\'DF \\\\ \\{x\\}\r\n\\par\\u8364 ?\\'4\\'}\\";
    for (int cp : {0, 932}) {
        // Every cut, including the empty one, is checked in single-byte and 932 reading.
        for (std::size_t n = 0; n <= sample.size(); ++n)
            CheckTokensTile(std::string_view(sample).substr(0, n), {cp});
    }
    std::mt19937 rng(20261214);
    // Syntax bytes plus lead bytes 0x81 and 0xE0 and trail byte 0x5C; the random count below
    // subtracts 1 to skip the terminating NUL.
    const char alphabet[] = "\\{}'abz09- \r\n\x81\x5c\xe0\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string text(rng() % 120, ' ');
        for (char& c : text)
            c = round % 2 ? static_cast<char>(rng()) : alphabet[rng() % (sizeof alphabet - 1)];
        CheckTokensTile(text, {round % 3 ? 0 : 932});
    }
}

}  // namespace
