#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "install/installer.h"
#include "platform/system/app.h"
#include "platform/system/drives.h"
#include "platform/system/langlib.h"
#include "platform/system/machine.h"
#include "platform/system/printers.h"
#include "platform/system/regstore.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Kelto\\Kelto Wizard\\2.1 MSW2000\\";

std::string Text(sys::HKEY root, const std::string& key, const std::string& name = "") {
    const auto v = sys::RegQueryValue(root, key, name);
    if (!v || v->type != sys::REG_SZ) return "";
    return v->data.substr(0, v->data.find('\0'));
}

std::string Setting(const std::string& name, const std::string& value = "") {
    return Text(sys::HKEY_CURRENT_USER, std::string(kSettingsKey) + name, value);
}

bool Install(const std::string& prefix) {
    std::vector<std::string> report;
    const bool ok = inst::InstallMachine(prefix, KELTO_INSTALL_DATA_DIR, report);
    EXPECT_TRUE(ok) << (report.empty() ? "" : report.back());
    return ok;
}

// Installs into a temporary prefix, then opens that machine for the test to look at.
class InstalledMachine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Install(temp_.path()));
        sys::MachineOpen(temp_.path());
        sys::ResetLangLibState();
    }
    void TearDown() override {
        sys::ResetLangLibState();
        sys::MachineClose();
    }
    std::string HostFile(const std::string& programPath) { return sys::ResolvePath(programPath); }

    testsupport::TempDir temp_;
};

TEST_F(InstalledMachine, ProgramFolderAndMachineKeys) {
    for (const inst::InstalledFile& f : inst::InstalledFiles()) {
        const std::string installed = testsupport::ReadHostFile(HostFile(std::string(f.folder) + f.name));
        EXPECT_FALSE(installed.empty()) << f.name;
        EXPECT_EQ(installed, testsupport::ReadHostFile(std::string(KELTO_INSTALL_DATA_DIR) + "/" + f.name))
            << f.name;
    }

    const std::string appPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KeltoWiz.exe";
    EXPECT_EQ(Text(sys::HKEY_LOCAL_MACHINE, appPaths, "Path"), "C:\\Program Files\\Kelto\\");
    EXPECT_EQ(Text(sys::HKEY_LOCAL_MACHINE, appPaths), "C:\\Program Files\\Kelto\\KeltoWiz.exe");

    const std::string word =
        Text(sys::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot", "Path");
    ASSERT_FALSE(word.empty());
    EXPECT_TRUE(sys::ProgramFileExists(word + (word.back() == '\\' ? "" : "\\") + "WINWORD.EXE"));

    const std::string odbc = "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";
    EXPECT_EQ(Text(sys::HKEY_LOCAL_MACHINE, odbc, "Microsoft Text Driver (*.txt; *.csv)"), "Installed");
    EXPECT_EQ(Text(sys::HKEY_LOCAL_MACHINE, odbc, "Microsoft Access Driver (*.mdb)"), "Installed");
    EXPECT_EQ(sys::Printers().size(), 1u);
    EXPECT_FALSE(sys::DefaultPrinter().empty());

    const std::string templates =
        Text(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Common\\General", "UserTemplates");
    ASSERT_FALSE(templates.empty());
    EXPECT_TRUE(sys::ProgramFolderExists(templates));
    EXPECT_EQ(Text(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale"), "00000409");
    EXPECT_EQ(Text(sys::HKEY_CURRENT_USER,
                   "Software\\Microsoft\\Office\\9.0\\Word\\Text Converters\\Import\\MSPAB", "Extensions"),
              "pab");

    // The wizard's own settings are left to the registry defaults script.
    EXPECT_FALSE(sys::RegKeyExists(sys::HKEY_CURRENT_USER, kSettingsKey));

    // The language library is found by name from the program's folder.
    sys::SetAppPath("C:\\Program Files\\Kelto");
    const sys::HMODULE lib = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(lib, 0);
    std::string title;
    EXPECT_EQ(sys::LoadString(lib, 1600, title), 12);
    EXPECT_EQ(title, "Kelto Wizard");
}

TEST_F(InstalledMachine, TheRegistryScriptGivesTheRootSettingsAndFontRoles) {
    ASSERT_TRUE(sys::RegImportFile("C:\\Program Files\\Kelto\\KeltoWiz.reg"));
    const std::string templatePath = Setting("Template");
    EXPECT_EQ(templatePath, "C:\\Program Files\\Kelto\\Kelto.dot");
    EXPECT_TRUE(sys::ProgramFileExists(templatePath));
    EXPECT_EQ(testsupport::ReadHostFile(HostFile(templatePath)).rfind("{\\rtf1", 0), 0u);  // an RTF document
    EXPECT_EQ(Setting("FileNewTemplate"), "Kelto.dot");
    EXPECT_EQ(Setting("Target"), "Word2000");
    EXPECT_EQ(Setting("Products"), "US");
    EXPECT_EQ(Setting("Language"), "ENG");
    EXPECT_EQ(Setting("Address Layout"), "US");
    for (const char* role : {"Title", "SubTitle", "Head", "SubHead", "Label", "Text", "Note"}) {
        const std::string key = std::string("Fonts\\") + role;
        EXPECT_FALSE(Setting(key).empty()) << role;
        const std::string size = Setting(key, "Size");
        EXPECT_TRUE(!size.empty() && std::isdigit(static_cast<unsigned char>(size[0]))) << role;
        EXPECT_TRUE(sys::RegQueryValue(sys::HKEY_CURRENT_USER, std::string(kSettingsKey) + key, "Style"))
            << role;
    }
}

TEST(Installer, RefreshKeepsTheUsersSettingsAndRepairsTheInstalledFiles) {
    testsupport::TempDir temp;
    ASSERT_TRUE(Install(temp.path()));

    sys::MachineOpen(temp.path());
    ASSERT_TRUE(sys::RegImportFile("C:\\Program Files\\Kelto\\KeltoWiz.reg"));
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, std::string(kSettingsKey) + "Products", "", "DUAL"));
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, std::string(kSettingsKey) + "Program\\Last Product",
                                "", "7"));
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Common\\General",
                                "UserTemplates", "C:\\My Templates"));
    ASSERT_TRUE(
        sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale", "00000407"));
    ASSERT_TRUE(sys::RemovePrinter(sys::DefaultPrinter()));
    ASSERT_TRUE(sys::AddPrinter("My Printer", "My Driver", "USB001", true));
    const std::string lib = sys::ResolvePath("C:\\Program Files\\Kelto\\KtW32ENG.DLL");
    testsupport::WriteHostFile(lib, "damaged");
    testsupport::WriteHostFile(sys::ResolvePath("C:\\Program Files\\Kelto\\ver.dat"),
                               "[Users]\r\nDefault=C:\\T\r\n");
    sys::MachineClose();

    ASSERT_TRUE(Install(temp.path()));

    sys::MachineOpen(temp.path());
    EXPECT_EQ(Setting("Products"), "DUAL");
    EXPECT_EQ(Setting("Program\\Last Product"), "7");
    EXPECT_EQ(Setting("Language"), "ENG");
    EXPECT_EQ(
        Text(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Common\\General", "UserTemplates"),
        "C:\\My Templates");
    EXPECT_TRUE(sys::ProgramFolderExists("C:\\My Templates"));
    EXPECT_EQ(Text(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale"), "00000407");
    ASSERT_EQ(sys::Printers().size(), 1u);
    EXPECT_EQ(sys::Printers()[0].name, "My Printer");
    EXPECT_EQ(testsupport::ReadHostFile(lib),
              testsupport::ReadHostFile(std::string(KELTO_INSTALL_DATA_DIR) + "/KtW32ENG.DLL"));
    EXPECT_TRUE(sys::ProgramFileExists("C:\\Program Files\\Kelto\\ver.dat"));
    sys::MachineClose();
}

TEST(Installer, AMissingInstalledFileLeavesTheMachineUntouched) {
    testsupport::TempDir data, prefix;
    for (const inst::InstalledFile& f : inst::InstalledFiles()) {
        if (std::string(f.name) == "Kelto.dot") continue;
        std::filesystem::copy_file(std::string(KELTO_INSTALL_DATA_DIR) + "/" + f.name, data.file(f.name));
    }
    std::vector<std::string> report;
    EXPECT_FALSE(inst::InstallMachine(prefix.file("machine"), data.path(), report));
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.back().find("Kelto.dot"), std::string::npos) << report.back();
    EXPECT_FALSE(std::filesystem::exists(prefix.file("machine")));
}

TEST(Installer, TheInstallerProgramUsesTheDataBesideItAndKeltoPrefix) {
    testsupport::TempDir temp;
    const std::string prefix = temp.file("machine");
    // The regional settings come from the environment's locale (its language whether or not
    // the host has that locale).
    const std::string command = "LC_ALL=de_AT.UTF-8 KELTO_PREFIX='" + prefix + "' '" + KELTOINST_PATH +
                                "' > '" + temp.file("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadHostFile(temp.file("out.txt"));
    const std::string hklm = testsupport::ReadHostFile(prefix + "/HKLM.reg");
    EXPECT_NE(hklm.find("App Paths\\KeltoWiz.exe]"), std::string::npos);
    EXPECT_NE(hklm.find("\"Path\"=\"C:\\\\Program Files\\\\Kelto\\\\\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/drive_c/Program Files/Kelto/KtW32ENG.DLL"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/drive_c/Program Files/Kelto/KeltoWiz.reg"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/drive_c/Program Files/Kelto/KtWiz32.DLL"));
    EXPECT_NE(testsupport::ReadHostFile(prefix + "/HKCU.reg").find("\"Locale\"=\"00000C07\""),
              std::string::npos);
}

// The user's regional settings from the host's locale, as Windows setup gives them for a region.
TEST(Installer, RegionalSettingsOfTheHostsLocale) {
    using Settings = std::vector<std::pair<std::string, std::string>>;
    const Settings us = {
        {"Locale", "00000409"},        {"sDecimal", "."}, {"sList", ","}, {"sShortDate", "M/d/yyyy"},
        {"sTimeFormat", "h:mm:ss tt"}, {"s1159", "AM"},   {"s2359", "PM"}};
    EXPECT_EQ(inst::RegionalSettings({}), us);
    EXPECT_EQ(inst::RegionalSettings(inst::HostLocaleNamed("C.UTF-8")), us);
    EXPECT_EQ(inst::RegionalSettings({"POSIX", ",", "%d.%m.%Y", "%T", "", ""}), us);

    // A comma for decimals makes the list separator a semicolon.
    EXPECT_EQ(inst::RegionalSettings({"de_DE.UTF-8", ",", "%d.%m.%Y", "%T", "", ""}),
              (Settings{{"Locale", "00000407"},
                        {"sDecimal", ","},
                        {"sList", ";"},
                        {"sShortDate", "dd.MM.yyyy"},
                        {"sTimeFormat", "HH:mm:ss"},
                        {"s1159", ""},
                        {"s2359", ""}}));
    EXPECT_EQ(inst::RegionalSettings({"en_GB.UTF-8", ".", "%d/%m/%y", "%l:%M %p", "am", "pm"}),
              (Settings{{"Locale", "00000809"},
                        {"sDecimal", "."},
                        {"sList", ","},
                        {"sShortDate", "dd/MM/yy"},
                        {"sTimeFormat", "h:mm tt"},
                        {"s1159", "am"},
                        {"s2359", "pm"}}));

    struct Case {
        inst::HostLocale host;
        const char* setting;
        const char* text;
    };
    const Case cases[] = {
        {{"fr_CA", "", "", "", "", ""}, "Locale", "00000C0C"},
        {{"fr_SN.UTF-8@euro", "", "", "", "", ""}, "Locale", "0000040C"},  // the language's first region
        {{"xx_YY", "", "", "", "", ""}, "Locale", "00000409"},
        {{"xx_YY", "", "", "", "", ""}, "sList", ","},  // a locale the host does not have: US conventions
        {{"hu_HU", ",", "%Y. %m. %d.", "%H.%M", "", ""}, "sShortDate", "yyyy. MM. dd."},
        {{"de_CH", ".", "%d.%m.%Y", "%H:%M Uhr", "", ""}, "sTimeFormat", "HH:mm 'Uhr'"},
        {{"ja_JP", ".", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H:%M", "", ""},
         "sShortDate",
         "yyyy?MM?dd?"},
        {{"xx_YY", ".", "%a %d %b %Y", "%r", "AM", "PM"},
         "sShortDate",
         "M/d/yyyy"},  // names of days and months
        {{"xx_YY", ".", "%a %d %b %Y", "%r", "AM", "PM"}, "sTimeFormat", "hh:mm:ss tt"},
        {{"xx_YY", "\xE2\x80\xA4", "%F", "%R", "", ""}, "sDecimal", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.name + " " + c.setting);
        const Settings settings = inst::RegionalSettings(c.host);
        const auto it = std::find_if(settings.begin(), settings.end(),
                                     [&](const auto& s) { return s.first == c.setting; });
        ASSERT_NE(it, settings.end());
        EXPECT_EQ(it->second, c.text);
    }
}

}  // namespace
