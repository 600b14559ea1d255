#include <filesystem>

#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

using namespace sys;
using testsupport::MachineTest;
using testsupport::ReadHostFile;

constexpr const char* kKey = "Software\\Kelto\\Kelto Wizard";

std::vector<std::string> ValueNames(HKEY root, const std::string& key) {
    std::vector<std::string> names;
    auto values = RegEnumValueList(root, key);
    for (const auto& value : values.value()) names.push_back(value.name);
    return names;
}

using RegistryTest = MachineTest;

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "DataPath", "C:\\T\\Kelto\\"));
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "SOFTWARE\\kelto\\KELTO WIZARD\\", "DATAPATH", "C:\\U\\"));

    auto value = RegQueryValue(HKEY_CURRENT_USER, "software\\KELTO\\kelto wizard", "datapath");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->name, "DataPath");
    EXPECT_EQ(value->type, REG_SZ);
    EXPECT_EQ(value->data, std::string("C:\\U\\") + '\0');
    EXPECT_EQ(RegEnumKeyList(HKEY_CURRENT_USER, "SOFTWARE").value(), std::vector<std::string>{"Kelto"});
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kKey), std::vector<std::string>{"DataPath"});
    // Windows-1252 letters fold too.
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Software\\Caf\xE9"));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "software\\CAF\xC9"));
}

TEST_F(RegistryTest, EnumerationKeepsInsertionOrder) {
    for (const char* name : {"b", "A", "c"}) ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, name, name));
    ASSERT_TRUE(RegSetDword(HKEY_CURRENT_USER, kKey, "a", 7));  // replaced in place
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kKey), (std::vector<std::string>{"b", "A", "c"}));
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, kKey, "A")->type, REG_DWORD);
    ASSERT_TRUE(RegDeleteValue(HKEY_CURRENT_USER, kKey, "B"));
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "b", "again"));  // now the last
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kKey), (std::vector<std::string>{"A", "c", "b"}));

    for (const char* name : {"Zeta", "alpha", "Mid"})
        ASSERT_TRUE(RegCreateKey(HKEY_LOCAL_MACHINE, std::string("S\\") + name));
    EXPECT_EQ(RegEnumKeyList(HKEY_LOCAL_MACHINE, "s").value(),
              (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
}

TEST_F(RegistryTest, MissingKeysValuesAndHives) {
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\None"));
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\None", ""), std::nullopt);
    EXPECT_EQ(RegEnumValueList(HKEY_CURRENT_USER, "Software\\None"), std::nullopt);
    EXPECT_EQ(RegEnumKeyList(HKEY_CURRENT_USER, "Software\\None"), std::nullopt);
    EXPECT_FALSE(RegDeleteValue(HKEY_CURRENT_USER, "Software\\None", "x"));
    EXPECT_FALSE(RegDeleteKey(HKEY_CURRENT_USER, "Software\\None"));
    EXPECT_FALSE(RegDeleteKey(HKEY_CURRENT_USER, ""));  // a hive stays

    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Software\\Empty"));
    EXPECT_EQ(RegEnumValueList(HKEY_CURRENT_USER, "Software\\Empty")->size(), 0u);
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Empty", ""), std::nullopt);

    constexpr HKEY kUsers = 0x80000003u;
    EXPECT_FALSE(RegSetText(kUsers, "x", "", "y"));
    EXPECT_FALSE(RegCreateKey(kUsers, "x"));
    EXPECT_EQ(RegExportHive(kUsers), "");
    // Names a REGEDIT4 file could not give back are refused.
    EXPECT_FALSE(RegSetText(HKEY_CURRENT_USER, "Software", "two\r\nlines", "x"));
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, "Software\\two\nlines"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\two\nlines"));
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeys) {
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\A\\B\\C", "v", "1"));
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\A2", "v", "2"));
    ASSERT_TRUE(RegDeleteKey(HKEY_CURRENT_USER, "software\\a"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\A"));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "Software\\A2"));
}

TEST_F(RegistryTest, ClassesRootLiesInTheMachineHive) {
    ASSERT_TRUE(RegSetText(HKEY_CLASSES_ROOT, ".kwz", "", "Kelto.Document"));
    EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, "Software\\Classes\\.kwz", "")->data,
              std::string("Kelto.Document") + '\0');
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, ""));
    EXPECT_EQ(RegEnumKeyList(HKEY_CLASSES_ROOT, "").value(), std::vector<std::string>{".kwz"});
    EXPECT_EQ(RegExportHive(HKEY_CLASSES_ROOT),
              "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\.kwz]\r\n@=\"Kelto.Document\"\r\n\r\n");
}

TEST_F(RegistryTest, EveryChangeIsWrittenThroughToTheHiveFile) {
    const std::string file = prefix() + "/HKCU.reg";
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Software\\Kelto"));
    EXPECT_EQ(ReadHostFile(file),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Kelto]\r\n\r\n");
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\Kelto", "", "C:\\Program Files\\Kelto\\"));
    ASSERT_TRUE(RegSetDword(HKEY_CURRENT_USER, "Software\\Kelto", "Level", 42));
    EXPECT_EQ(ReadHostFile(file),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Kelto]\r\n"
              "@=\"C:\\\\Program Files\\\\Kelto\\\\\"\r\n"
              "\"Level\"=dword:0000002a\r\n\r\n");
    ASSERT_TRUE(RegDeleteValue(HKEY_CURRENT_USER, "Software\\Kelto", ""));
    EXPECT_EQ(ReadHostFile(file),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Kelto]\r\n"
              "\"Level\"=dword:0000002a\r\n\r\n");
    ASSERT_TRUE(RegDeleteKey(HKEY_CURRENT_USER, "Software"));
    EXPECT_EQ(ReadHostFile(file), "REGEDIT4\r\n\r\n");
    EXPECT_EQ(ReadHostFile(prefix() + "/HKLM.reg"), "REGEDIT4\r\n\r\n");  // the other hive untouched

    ASSERT_TRUE(RegSetText(HKEY_LOCAL_MACHINE, "Software\\ODBC", "Text", "Installed"));
    EXPECT_EQ(ReadHostFile(prefix() + "/HKLM.reg"), RegExportHive(HKEY_LOCAL_MACHINE));
    EXPECT_EQ(ReadHostFile(file), "REGEDIT4\r\n\r\n");
}

TEST_F(RegistryTest, AFailedWriteThroughIsReported) {
    std::filesystem::remove(prefix() + "/HKCU.reg");
    std::filesystem::create_directories(prefix() + "/HKCU.reg/blocked");  // a folder in the file's place
    EXPECT_FALSE(RegSetText(HKEY_CURRENT_USER, "Software", "x", "y"));

    // A hive whose file cannot be read is not written over.
    sys::MachineClose();
    sys::MachineOpen(prefix());
    EXPECT_FALSE(RegSetText(HKEY_CURRENT_USER, "Software", "x", "y"));
    EXPECT_TRUE(std::filesystem::is_directory(prefix() + "/HKCU.reg/blocked"));
    EXPECT_TRUE(RegSetText(HKEY_LOCAL_MACHINE, "Software", "x", "y"));
}

// Values of every kind, as raw bytes, in an order that is not sorted.
std::vector<RegValue> AllKinds() {
    using namespace std::string_literals;
    std::string longBinary;
    for (int i = 0; i < 100; ++i) longBinary += static_cast<char>(i * 7);
    return {
        {"Plain", REG_SZ, "C:\\Program Files\\Kelto\\\0"s},
        {"", REG_SZ, "the default\0"s},
        {"@", REG_SZ, "a value named @\0"s},
        {"Quotes \"and\" \\slashes\\", REG_SZ, "say \"hi\" \\ \\\\ \\\"\0"s},
        {"Caf\xE9", REG_SZ, "\x80 \xE9\xFF \x9F\x81\0"s},
        {"Empty", REG_SZ, "\0"s},
        {"NoNul", REG_SZ, "abc"s},
        {"NoData", REG_SZ, ""s},
        {"InnerNul", REG_SZ, "a\0b\0"s},
        {"Lines", REG_SZ, "one\r\ntwo\0"s},
        {"Expand", REG_EXPAND_SZ, "%WINDIR%\\x\0"s},
        {"Multi", REG_MULTI_SZ, "a\0b\0\0"s},
        {"Dword", REG_DWORD, "\x78\x56\x34\x12"s},
        {"ShortDword", REG_DWORD, "\x01\x02"s},
        {"Binary", REG_BINARY, longBinary},
        {"NoBytes", REG_BINARY, ""s},
        {"None", REG_NONE, "\x01"s},
        {"Odd", 0x12345, "\xFF"s},
        {"Tab\there", REG_SZ, "tab\there; not a comment\0"s},
    };
}

TEST_F(RegistryTest, ExportRoundTripsEveryKindOfValue) {
    const std::string key = "Software\\Round Trip [1]\\Mixed Case";
    for (const auto& value : AllKinds())
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, value.name, value.type, value.data));
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Software\\Empty Key"));
    const std::string exported = RegExportHive(HKEY_CURRENT_USER);

    // A few lines pin down the format itself.
    for (const char* line : {
             "\r\n[HKEY_CURRENT_USER\\Software\\Round Trip [1]\\Mixed Case]\r\n",
             "\r\n\"Plain\"=\"C:\\\\Program Files\\\\Kelto\\\\\"\r\n",
             "\r\n@=\"the default\"\r\n",
             "\r\n\"@\"=\"a value named @\"\r\n",
             "\r\n\"Quotes \\\"and\\\" \\\\slashes\\\\\"=\"say \\\"hi\\\" \\\\ \\\\\\\\ \\\\\\\"\"\r\n",
             "\r\n\"Empty\"=\"\"\r\n",
             "\r\n\"NoNul\"=hex(1):61,62,63\r\n",
             "\r\n\"NoData\"=hex(1):\r\n",
             "\r\n\"Expand\"=hex(2):25,57,49,4e,44,49,52,25,5c,78,00\r\n",
             "\r\n\"Dword\"=dword:12345678\r\n",
             "\r\n\"ShortDword\"=hex(4):01,02\r\n",
             "\r\n\"NoBytes\"=hex:\r\n",
             "\r\n\"Odd\"=hex(12345):ff\r\n",
             "\r\n[HKEY_CURRENT_USER\\Software\\Empty Key]\r\n\r\n",
         }) {
        EXPECT_NE(exported.find(line), std::string::npos) << line;
    }
    EXPECT_NE(exported.find("\"Binary\"=hex:00,07,0e,"), std::string::npos);
    EXPECT_NE(exported.find(",\\\r\n  "), std::string::npos);  // long lists go on over lines
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), exported);

    // A fresh machine reads the file back to the same values, in the same order.
    sys::MachineClose();
    sys::MachineOpen(prefix());
    auto values = RegEnumValueList(HKEY_CURRENT_USER, key);
    ASSERT_TRUE(values);
    auto expected = AllKinds();
    ASSERT_EQ(values->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*values)[i].name, expected[i].name) << i;
        EXPECT_EQ((*values)[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ((*values)[i].data, expected[i].data) << expected[i].name;
    }
    EXPECT_EQ(RegEnumKeyList(HKEY_CURRENT_USER, "Software").value(),
              (std::vector<std::string>{"Round Trip [1]", "Empty Key"}));
    EXPECT_EQ(RegExportHive(HKEY_CURRENT_USER), exported);

    // Importing the export into an empty registry gives the same export.
    RegistryReset();
    ASSERT_TRUE(RegImportText(exported));
    EXPECT_EQ(RegExportHive(HKEY_CURRENT_USER), exported);
}

}  // namespace
