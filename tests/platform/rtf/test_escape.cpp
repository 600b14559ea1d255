#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/rtf/escape.h"

namespace {

rtf::EscapeOptions HexBreaks() {
    rtf::EscapeOptions o;
    o.lineBreak = std::nullopt;
    o.tab = std::nullopt;
    return o;
}

TEST(Escape, Cases) {
    rtf::EscapeOptions line;
    line.lineBreak = "\\line ";
    rtf::EscapeOptions dropBreaks;
    dropBreaks.lineBreak = "";
    dropBreaks.dropNulAndSoh = true;
    rtf::EscapeOptions noBlank;  // replacements that end in a word get their blank
    noBlank.lineBreak = "\\line";
    noBlank.tab = "\\tab";
    rtf::EscapeOptions sjis;
    sjis.codePage = 932;
    struct Case {
        std::string text;
        rtf::EscapeOptions options;
        std::string rtf;
    } cases[] = {
        {"plain text ~!", {}, "plain text ~!"},
        {"a\\b{c}", {}, "a\\\\b\\{c\\}"},
        {"\xe9t\xc9\xff\x80", {}, "\\'e9t\\'c9\\'ff\\'80"},
        {"\x7f", {}, "\x7f"},
        {"a\r\nb\rc\nd\n\re", {}, "a\\par b\\par c\\par d\\par \\par e"},
        {"a\r\nb", line, "a\\line b"},
        {"a\r\nb\n", dropBreaks, "ab"},
        {"a\r\nb", HexBreaks(), "a\\'0d\\'0ab"},
        {"a\tb", {}, "a\\tab b"},
        {"a\tb", HexBreaks(), "a\\'09b"},
        {"a\nb\t1", noBlank, "a\\line b\\tab 1"},
        {std::string("\0\1\2", 3), {}, "\\'00\\'01\\'02"},
        {std::string("a\0\1b", 4), dropBreaks, "ab"},
        {"", {}, ""},
        // The trail byte goes with its lead byte, so 0x5C and 0x7D are never read as syntax.
        {"\x95\x5c\x83\x7d", sjis, "\\'95\\'5c\\'83\\'7d"},
        {"\x95\x5c", {}, "\\'95\\\\"},
        {"\x95\r\n", sjis, "\\'95\\par "},  // CR is no trail byte
        {"\x95", sjis, "\\'95"},
    };
    for (const Case& c : cases) EXPECT_EQ(rtf::Escape(c.text, c.options), c.rtf) << c.text;
}

// Plain runs are scanned several bytes at a time: every byte, at every place of a long plain
// text, is escaped just as it is on its own.
TEST(Escape, EveryByteAnywhereInALongRun) {
    const std::string plain = "The quick brown fox jumps over~";
    for (int b = 0; b < 256; ++b) {
        const std::string alone = rtf::Escape(std::string(1, static_cast<char>(b)), HexBreaks());
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string text = plain;
            text.insert(at, 1, static_cast<char>(b));
            ASSERT_EQ(rtf::Escape(text, HexBreaks()), plain.substr(0, at) + alone + plain.substr(at))
                << "byte " << b << " at " << at;
        }
    }
}

TEST(Escape, AppendsToWhatIsThere) {
    std::string out = "{\\b ";
    rtf::AppendEscaped(out, "{x}");
    EXPECT_EQ(out, "{\\b \\{x\\}");
}

TEST(Unescape, Cases) {
    rtf::UnescapeOptions lf;
    lf.lineBreak = "\n";
    lf.tab = " ";
    rtf::UnescapeOptions sjis;
    sjis.codePage = 932;
    struct Case {
        std::string rtf;
        rtf::UnescapeOptions options;
        std::string text;
    } cases[] = {
        {"a\\\\b\\{\\}", {}, "a\\b{}"},
        {"\\'e9\\'C9x", {}, "\xe9\xc9x"},
        {"x\\tab y\\line z\\par w", {}, "x\ty\r\nz\r\nw"},
        {"x\\tab y\\line z\\par w", lf, "x y\nz\nw"},
        // Anything else stays as it stands.
        {"\\pard x\\~\\tab5 \\parx", {}, "\\pard x\\~\\tab5 \\parx"},
        {"\\'g\\'4", {}, "\\'g\\'4"},
        {"a\\", {}, "a\\"},
        {"\\", {}, "\\"},
        // A trail byte 0x5C is no backslash in a double-byte code page.
        {"\x95\\{", sjis, "\x95\\{"},
        {"\x95\\{", {}, "\x95{"},
    };
    for (const Case& c : cases) EXPECT_EQ(rtf::Unescape(c.rtf, c.options), c.text) << c.rtf;
}

TEST(Unescape, UndoesEscapeOfEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(rtf::Unescape(rtf::Escape(all, HexBreaks())), all);
    // Random bytes, with and without a double-byte code page.
    std::mt19937 rng(42);
    for (int round = 0; round < 500; ++round) {
        std::string text(rng() % 64, ' ');
        for (char& c : text) c = static_cast<char>(rng());
        rtf::EscapeOptions o = HexBreaks();
        o.codePage = round % 2 ? 932 : 0;
        rtf::UnescapeOptions u;
        u.codePage = o.codePage;
        ASSERT_EQ(rtf::Unescape(rtf::Escape(text, o), u), text);
    }
    // Line breaks and TABs come back as the caller's choice.
    EXPECT_EQ(rtf::Unescape(rtf::Escape("a\tb\nc\r\nd\re")), "a\tb\r\nc\r\nd\r\ne");
}

}  // namespace
