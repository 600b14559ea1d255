#include <gtest/gtest.h>

#include <string>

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

}  // namespace
