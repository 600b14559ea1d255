#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/text.h"

namespace {

TEST(CaseMapping, AccentedLettersOfTheCodePage) {
    // à é î õ ü ç ñ ø þ š œ ž ÿ and their capitals.
    const std::string lower = "\xE0\xE9\xEE\xF5\xFC\xE7\xF1\xF8\xFE\x9A\x9C\x9E\xFF";
    const std::string upper = "\xC0\xC9\xCE\xD5\xDC\xC7\xD1\xD8\xDE\x8A\x8C\x8E\x9F";
    EXPECT_EQ(rt::UCase(lower), upper);
    EXPECT_EQ(rt::LCase(upper), lower);
    EXPECT_EQ(rt::UCase("abc xyz"), "ABC XYZ");
    // ß, µ, ÷ and × have no partner in the code page and stay.
    const std::string fixed = "\xDF\xB5\xF7\xD7";
    EXPECT_EQ(rt::UCase(fixed), fixed);
    EXPECT_EQ(rt::LCase(fixed), fixed);
    EXPECT_TRUE(rt::EqualNoCase("\xC4rger", "\xE4RGER"));
    EXPECT_FALSE(rt::EqualNoCase("abc", "abd"));
    EXPECT_FALSE(rt::EqualNoCase("abc", "ab"));
}

// Names in the order the machine sorts them: accents with their base letters, case aside.
TEST(Collation, NamesSortAsTheMachineSortsThem) {
    std::vector<std::string> names = {"Peña",  "zoe",    "Ångström", "Anders", "Ödön",  "Zeller",  "O'Neil",
                                      "Oneal", "12 Oak", "#5",       "Æsop",   "Adams", "étienne", "Eve"};
    for (std::string& n : names) n = rt::FromUtf8(n);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return rt::CompareText(a, b) < 0; });
    std::string order;
    for (const std::string& n : names) order += rt::ToUtf8(n) + "|";
    EXPECT_EQ(order, "#5|12 Oak|Adams|Æsop|Anders|Ångström|étienne|Eve|Ödön|Oneal|O'Neil|Peña|Zeller|zoe|");

    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"ann", "ANN", 0},          // case makes no difference
        {"Pena", "Peña", -1},       // the plain letter first among the same letters
        {"Peña", "Penz", -1},       // the accent counts only after the letters
        {"Strasse", "Straße", -1},  // ß is "ss"
        {"coop", "co-op", -1},      // the hyphen only breaks the tie
        {"co-op", "coopers", -1},  {"", "a", -1}, {"Müller", "MÜLLER", 0},
    };
    for (const Case& c : cases) {
        const int r = rt::CompareText(rt::FromUtf8(c.a), rt::FromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        const int back = rt::CompareText(rt::FromUtf8(c.b), rt::FromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
    }
}

TEST(Utf8, AllBytesRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string utf8 = rt::ToUtf8(all);
    EXPECT_EQ(rt::FromUtf8(utf8), all);
    for (int i = 0; i < 256; ++i) {
        std::string one(1, static_cast<char>(i));
        EXPECT_EQ(rt::FromUtf8(rt::ToUtf8(one)), one) << i;
    }
}

TEST(Utf8, TableEntriesAndForeignText) {
    EXPECT_EQ(rt::ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(rt::ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(rt::ToUtf8("\x81"), "\xC2\x81");      // undefined in the code page: C1 control
    EXPECT_EQ(rt::ToUtf8("\x9F"), "\xC5\xB8");      // Y with diaeresis
    EXPECT_EQ(rt::FromUtf8("\xE4\xB8\xAD"), "?");   // not in the code page
    EXPECT_EQ(rt::FromUtf8("caf\xE9"), "caf\xE9");  // a stray byte stays that byte
    EXPECT_EQ(rt::FromUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// Text typed under the keyboards of other character sets: each code page's own letters, a
// letter it lacks, and every byte it defines read back as itself.
TEST(Utf8, TheOtherKeyboardsCodePages) {
    const struct {
        int codePage;
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {1253, "\u03B1\u03B2\u03B3\u03A9\u0386 \u20AC", "\xE1\xE2\xE3\xD9\xA2 \x80"},  // Greek
        {1251, "\u0416\u0443\u043A\u0401\u0451", "\xC6\xF3\xEA\xA8\xB8"},              // Cyrillic
        {1250, "\u0141\u00F3d\u017A\u0159", "\xA3\xF3\x64\x9F\xF8"},                   // Central European
        {1254, "\u011F\u0131\u015F\u0130", "\xF0\xFD\xFE\xDD"},                        // Turkish
        {1257, "\u0105\u010D\u0119\u017D", "\xE0\xE8\xE6\xDE"},                        // Baltic
        {1253, "caf\u00E9", "caf?"},                                                   // no e acute in Greek
        {1252, "\u03B1\u0416", "??"},     // nor Greek or Cyrillic in the program's own
        {1255, "\u03B1\u00E9", "?\xE9"},  // a code page the runtime lacks: 1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(rt::FromUtf8(c.utf8, c.codePage), c.bytes);
        if (c.codePage != 1252 && std::string(c.bytes).find('?') == std::string::npos) {
            EXPECT_EQ(rt::ToUtf8(c.bytes, c.codePage), c.utf8);
        }
    }
    for (int codePage : {1250, 1251, 1253, 1254, 1257}) {
        for (int i = 0; i < 256; ++i) {
            const std::string one(1, static_cast<char>(i));
            const std::string utf8 = rt::ToUtf8(one, codePage);
            if (utf8 == "\uFFFD") continue;  // undefined (Greek 0xAA, 0xD2, 0xFF; Baltic 0xA1, 0xA5)
            EXPECT_EQ(rt::FromUtf8(utf8, codePage), one) << codePage << " " << i;
        }
    }
    EXPECT_EQ(rt::ToUtf8("\xAA\xD2\xFF", 1253), "\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(rt::FromUtf8("\uFFFD", 1253), "?");
}

// A text file's bytes as code-page text: the byte-order mark goes, UTF-8 is converted only
// when the whole file is well-formed UTF-8, anything else stays as it is.
TEST(TextFiles, ByteOrderMarkAndUtf8AreTheWholeFilesDecision) {
    const struct {
        const char* what;
        std::string bytes, text;
    } cases[] = {
        {"plain ASCII", "Name,Town\r\n", "Name,Town\r\n"},
        {"a mark before ASCII", "\xEF\xBB\xBFName", "Name"},
        {"a mark before UTF-8", "\xEF\xBB\xBFM\xC3\xBCller", "M\xFCller"},
        {"UTF-8 without a mark", "M\xC3\xBCller,\xE2\x82\xAC 5", "M\xFCller,\x80 5"},
        {"what the code page lacks", "\xE4\xB8\xAD\xF0\x9F\x98\x80 \xC3\xA4", "?? \xE4"},
        {"code-page bytes", "M\xFCller", "M\xFCller"},
        {"one code-page byte makes the whole file code-page text",
         "M\xC3\xBCller\r\nStra\xDF"
         "e",
         "M\xC3\xBCller\r\nStra\xDF"
         "e"},
        {"a mark before code-page bytes", "\xEF\xBB\xBFM\xFCller", "M\xFCller"},
        {"an overlong form", "\xC0\xAF \xC3\xA4", "\xC0\xAF \xC3\xA4"},
        {"a surrogate", "\xED\xA0\x80 \xC3\xA4", "\xED\xA0\x80 \xC3\xA4"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80 \xC3\xA4", "\xF4\x90\x80\x80 \xC3\xA4"},
        {"a character cut off at the end", "\xC3\xA4\xE2\x82", "\xC3\xA4\xE2\x82"},
        {"a mark later in the file is text", "a\xEF\xBB\xBF", "a?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rt::TextFileTo1252(c.bytes), c.text);
    }
}

// A UTF-16 text file (a spreadsheet's "Unicode Text" export) in either byte order.
TEST(TextFiles, Utf16WithAByteOrderMarkIsText) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string bytes, text;
    } cases[] = {
        {"little-endian", "\xFF\xFEN\0a\0m\0e\0\t\0M\0\xFC\0\r\0\n\0"s, "Name\tM\xFC\r\n"},
        {"big-endian", "\xFE\xFF\0N\0a\0m\0e\0;\0M\0\xFC"s, "Name;M\xFC"},
        {"beyond the first 256 code points", "\xFF\xFE\xAC\x20\x2D\x4E\x78\x01"s, "\x80?\x9F"},
        {"a surrogate pair is one character",
         "\xFF\xFE\x3D\xD8\x00\xDE"
         "a\0"s,
         "?a"},
        {"a surrogate alone",
         "\xFF\xFE\x00\xDE"
         "a\0\x3D\xD8"s,
         "?a?"},
        {"an odd last byte",
         "\xFF\xFE"
         "a\0b"s,
         "a"},
        {"only the mark", "\xFE\xFF"s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rt::TextFileTo1252(c.bytes), c.text);
    }
}

// Pieces may cut a character anywhere; the verdict is that of the whole.
TEST(TextFiles, DetectorTakesPiecesCutInsideCharacters) {
    const std::string utf8 = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80z";
    for (std::size_t cut = 0; cut <= utf8.size(); ++cut) {
        rt::Utf8Detector d;
        EXPECT_TRUE(d.Add(utf8.substr(0, cut)));
        EXPECT_TRUE(d.Add(utf8.substr(cut)));
        EXPECT_TRUE(d.IsUtf8()) << cut;
    }
    rt::Utf8Detector broken;
    EXPECT_FALSE(broken.Add("\xC3("));
    EXPECT_FALSE(broken.Add("\xBC"));  // no later piece mends it
    EXPECT_FALSE(broken.IsUtf8());
}

}  // namespace
