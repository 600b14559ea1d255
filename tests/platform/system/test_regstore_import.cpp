/*
 * Checks that RegImportText and RegImportFile read REGEDIT4 texts into the machine's hives and
 * write each changed hive back to its host file. Each test starts on a fresh machine from
 * MachineTest, imports a script, then reads the results back through RegQueryValue,
 * RegEnumValueList or RegKeyExists. It compares the stored type and raw bytes: strings carry a
 * terminating zero byte and dwords are four bytes, low byte first. The last test writes damaged
 * hive files while the machine is closed, then reopens it to see what survives.
 */
#include <filesystem>

#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

using namespace sys;
using namespace std::string_literals;
using testsupport::MachineTest;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

using RegistryImportTest = MachineTest;

// An empty optional means the value is absent, which the tests use to check deletions.
std::optional<RegValue> Value(HKEY root, const std::string& key, const std::string& name) {
    return RegQueryValue(root, key, name);
}

TEST_F(RegistryImportTest, ReadsEveryKindOfLine) {
    // Seeds a key with a subkey, so the script's [-...] line must remove a key that has children.
    // Also seeds a value Gone, which the script's =- line must delete.
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\Old\\Sub", "x", "1"));
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\Kelto", "Gone", "soon"));
    // One script with each line form the importer reads. It has a comment, the default value @ and
    // escaped backslashes and quotes. A backslash before any other character is kept as it is, and
    // blanks may surround the =. It has dwords in either case and without leading zeros, and a hex
    // list continued after a trailing backslash. It has hex(7) and hex(2) bytes, deletions by =-
    // (one of a value that never existed), a key deletion, and keys under three roots.
    const std::string script =
        "REGEDIT4\n"
        "\n"
        "; the wizard's defaults\n"
        "[HKEY_CURRENT_USER\\Software\\Kelto]\n"
        "@=\"default\"\n"
        "\"Template\"=\"C:\\\\Program Files\\\\Kelto\\\\Kelto.dot\"\n"
        "\"Quoted\"=\"a \\\"b\\\" c\"\n"
        "\"Other\\q\"=\"keeps \\n as it is\"\n"
        "  \"Spaced\" = \"blanks around =\"  \n"
        "\"Level\"=dword:0000002A\n"
        "\"Small\"=DWORD:1\n"
        "\"Bytes\"=hex:01,02,\\\n"
        "  03,ff\n"
        "\"Multi\"=hex(7):61,00,62,00,00\n"
        "\"Expand\"=hex(2):25,00\n"
        "\"Gone\"=-\n"
        "\"NotThere\"=-\n"
        "\"Accent\"=\"Caf\xE9\"\n"
        "\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot]\n"
        "\"Path\"=\"C:\\\\Program Files\\\\Microsoft Office\\\\Office\\\\\"\n"
        "[HKEY_CLASSES_ROOT\\.kwz]\n"
        "@=\"Kelto.Document\"\n";
    // Succeeds although NotThere is deleted without ever having existed.
    ASSERT_TRUE(RegImportText(script));

    const std::string key = "Software\\Kelto";
    struct Case {
        const char* name;
        std::uint32_t type;
        std::string data;
    };
    // The s suffix keeps embedded zero bytes in each std::string. dword:0000002A becomes 2A 00 00
    // 00 and DWORD:1 becomes 01 00 00 00. The hex(7) and hex(2) bytes are kept exactly as listed,
    // with no terminator added, while quoted strings gain one trailing zero.
    const Case cases[] = {
        {"", REG_SZ, "default\0"s},
        {"Template", REG_SZ, "C:\\Program Files\\Kelto\\Kelto.dot\0"s},
        {"Quoted", REG_SZ, "a \"b\" c\0"s},
        {"Other\\q", REG_SZ, "keeps \\n as it is\0"s},
        {"Spaced", REG_SZ, "blanks around =\0"s},
        {"Level", REG_DWORD, "\x2A\0\0\0"s},
        {"Small", REG_DWORD, "\x01\0\0\0"s},
        {"Bytes", REG_BINARY, "\x01\x02\x03\xFF"s},
        {"Multi", REG_MULTI_SZ, "a\0b\0\0"s},
        {"Expand", REG_EXPAND_SZ, "%\0"s},
        {"Accent", REG_SZ, "Caf\xE9\0"s},
    };
    for (const auto& test : cases) {
        auto value = Value(HKEY_CURRENT_USER, key, test.name);
        ASSERT_TRUE(value) << test.name;
        EXPECT_EQ(value->type, test.type) << test.name;
        EXPECT_EQ(value->data, test.data) << test.name;
    }
    // Gone was set before the import and removed by its =- line.
    EXPECT_FALSE(Value(HKEY_CURRENT_USER, key, "Gone"));
    // The whole key goes, along with the Sub key beneath it.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Old"));
    EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot", "Path")->data,
              "C:\\Program Files\\Microsoft Office\\Office\\\0"s);
    // A key written under HKEY_CLASSES_ROOT is found under HKEY_LOCAL_MACHINE at Software\Classes.
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes\\.kwz"));
    // Both hives were written through.
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), RegExportHive(HKEY_CURRENT_USER));
    EXPECT_EQ(ReadHostFile(prefix() + "/HKLM.reg"), RegExportHive(HKEY_LOCAL_MACHINE));
}

TEST_F(RegistryImportTest, SkipsLinesItCannotReadAndKeepsTheRest) {
    // Each unreadable line is dropped by itself, and the import goes on. The unclosed name, a
    // nine-digit dword that does not fit 32 bits, the byte zz, text after the closing quote and a
    // bare line all leave no value, but e is still read. An HKEY_USERS key or an unclosed bracket
    // loses the lines under it until the next good header.
    const std::string script =
        "REGEDIT4\r\n"
        "[HKEY_CURRENT_USER\\Good]\r\n"
        "\"a\"=\"1\"\r\n"
        "\"unclosed=\"x\"\r\n"
        "\"b\"=dword:123456789\r\n"
        "\"c\"=hex:1,zz\r\n"
        "\"d\"=\"text\" trailing\r\n"
        "just words\r\n"
        "\"e\"=\"2\"\r\n"
        "[HKEY_USERS\\.Default]\r\n"
        "\"lost\"=\"x\"\r\n"
        "[HKEY_CURRENT_USER\\Unclosed\r\n"
        "\"lost too\"=\"x\"\r\n"
        "[HKEY_CURRENT_USER\\Good\\Sub]\r\n"
        "\"f\"=hex:\r\n";
    ASSERT_TRUE(RegImportText(script));
    auto values = RegEnumValueList(HKEY_CURRENT_USER, "Good");
    ASSERT_TRUE(values);
    // Only a and e survive in Good.
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].name, "a");
    EXPECT_EQ((*values)[1].name, "e");
    // Neither the HKEY_USERS key nor the unclosed header created anything under HKCU's root.
    EXPECT_EQ(RegEnumKeyList(HKEY_CURRENT_USER, "").value(), std::vector<std::string>{"Good"});
    // An empty hex: list gives a value with no bytes.
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Good\\Sub", "f")->data, "");
}

TEST_F(RegistryImportTest, RefusesTextsThatAreNotRegedit4) {
    // Texts whose first line is not REGEDIT4 are refused whole. These are a later header version,
    // no header, an empty text, and the header after leading control bytes.
    for (const std::string& text : {
             "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"1\"\r\n"s,
             "[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"1\"\r\n"s,
             ""s,
             "\0\x01\x02REGEDIT4"s,
         }) {
        EXPECT_FALSE(RegImportText(text));
    }
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "X"));
    // The host file still holds only the empty-hive text, so none of the refused texts wrote
    // anything.
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), "REGEDIT4\r\n\r\n");
    // The header is matched ignoring case and surrounding blanks.
    EXPECT_TRUE(RegImportText("  regedit4  \n"));  // nothing in it, but a REGEDIT4 text
    // A missing file and a path on drive Q both make the file import fail.
    EXPECT_FALSE(RegImportFile("C:\\Windows\\none.reg"));
    EXPECT_FALSE(RegImportFile("Q:\\x.reg"));
}

TEST_F(RegistryImportTest, ImportsAFileByItsProgramPath) {
    testsupport::WriteMachineFile(
        "C:\\Program Files\\Kelto\\KeltoWiz.reg",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelto]\r\n\"Language\"=\"ENG\"\r\n");
    // The path is a machine path matched ignoring case, so the lower-cased path and upper-cased
    // extension find the file written above.
    ASSERT_TRUE(RegImportFile("c:\\program files\\kelto\\keltowiz.REG"));
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Kelto", "Language")->data, "ENG\0"s);
}

TEST_F(RegistryImportTest, ABrokenHiveFileKeepsWhatCanBeReadAndASpareCopy) {
    // A garbage line sits between good values, and the file ends inside a hex list just after its
    // continuation backslash.
    const std::string broken =
        "REGEDIT4\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Kelto]\r\n"
        "\"Kept\"=\"yes\"\r\n"
        "\x01\x02 garbage \xFF\r\n"
        "\"Also\"=dword:00000001\r\n"
        "\"Cut\"=hex:01,02,\\";  // the file ends in the middle of a value
    // The machine is closed around the writes, so MachineOpen reads both files fresh.
    sys::MachineClose();
    WriteHostFile(prefix() + "/HKCU.reg", broken);
    // HKLM gets bytes that have no REGEDIT4 header at all.
    WriteHostFile(prefix() + "/HKLM.reg", "\x7F\x45\x4C\x46\x02\x01 not a registry at all"s);
    sys::MachineOpen(prefix());

    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Kelto", "Kept")->data, "yes\0"s);
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Kelto", "Also")->type, REG_DWORD);
    // The unreadable HKLM file loads as an empty hive.
    EXPECT_EQ(RegEnumKeyList(HKEY_LOCAL_MACHINE, "").value().size(), 0u);
    // The damaged files are kept aside before anything is written over them.
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg.bad"), broken);
    EXPECT_TRUE(std::filesystem::exists(prefix() + "/HKLM.reg.bad"));
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), broken);  // untouched until the next change
    // The first change rewrites HKCU.reg from the loaded hive, dropping the garbage, while the
    // .bad copy keeps the original text.
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\Kelto", "New", "1"));
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), RegExportHive(HKEY_CURRENT_USER));
}

}  // namespace
