#include <filesystem>

#include "platform/system/profile.h"
#include "tests/support/test_machine.h"

namespace {

using namespace sys;
using namespace std::string_literals;
using testsupport::MachineTest;
using testsupport::ReadMachineFile;
using testsupport::WriteMachineFile;

constexpr const char* kVer = "C:\\Program Files\\Kelto\\ver.dat";

class ProfileTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        std::filesystem::create_directories(prefix() + "/drive_c/Program Files/Kelto");
    }
};

TEST_F(ProfileTest, WritingMakesTheFileAndSectionAndEditsInPlace) {
    ASSERT_TRUE(WritePrivateProfileString("Users", "Default", "C:\\T\\Kelto"s, kVer));
    EXPECT_EQ(ReadMachineFile(kVer), "[Users]\r\nDefault=C:\\T\\Kelto\r\n");

    ASSERT_TRUE(WritePrivateProfileString("users", "user2", "D:\\U\\Kelto"s, kVer));
    ASSERT_TRUE(WritePrivateProfileString("USERS", "DEFAULT", "C:\\New\\Kelto"s, kVer));
    ASSERT_TRUE(WritePrivateProfileString("Other", "a", "1"s, kVer));
    EXPECT_EQ(ReadMachineFile(kVer),
              "[Users]\r\nDefault=C:\\New\\Kelto\r\nuser2=D:\\U\\Kelto\r\n\r\n[Other]\r\na=1\r\n");

    ASSERT_TRUE(WritePrivateProfileString("Users", "Default", std::nullopt, kVer));
    ASSERT_TRUE(WritePrivateProfileString("Users", "nobody", std::nullopt, kVer));
    ASSERT_TRUE(WritePrivateProfileString("Nowhere", "nobody", std::nullopt, kVer));
    EXPECT_EQ(ReadMachineFile(kVer), "[Users]\r\nuser2=D:\\U\\Kelto\r\n\r\n[Other]\r\na=1\r\n");

    ASSERT_TRUE(DeletePrivateProfileSection("USERS", kVer));
    EXPECT_EQ(ReadMachineFile(kVer), "[Other]\r\na=1\r\n");  // with the blank line that ended it
}

TEST_F(ProfileTest, KeepsTheLinesItDoesNotChange) {
    WriteMachineFile(kVer,
                     "; written by hand\n"
                     "top=ignored\n"
                     "[Users]\n"
                     "  Default = C:\\T\\Kelto  \n"
                     "; a comment in the section\n"
                     "\n"
                     "[Next]\n"
                     "b=2\n");
    ASSERT_TRUE(WritePrivateProfileString("Users", "user2", "D:\\U"s, kVer));
    EXPECT_EQ(ReadMachineFile(kVer),
              "; written by hand\r\ntop=ignored\r\n[Users]\r\n  Default = C:\\T\\Kelto  \r\n"
              "; a comment in the section\r\nuser2=D:\\U\r\n\r\n[Next]\r\nb=2\r\n");
    ASSERT_TRUE(WritePrivateProfileString("Users", "default", "X"s, kVer));
    EXPECT_NE(ReadMachineFile(kVer).find("\r\nDefault=X\r\n"), std::string::npos);
}

TEST_F(ProfileTest, ReadsValuesAndSections) {
    WriteMachineFile(kVer,
                     "[Users]\r\n"
                     "Default = C:\\T\\Kelto \r\n"
                     "; comment\r\n"
                     "\r\n"
                     "junk without equals\r\n"
                     "user2=D:\\U\\Kelto\r\n"
                     "quoted=\"  spaced  \"\r\n"
                     "count= 42x\r\n"
                     "empty=\r\n"
                     "[users]\r\n"
                     "late=not seen\r\n"
                     "[Caf\xE9]\r\n"
                     "K=\xFF\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"users", "DEFAULT", "C:\\T\\Kelto"}, {"Users", "quoted", "  spaced  "},  {"Users", "empty", ""},
        {"Users", "late", "fallback"},  // only the first section of a name counts
        {"Users", "missing", "fallback"},     {"Nowhere", "Default", "fallback"}, {"CAF\xC9", "k", "\xFF"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(GetPrivateProfileString(test.section, test.key, "fallback  ", kVer), test.expected)
            << test.section << "/" << test.key;
    }
    EXPECT_EQ(GetPrivateProfileString("Users", "Default", "none", "C:\\Program Files\\Kelto\\missing.ini"),
              "none");
    EXPECT_EQ(GetPrivateProfileInt("Users", "count", 7, kVer), 42);
    EXPECT_EQ(GetPrivateProfileInt("Users", "Default", 7, kVer), 0);
    EXPECT_EQ(GetPrivateProfileInt("Users", "missing", 7, kVer), 7);

    EXPECT_EQ(GetPrivateProfileSection("USERS", kVer),
              (std::vector<std::string>{"Default=C:\\T\\Kelto", "junk without equals", "user2=D:\\U\\Kelto",
                                        "quoted=\"  spaced  \"", "count=42x", "empty="}));
    EXPECT_TRUE(GetPrivateProfileSection("Nowhere", kVer).empty());
}

TEST_F(ProfileTest, SectionBufferTruncatesAsTheSystemDoes) {
    WriteMachineFile(kVer, "[Users]\r\na=1\r\nbb=22\r\n[Empty]\r\n");
    std::string buffer;
    EXPECT_EQ(GetPrivateProfileSectionBuffer("Users", buffer, 200, kVer), 10);
    EXPECT_EQ(buffer.substr(0, 11), "a=1\0bb=22\0\0"s);
    EXPECT_EQ(buffer.size(), 200u);

    EXPECT_EQ(GetPrivateProfileSectionBuffer("Users", buffer, 11, kVer), 10);  // just fits
    EXPECT_EQ(GetPrivateProfileSectionBuffer("Users", buffer, 10, kVer), 8);   // does not: size - 2
    EXPECT_EQ(buffer, "a=1\0bb=2\0\0"s);
    EXPECT_EQ(GetPrivateProfileSectionBuffer("Empty", buffer, 20, kVer), 0);
    EXPECT_EQ(buffer.substr(0, 2), "\0\0"s);
}

TEST_F(ProfileTest, BareNamesLieInTheWindowsFolder) {
    ASSERT_TRUE(WritePrivateProfileString("Sec", "k", "v"s, "kelto.ini"));
    EXPECT_EQ(ReadMachineFile("C:\\Windows\\KELTO.INI"), "[Sec]\r\nk=v\r\n");
    EXPECT_EQ(GetPrivateProfileString("sec", "K", "", "Kelto.ini"), "v");
}

TEST_F(ProfileTest, RefusesWritesThatCouldNotBeReadBack) {
    const char* missingFolder = "C:\\No Such Folder\\a.ini";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v"s, missingFolder));
    EXPECT_FALSE(std::filesystem::exists(prefix() + "/drive_c/No Such Folder"));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v"s, "Q:\\a.ini"));

    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v"s, kVer));
    const std::string before = ReadMachineFile(kVer);
    EXPECT_FALSE(WritePrivateProfileString("", "k", "v"s, kVer));
    EXPECT_FALSE(WritePrivateProfileString("S", "", "v"s, kVer));
    EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v"s, kVer));
    EXPECT_FALSE(WritePrivateProfileString("S]", "k", "v"s, kVer));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "two\r\nlines"s, kVer));
    EXPECT_EQ(ReadMachineFile(kVer), before);
}

}  // namespace
