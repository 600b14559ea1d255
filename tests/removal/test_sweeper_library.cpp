// The built library Sweeper.DLL, installed in the program folder of a fresh machine with several
// recorded users and loaded through the machine's code-library loader, as the removal program
// loads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/UserProfile.h"
#include "platform/system/app.h"
#include "platform/system/codelib.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/profile.h"
#include "platform/system/regstore.h"
#include "removal/Sweeper.h"
#include "tests/support/exported_names.h"
#include "tests/support/host_listing.h"
#include "tests/support/per_user_setup.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using Export = std::int32_t(std::int32_t, std::int32_t, std::int32_t);

constexpr const char* kProgramFolder = "C:\\Program Files\\Kelto\\";

// How a case's machine differs from one where the wizard is installed and three users ran it.
struct Variation {
    const char* what;
    const char* path;      // the App Paths entry's "Path"; nullptr: no entry
    const char* fileName;  // the registration file's name in the program folder; nullptr: none
    const char* section;   // the section the users are recorded in
    bool cleaned;          // whether the hook is to clean the recorded folders
};

// A machine where the wizard's own per-user setup ran for "Default" (templates folder under
// AppData), "anna" (her template copy is named "Kelto.wiz") and "ben" (templates folder on Z:),
// each leaving scratch files through the wizard's writer, and more entries and files were added
// to "ver.dat" and the folders by hand.
class RecordedUsersMachine {
public:
    explicit RecordedUsersMachine(const Variation& v) {
        sys::MachineOpen(temp_.path());
        sys::SetAppExeName(testsupport::kTestProgramName);
        // What the installer lays down: the hook, the registry defaults script, the master
        // template, and the App Paths entry that the wizard finds its folder by.
        testsupport::WriteMachineFile(std::string(kProgramFolder) + "Sweeper.DLL",
                                      testsupport::ReadHostFile(SWEEPER_PATH));
        testsupport::WriteMachineFile(
            std::string(kProgramFolder) + "KeltoWiz.reg",
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kelto\\Kelto Wizard\\2.1 MSW2000\\Template]\r\n"
            "@=\"C:\\\\Program Files\\\\Kelto\\\\Kelto.dot\"\r\n");
        testsupport::WriteMachineFile(std::string(kProgramFolder) + "Kelto.dot", "master template");
        EXPECT_TRUE(
            sys::RegSetText(sys::HKEY_LOCAL_MACHINE, kelto::kSweeperAppPathsKey, "Path", kProgramFolder));

        // Where a folder that is not a full path, or a drive root, or a cut name would lead.
        for (const char* trap :
             {"C:\\a.wiz", "C:\\KeltoWz1.DAT", "C:\\Kelto\\a.wiz", "C:\\Outside\\target.wiz"})
            Make(trap);

        const std::string def = User({"", "", "C:\\Windows\\Application Data", "Templates", ""});
        EXPECT_EQ(def, "C:\\Windows\\Application Data\\Microsoft\\Templates\\Kelto");
        // The scratch files in the letter case another program may give them.
        for (const char* name :
             {"KeltoWz1.DAT", "keltowz2.dat", "KELTOWZ3.DAT", "KeltoWz4.dat", "kELTOwZ5.Dat"})
            EXPECT_TRUE(kelto::WriteDataFile(name, "{\\rtf1 Default}"));
        for (const char* name :
             {"a.wiz", "Letter.doc", "KeltoWz10.DAT", "notes.wizard", "old.wiz\\inner.wiz"})
            Make(def + "\\" + name);
        fs::create_symlink(Host("C:\\Outside\\target.wiz"), Host(def) + "/linked.wiz");
        Expect(def,
               {"KeltoWz1.DAT", "keltowz2.dat", "KELTOWZ3.DAT", "KeltoWz4.dat", "kELTOwZ5.Dat", "a.wiz"});

        // anna's template copy ends in ".wiz", so nothing keeps her folder.
        const std::string anna = User({"anna", "C:\\Users\\anna\\Templates", "", "", "Kelto.wiz"});
        EXPECT_EQ(anna, "C:\\Users\\anna\\Templates\\Kelto");
        for (const char* name : {"KeltoWz2.DAT", "KeltoWz5.DAT"})
            EXPECT_TRUE(kelto::WriteDataFile(name, "{\\rtf1 anna}"));
        Make(anna + "\\a.wiz");
        Expect(anna, {"KeltoWz2.DAT", "KeltoWz5.DAT", "a.wiz", "Kelto.wiz", ""});

        fs::create_directories(temp_.path() + "/zhome/ben/Templates");
        const std::string benTemplates = sys::ProgramPath(temp_.path() + "/zhome/ben/Templates");
        EXPECT_EQ(benTemplates.substr(0, 3), "Z:\\");
        const std::string ben = User({"ben", benTemplates, "", "", ""});
        EXPECT_EQ(ben, benTemplates + "\\Kelto");
        for (const char* name : {"KeltoWz1.DAT", "KeltoWz3.DAT"})
            EXPECT_TRUE(kelto::WriteDataFile(name, "{\\rtf1 ben}"));
        Make(ben + "\\b.WIZ");
        Expect(ben, {"KeltoWz1.DAT", "KeltoWz3.DAT", "b.WIZ"});
        // Each template copy came from the setup.
        for (const std::string& copy : {def + "\\Kelto.dot", anna + "\\Kelto.wiz", ben + "\\Kelto.dot"})
            EXPECT_EQ(testsupport::ReadMachineFile(copy), "master template") << copy;

        // A folder of 200 bytes, whose ".wiz" file's full name would not fit in 260 bytes (cut, it
        // would name the file of 58 "x").
        const std::string longFolder = "C:\\Long\\" + std::string(192, 'L');
        for (const std::string& name :
             {std::string(66, 'x') + ".wiz", std::string(58, 'x'), std::string("KeltoWz2.DAT")})
            Make(longFolder + "\\" + name);
        Expect(longFolder, {"KeltoWz2.DAT"});

        const std::string file = std::string(kProgramFolder) + "ver.dat";
        // Entries added by hand.
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"Empty", ""},
                                         {"Relative", "Kelto"},
                                         {"Root", "C:\\"},
                                         {"Gone", "C:\\Missing\\Kelto"},
                                         {"Twice", anna},
                                         {"Long", longFolder}})
            EXPECT_TRUE(sys::WritePrivateProfileString("Users", key, value, file));
        std::string host = Host(file);
        testsupport::WriteHostFile(host,
                                   testsupport::ReadHostFile(host) + "NoEquals\r\nLast=" + def + "\r\n");
        std::string section;
        EXPECT_GT(sys::GetPrivateProfileSectionBuffer("Users", section, 4096, file), 198);

        // The case's own machine.
        if (!v.path) {
            EXPECT_TRUE(sys::RegDeleteKey(sys::HKEY_LOCAL_MACHINE, kelto::kSweeperAppPathsKey));
        } else {
            EXPECT_TRUE(sys::RegSetText(sys::HKEY_LOCAL_MACHINE, kelto::kSweeperAppPathsKey, "Path", v.path));
        }
        if (!v.fileName) {
            fs::remove(host);
            return;
        }
        std::string text = testsupport::ReadHostFile(host);
        const std::size_t header = text.find("[Users]");
        EXPECT_NE(header, std::string::npos);
        if (header != std::string::npos) text.replace(header, 7, std::string("[") + v.section + "]");
        fs::remove(host);
        testsupport::WriteHostFile((fs::path(host).parent_path() / v.fileName).string(), text);
    }
    ~RecordedUsersMachine() { sys::MachineClose(); }

    std::string prefix() const { return temp_.path(); }
    // The entries the hook is to remove, relative to the prefix.
    const std::set<std::string>& removed() const { return removed_; }

private:
    std::string Host(const std::string& programPath) const { return sys::ResolvePath(programPath); }
    // The data folder that the per-user setup recorded for the user, without its trailing "\".
    static std::string User(const testsupport::MachineUser& user) {
        const std::string dataPath = testsupport::RunPerUserSetup(user);
        return dataPath.substr(0, dataPath.empty() ? 0 : dataPath.size() - 1);
    }
    void Make(const std::string& programPath) { testsupport::WriteMachineFile(programPath, programPath); }
    // The named files of folder go; "" names the folder itself.
    void Expect(const std::string& folder, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const std::string host = Host(*name ? folder + "\\" + name : folder);
            removed_.insert(fs::relative(host, temp_.path()).string());
        }
    }

    testsupport::TempDir temp_;
    std::set<std::string> removed_;
};

TEST(SweeperLibrary, CleansEveryRecordedFolderAndNothingElse) {
    const Variation variations[] = {
        {"installed", "C:\\Program Files\\Kelto\\", "ver.dat", "Users", true},
        {"Path without its \\", "C:\\Program Files\\Kelto", "ver.dat", "Users", true},
        {"registration file in upper case", "C:\\Program Files\\Kelto\\", "VER.DAT", "Users", true},
        {"section name in another case", "C:\\Program Files\\Kelto\\", "ver.dat", "USERS", true},
        {"no App Paths entry", nullptr, "ver.dat", "Users", false},
        {"no ver.dat", "C:\\Program Files\\Kelto\\", nullptr, "Users", false},
        {"no section Users", "C:\\Program Files\\Kelto\\", "ver.dat", "Other", false},
        {"Path of another folder", "C:\\Windows\\", "ver.dat", "Users", false},
    };
    for (const Variation& v : variations) {
        SCOPED_TRACE(v.what);
        RecordedUsersMachine machine(v);
        testsupport::HostListing expected = testsupport::ListHostTree(machine.prefix());
        if (v.cleaned) {
            for (const std::string& gone : machine.removed()) {
                ASSERT_EQ(expected.count(gone), 1u) << gone;
                expected.erase(gone);
            }
        }

        const sys::HMODULE library = sys::LoadCodeLibrary(std::string(kProgramFolder) + "Sweeper.DLL");
        ASSERT_NE(library, 0) << sys::CodeLibraryError();
        sys::CodeLibraryExport<Export> initialize(library, "SweeperInitialize");
        sys::CodeLibraryExport<Export> uninitialize(library, "SweeperUnInitialize");
        ASSERT_TRUE(initialize.Bind());
        ASSERT_TRUE(uninitialize.Bind());
        EXPECT_EQ(initialize(0, 0, 0), 0);
        EXPECT_EQ(testsupport::ListingChanges(expected, testsupport::ListHostTree(machine.prefix())),
                  std::vector<std::string>{});
        EXPECT_EQ(initialize(1, 2, 3), 0);  // a second call changes nothing
        EXPECT_EQ(uninitialize(0, 0, 0), 0);
        EXPECT_EQ(testsupport::ListingChanges(expected, testsupport::ListHostTree(machine.prefix())),
                  std::vector<std::string>{});
        EXPECT_TRUE(sys::FreeCodeLibrary(library));
    }
}

TEST(SweeperLibrary, ExportsExactlyItsTwoNames) {
    const std::set<std::string> names = testsupport::ExportedNames(SWEEPER_PATH);
    if (names.empty()) GTEST_SKIP() << "nm (binutils) gave no output for " << SWEEPER_PATH;
    EXPECT_EQ(names, (std::set<std::string>{"SweeperInitialize", "SweeperUnInitialize"}));
}

}  // namespace
