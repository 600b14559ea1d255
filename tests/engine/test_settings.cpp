/*
 * Tests the registry layer. Program settings are stored as the default value of SettingsKey +
 * "Program\\" + name, with character zero turned into character one on write and back on read, and
 * an empty text deletes the value. The tests also check how RegGetString and RegGetDword read each
 * value type, and that RegEnumValues returns all names and data as zero-terminated lists.
 */
#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {
// Separators used to build and check the stored lists: Z is character zero, ONE is character one.
const std::string Z(1, '\0');
const std::string ONE(1, '\1');

class Settings : public testsupport::EngineTest {};
}  // namespace

TEST_F(Settings, ProgramSettingKeepsCharacterZeroLists) {
    // WriteProgramSetting takes the value by reference and rewrites it in place before storing it.
    std::string value = "a" + Z + "b" + Z;
    ASSERT_TRUE(WriteProgramSetting("Merge Fields", value));
    EXPECT_EQ(value, "a" + ONE + "b" + ONE);  // the caller's variable changes too
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, SettingsKey + "Program\\Merge Fields", ""),
              "a" + ONE + "b" + ONE);
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "a" + Z + "b" + Z);
}

// An empty text removes the default value but keeps the key itself.
TEST_F(Settings, EmptyTextDeletesValueButKeepsKey) {
    WriteProgramSetting("Wiz Path", "3");
    EXPECT_EQ(ReadProgramSetting("Wiz Path"), "3");
    WriteProgramSetting("Wiz Path", "");
    EXPECT_EQ(ReadProgramSetting("Wiz Path"), "");
    EXPECT_TRUE(sys::RegKeyExists(HKEY_CURRENT_USER, SettingsKey + "Program\\Wiz Path"));
    EXPECT_FALSE(sys::RegQueryValue(HKEY_CURRENT_USER, SettingsKey + "Program\\Wiz Path", "").has_value());
}

// Expand strings come back unexpanded with the trailing zero dropped, and REG_SZ stops at its
// first zero. RegGetString gives "" for DWORDs. RegGetDword reads the four bytes low first, so 05
// 00 00 00 gives 5, and it gives 0 for a string or a missing value.
TEST_F(Settings, RegGetStringTypes) {
    const std::string key = "Software\\Test";
    sys::RegSetValue(HKEY_CURRENT_USER, key, "exp", sys::REG_EXPAND_SZ, std::string("%TEMP%\\x") + Z);
    sys::RegSetValue(HKEY_CURRENT_USER, key, "num", sys::REG_DWORD, std::string("\x05\x00\x00\x00", 4));
    sys::RegSetValue(HKEY_CURRENT_USER, key, "empty", sys::REG_SZ, "");
    sys::RegSetValue(HKEY_CURRENT_USER, key, "twoNul", sys::REG_SZ, "ab" + Z + "cd" + Z);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "exp"), "%TEMP%\\x");  // not expanded
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "num"), "");
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "empty"), "");
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "twoNul"), "ab");
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "missing"), "");
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Software\\Nowhere", ""), "");
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, key, "num"), 5);
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, key, "exp"), 0);
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, key, "missing"), 0);
}

// Both a missing key and a key with no values return false and leave names as they were. The
// 1500-character name and 3000-character data come back whole, each followed by a zero.
TEST_F(Settings, RegEnumValuesReadsEveryValueWhole) {
    const std::string key = "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";
    std::string names = "keep" + Z, data;
    EXPECT_FALSE(RegEnumValues(HKEY_LOCAL_MACHINE, key, names, data));
    sys::RegCreateKey(HKEY_LOCAL_MACHINE, key);
    EXPECT_FALSE(RegEnumValues(HKEY_LOCAL_MACHINE, key, names, data));
    EXPECT_EQ(names, "keep" + Z);

    const std::string longName(1500, 'n'), longData(3000, 'd');
    RegSetString(HKEY_LOCAL_MACHINE, key, "first", "Installed");
    RegSetString(HKEY_LOCAL_MACHINE, key, longName, longData);
    RegSetString(HKEY_LOCAL_MACHINE, key, "last", "Installed");
    names.clear();
    ASSERT_TRUE(RegEnumValues(HKEY_LOCAL_MACHINE, key, names, data));
    EXPECT_EQ(names, "first" + Z + longName + Z + "last" + Z);
    EXPECT_EQ(data, "Installed" + Z + longData + Z + "Installed" + Z);
}

// An unset Debug reads as empty, and "-1" comes back exactly as written.
TEST_F(Settings, NumericSettingsReadAsLeadingNumber) {
    EXPECT_EQ(ReadProgramSetting("Debug"), "");
    WriteProgramSetting("Debug", "-1");
    EXPECT_EQ(ReadProgramSetting("Debug"), "-1");
}
