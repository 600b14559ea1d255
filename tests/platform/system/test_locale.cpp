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

TEST_F(LocaleTest, ListSeparatorThroughAFixedBuffer) {
    std::string data;
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3), 2);
    EXPECT_EQ(data, ",");

    sys::SetLocaleListSeparator(";;");
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3), 3);
    EXPECT_EQ(data, ";;");

    sys::SetLocaleListSeparator(";;;");  // with its NUL it does not fit
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 3), 0);
    EXPECT_EQ(data, "");
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, sys::LOCALE_SLIST, data, 0), 4);
    EXPECT_EQ(sys::GetLocaleInfo(sys::LOCALE_USER_DEFAULT, 0x9999, data, 10), 0);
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
    EXPECT_EQ(sys::LocaleListSeparator(), ",");
}

}  // namespace
