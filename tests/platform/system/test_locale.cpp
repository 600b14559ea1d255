#include <gtest/gtest.h>

#include <string>

#include "platform/system/locale.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

using LocaleTest = testsupport::MachineTest;

constexpr const char* kInternational = "Control Panel\\International";

TEST_F(LocaleTest, UserLocaleFromTheRegistry) {
    EXPECT_EQ(sys::UserLocaleId(), 1033);  // no value

    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"00000407", 1031}, {"0000040c", 1036}, {"0000040C", 1036}, {"411", 1041},
        {"00010407", 1031},  // sort id above the language: low 16 bits
        {"", 1033},         {"zz", 1033},       {"4 09", 1033},     {"100000409", 1033},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "Locale", c.text));
        EXPECT_EQ(sys::UserLocaleId(), c.expected) << '"' << c.text << '"';
    }
    ASSERT_TRUE(sys::RegSetDword(sys::HKEY_CURRENT_USER, kInternational, "Locale", 0x407));
    EXPECT_EQ(sys::UserLocaleId(), 1033);  // not text
}

// The regional settings are the user's registry values, whatever the program asks.
TEST_F(LocaleTest, RegionalSettingsFromTheRegistry) {
    std::string data;
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3), 2);
    EXPECT_EQ(data, ",");  // no value: the US default
    EXPECT_EQ(sys::UserLocaleInfo(sys::LOCALE_SDECIMAL), ".");

    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "sList", ";"));
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "sDecimal", ","));
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3), 2);
    EXPECT_EQ(data, ";");
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_SYSTEM_DEFAULT, sys::LOCALE_SDECIMAL, data, 3), 2);
    EXPECT_EQ(data, ",");

    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "sList", ";;"));
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3), 3);
    EXPECT_EQ(data, ";;");
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "sList", ";;;"));
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3),
              0);  // no room for the NUL
    EXPECT_EQ(data, "");
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 0), 4);
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, 0x9999, data, 10), 0);

    ASSERT_TRUE(sys::RegSetDword(sys::HKEY_CURRENT_USER, kInternational, "sList", 59));
    EXPECT_EQ(sys::UserLocaleInfo(sys::LOCALE_SLIST), ",");  // not text
}

TEST_F(LocaleTest, DatesAndTimesInTheUsersFormats) {
    EXPECT_EQ(sys::FormatShortDate(1948, 12, 8), "12/8/1948");
    EXPECT_EQ(sys::FormatTimeOfDay(0, 5, 9), "12:05:09 AM");
    EXPECT_EQ(sys::FormatTimeOfDay(13, 30, 0), "1:30:00 PM");

    struct Case {
        const char* shortDate;
        const char* timeFormat;
        const char* date;  // of 8 December 1948
        const char* time;  // of 07:05:09 PM
    };
    const Case cases[] = {
        {"dd.MM.yyyy", "HH:mm:ss", "08.12.1948", "19:05:09"},
        {"d/M/yy", "H.mm 'Uhr'", "8/12/48", "19.05 Uhr"},
        {"yyyy-MM-dd", "hh:mm t", "1948-12-08", "07:05 P"},
        {"'d''s' d", "h 'o''clock' tt", "d's 8", "7 o'clock PM"},
        {"dddd, MMMM d", "mm:ss x", "dddd, MMMM 8", "05:09 x"},  // no names: such runs stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortDate);
        ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "sShortDate", c.shortDate));
        ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, kInternational, "sTimeFormat", c.timeFormat));
        EXPECT_EQ(sys::FormatShortDate(1948, 12, 8), c.date);
        EXPECT_EQ(sys::FormatTimeOfDay(19, 5, 9), c.time);
    }
}

TEST_F(LocaleTest, CodePageAndKeyboard) {
    EXPECT_EQ(sys::GetACP(), 1252);
    EXPECT_EQ(sys::GetKeyboardLayout(), 0x04090409u);
    EXPECT_FALSE(sys::IsDBCSLeadByte(0x82));

    sys::SetACP(932);
    EXPECT_TRUE(sys::IsDBCSLeadByte(0x82));
    EXPECT_TRUE(sys::IsDBCSLeadByte(0xE0));
    EXPECT_FALSE(sys::IsDBCSLeadByte(0xA5));  // a one-byte katakana
    EXPECT_FALSE(sys::IsDBCSLeadByte('A'));

    sys::SetKeyboardLanguage(1049);
    EXPECT_EQ(sys::GetKeyboardLayout() & 0xFFFFu, 1049u);
    EXPECT_EQ(sys::KeyboardLanguage(), 1049);

    sys::ResetLocaleState();
    EXPECT_EQ(sys::GetACP(), 1252);
    EXPECT_EQ(sys::KeyboardLanguage(), 1033);
}

}  // namespace
