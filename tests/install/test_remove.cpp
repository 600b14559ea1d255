// keltoinst --remove: the removal hook runs first, then the installer takes back what it installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/UserProfile.h"
#include "install/installer.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/profile.h"
#include "platform/system/regstore.h"
#include "tests/support/host_listing.h"
#include "tests/support/per_user_setup.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRegistration = "C:\\Program Files\\Kelto\\ver.dat";

// The lines of a REGEDIT4 hive as "[key]" and "[key] value line", keys in upper case.
std::set<std::string> HiveLines(const std::string& text) {
    std::set<std::string> lines;
    std::string key;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.empty()) continue;
        if (line.front() == '[') {
            key = rt::UCase(line);
            lines.insert(key);
        } else {
            lines.insert(key + " " + line);
        }
    }
    return lines;
}

// Installs the wizard into a temporary prefix; then the users "anna" and "ben" ran it: the
// wizard's own per-user setup made each one's data folder in the user's templates folder (ben's
// is on Z:) with the template copy and recorded it in "ver.dat", and the label pages left the
// five scratch files there. A user also keeps a file of their own in the program folder.
class UsedMachine {
public:
    UsedMachine() {
        std::vector<std::string> report;
        EXPECT_TRUE(inst::InstallMachine(temp_.path(), KELTO_INSTALL_DATA_DIR, report)) << report.back();
        sys::MachineOpen(temp_.path());
        sys::SetAppPath("C:\\Program Files\\Kelto");  // the wizard runs from its installed folder
        fs::create_directories(temp_.path() + "/zhome/ben/Templates");
        for (const auto& [user, templates] :
             {std::pair<std::string, std::string>{"anna", "C:\\Users\\anna\\Templates"},
              {"ben", sys::ProgramPath(temp_.path() + "/zhome/ben/Templates")}}) {
            const std::string dataPath = testsupport::RunPerUserSetup({user, templates, "", "", ""});
            EXPECT_EQ(dataPath, templates + "\\Kelto\\");
            templateCopies_.insert(
                fs::relative(sys::ResolvePath(dataPath + kelto::UserTemplateName()), temp_.path()).string());
            for (const char* scratch : kelto::kScratchFiles) {
                EXPECT_TRUE(kelto::WriteDataFile(scratch, "{\\rtf1 " + user + "}"));
                scratch_.insert(fs::relative(sys::ResolvePath(dataPath + scratch), temp_.path()).string());
            }
        }
        EXPECT_EQ(sys::GetPrivateProfileSection("Users", kRegistration).size(), 2u);
        Write("C:\\Program Files\\Kelto\\my notes.txt", "mine");
        sys::MachineClose();
    }

    const std::string& prefix() const { return temp_.path(); }
    const std::set<std::string>& scratch() const { return scratch_; }
    const std::set<std::string>& templateCopies() const { return templateCopies_; }

    // Everything but the machine-key hive, which is compared line by line.
    testsupport::HostListing Files() const {
        testsupport::HostListing listing = testsupport::ListHostTree(temp_.path());
        listing.erase("HKLM.reg");       // compared key by key in MachineKeys
        listing.erase("registry.lock");  // the registry's own bookkeeping of changes
        return listing;
    }
    std::set<std::string> MachineKeys() const {
        return HiveLines(testsupport::ReadHostFile(temp_.file("HKLM.reg")));
    }

    std::string RunRemoval(int& exitCode) const {
        const std::string out = temp_.file("removal.txt");
        const std::string command =
            "KELTO_PREFIX='" + temp_.path() + "' '" + KELTOINST_PATH + "' --remove > '" + out + "' 2>&1";
        exitCode = std::system(command.c_str());
        const std::string text = testsupport::ReadHostFile(out);
        fs::remove(out);
        return text;
    }

private:
    static void Write(const std::string& programPath, const std::string& bytes) {
        const std::string host = sys::ResolvePath(programPath);
        fs::create_directories(fs::path(host).parent_path());
        testsupport::WriteHostFile(host, bytes);
    }

    testsupport::TempDir temp_;
    std::set<std::string> scratch_;         // the scratch files, relative to the prefix
    std::set<std::string> templateCopies_;  // the users' template copies, relative to the prefix
};

TEST(Removal, TakesTheScratchFilesAndWhatWasInstalledAndNothingElse) {
    const UsedMachine machine;
    const std::string& prefix = machine.prefix();
    testsupport::HostListing expected = machine.Files();
    for (const std::string& scratch : machine.scratch()) ASSERT_EQ(expected.erase(scratch), 1u) << scratch;
    for (const inst::InstalledFile& f : inst::InstalledFiles()) {
        const std::string installed = fs::relative(prefix + "/drive_c/Program Files/Kelto/" + f.name, prefix);
        ASSERT_EQ(expected.erase(installed), 1u) << installed;
    }
    std::set<std::string> expectedKeys;
    const std::string appPaths = rt::UCase(std::string("[HKEY_LOCAL_MACHINE\\") + inst::kAppPathsKey + "]");
    for (const std::string& line : machine.MachineKeys()) {
        if (line.rfind(appPaths, 0) != 0) expectedKeys.insert(line);
    }
    ASSERT_LT(expectedKeys.size(), machine.MachineKeys().size());

    int exitCode = -1;
    std::string out = machine.RunRemoval(exitCode);
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("ran the removal hook"), std::string::npos) << out;
    EXPECT_NE(out.find("kept the folder C:\\Program Files\\Kelto\\"), std::string::npos) << out;
    EXPECT_EQ(testsupport::ListingChanges(expected, machine.Files()), std::vector<std::string>{});
    EXPECT_EQ(machine.MachineKeys(), expectedKeys);
    // The data folders stay, each holding its user's template copy.
    ASSERT_EQ(machine.templateCopies().size(), 2u);
    for (const std::string& copy : machine.templateCopies())
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + copy)) << copy;

    // A second removal finds nothing to do, says so, and does no harm.
    out = machine.RunRemoval(exitCode);
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("note: the removal hook"), std::string::npos) << out;
    EXPECT_EQ(testsupport::ListingChanges(expected, machine.Files()), std::vector<std::string>{});
    EXPECT_EQ(machine.MachineKeys(), expectedKeys);

    // Once the user's own file is gone too, the program folder goes with the next removal.
    fs::remove(prefix + "/drive_c/Program Files/Kelto/my notes.txt");
    fs::remove(prefix + "/drive_c/Program Files/Kelto/ver.dat");
    out = machine.RunRemoval(exitCode);
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("removed the folder C:\\Program Files\\Kelto\\"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(prefix + "/drive_c/Program Files/Kelto"));
    EXPECT_TRUE(fs::exists(prefix + "/drive_c/Program Files"));
}

TEST(Removal, WhatGoesWrongIsReportedAndTheRemovalGoesOn) {
    const struct {
        const char* what;
        const char* hookBytes;  // the hook file's bytes; nullptr: no hook file
        const char* readOnly;   // an installed file that cannot be deleted, or nullptr
        bool result;
        const char* reported;
    } cases[] = {
        {"damaged hook", "not a library", nullptr, true,
         "note: the removal hook C:\\Program Files\\Kelto\\Sweeper.DLL cannot be loaded"},
        {"no hook", nullptr, nullptr, true,
         "note: the removal hook C:\\Program Files\\Kelto\\Sweeper.DLL cannot be loaded"},
        {"undeletable installed file", nullptr, "Kelto.dot", false,
         "cannot remove C:\\Program Files\\Kelto\\Kelto.dot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UsedMachine machine;
        const std::string folder = machine.prefix() + "/drive_c/Program Files/Kelto/";
        fs::remove(folder + "Sweeper.DLL");
        if (c.hookBytes) testsupport::WriteHostFile(folder + "Sweeper.DLL", c.hookBytes);
        if (c.readOnly) fs::permissions(folder + c.readOnly, fs::perms::all, fs::perm_options::remove);

        std::vector<std::string> report;
        EXPECT_EQ(inst::RemoveMachine(machine.prefix(), report), c.result);
        const auto said = [&](const std::string& part) {
            for (const std::string& line : report)
                if (line.find(part) != std::string::npos) return true;
            return false;
        };
        EXPECT_TRUE(said(c.reported));
        // Without the hook the scratch files stay; everything else of the removal happened.
        for (const std::string& scratch : machine.scratch())
            EXPECT_TRUE(fs::exists(machine.prefix() + "/" + scratch)) << scratch;
        for (const inst::InstalledFile& f : inst::InstalledFiles()) {
            EXPECT_EQ(fs::exists(folder + f.name), c.readOnly && std::string(f.name) == c.readOnly) << f.name;
        }
        EXPECT_EQ(testsupport::ReadHostFile(machine.prefix() + "/HKLM.reg").find("App Paths\\KeltoWiz.exe"),
                  std::string::npos);
        if (c.readOnly) fs::permissions(folder + c.readOnly, fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST(Removal, APrefixWithoutAMachineIsLeftAlone) {
    testsupport::TempDir temp;
    std::vector<std::string> report;
    EXPECT_TRUE(inst::RemoveMachine(temp.file("none"), report));
    EXPECT_FALSE(fs::exists(temp.file("none")));
    ASSERT_FALSE(report.empty());
}

}  // namespace
