/*
 * Drives the per-user setup against a simulated machine. On the first run it starts the word
 * processor, imports the installer's registry script silently through regedit, derives the data
 * folder from the word processor's templates folder and copies the master template there. Later
 * runs check readiness, leave a matching folder alone, or move the wizard's files when the
 * templates folder has moved. The fixture installs the program folder and master template and
 * replaces the start call with a recorder. Each test then inspects the recorded steps, the process
 * log, the root settings, ver.dat and the machine files. Reading, writing and clearing scratch
 * files in the recorded data folder are checked last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/WordLink.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/app.h"
#include "platform/system/drives.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;
using testsupport::ReadMachineFile;
using testsupport::WriteMachineFile;

namespace {

const std::string kProgram = "C:\\Program Files\\Kelto";
const std::string kOfficeKey = "Software\\Microsoft\\Office\\9.0\\Common\\General";
const std::string kShellKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Writes the default value of a key under the wizard's settings root, the form that
// ReadRootSetting reads back, as the DataPath checks show.
void SetRoot(const std::string& name, const std::string& value) {
    RegSetString(HKEY_CURRENT_USER, SettingsKey + name, "", value);
}

bool Exists(const std::string& path) { return sys::ProgramFileExists(path); }

// The word processor's templates folder, as it keeps it: with its normal template.
void TemplatesFolder(const std::string& folder) { WriteMachineFile(folder + "\\Normal.dot", "normal"); }

// A user's machine: the program folder with the master template, and the word processor's
// templates folder in the registry. Word's start is only recorded.
class UserProfile : public testsupport::EngineTest {
protected:
    // Every test starts with network user "ann" and a program folder holding the master template;
    // the start call only records its name and reports success, so tests can count starts without
    // launching anything.
    void SetUp() override {
        EngineTest::SetUp();
        sys::SetAppPath(kProgram);
        sys::SetNetworkUserName("ann");
        WriteMachineFile(kProgram + "\\Kelto.dot", "master template");
        WordCalls().dispStartWord = [this] {
            steps.push_back("dispStartWord");
            return true;
        };
    }

    // The registry defaults script as the installer lays it down.
    void InstallDefaultsScript(const std::string& folder = kProgram) {
        // The .reg format doubles each backslash inside quoted values, hence four backslashes in
        // the C++ literal; importing this script is what puts Template and FileNewTemplate into
        // the registry on a first run.
        WriteMachineFile(
            folder + "\\KeltoWiz.reg",
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kelto\\Kelto Wizard\\2.1 MSW2000\\Template]\r\n"
            "@=\"C:\\\\Program Files\\\\Kelto\\\\Kelto.dot\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kelto\\Kelto Wizard\\2.1 MSW2000\\FileNewTemplate]\r\n"
            "@=\"KeltoUser.dot\"\r\n");
    }

    // A data folder recorded by an earlier run, holding the template copy.
    void RecordedFolder(const std::string& folder) {
        SetRoot("Template", kProgram + "\\Kelto.dot");
        SetRoot("FileNewTemplate", "KeltoUser.dot");
        SetRoot("DataPath", folder);
        // The folder keeps its trailing backslash, so the copy's name is appended directly, giving
        // for example C:\T\Kelto\KeltoUser.dot.
        WriteMachineFile(folder + "KeltoUser.dot", "copy");
    }

    // Names of the recorded calls, in order; loops clear it before each case.
    std::vector<std::string> steps;
};

}  // namespace

TEST_F(UserProfile, FirstRunStartsWordImportsDefaultsAndRecordsTheFolder) {
    struct Case {
        const char* userTemplates;
        const char* appData;
        const char* templates;
        const char* networkUser;
        const char* programFolder;
        const char* dataFolder;  // "DataPath"
        const char* verDat;
        const char* key;
    };
    const Case cases[] = {
        {"C:\\T", "", "", "ann", "C:\\Program Files\\Kelto", "C:\\T\\Kelto\\",
         "C:\\Program Files\\Kelto\\ver.dat", "ann"},
        {"C:\\T\\", "", "", "", "C:\\Program Files\\Kelto", "C:\\T\\Kelto\\",
         "C:\\Program Files\\Kelto\\ver.dat", "Default"},
        {"", "C:\\A", "Templates", "ann", "C:\\", "C:\\A\\Microsoft\\Templates\\Kelto\\", "C:\\ver.dat",
         "ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataFolder + std::string(" from ") + c.programFolder);
        steps.clear();
        // Deleting the wizard's whole settings tree makes each case a first run again.
        sys::RegDeleteKey(HKEY_CURRENT_USER, "Software\\Kelto");
        RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", c.userTemplates);
        RegSetString(HKEY_CURRENT_USER, kOfficeKey, "Templates", c.templates);
        RegSetString(HKEY_CURRENT_USER, kShellKey, "AppData", c.appData);
        sys::SetNetworkUserName(c.networkUser);
        // Drops the trailing seven characters "\Kelto\" to get the templates folder: "C:\T\Kelto\"
        // (11 characters) becomes "C:\T".
        TemplatesFolder(std::string(c.dataFolder).substr(0, std::string(c.dataFolder).size() - 7));
        std::string folder = c.programFolder;
        // The third case's program folder is C:\, so its backslash is dropped before SetAppPath,
        // and the expected script path then reads C:\KeltoWiz.reg.
        if (folder.back() == '\\') folder.pop_back();
        sys::SetAppPath(folder);
        InstallDefaultsScript(folder);
        // Only starts after this point count; the first run should add exactly one, the silent
        // registry import.
        const std::size_t starts = sys::ProcessLog().size();

        // The profile must not be ready beforehand, or the first-run path would not be exercised.
        ASSERT_FALSE(UserProfileReady());
        SetUpUserProfile();

        EXPECT_EQ(steps, std::vector<std::string>{"dispStartWord"});
        ASSERT_EQ(sys::ProcessLog().size(), starts + 1);
        EXPECT_EQ(sys::ProcessLog().back().commandLine, "regedit.exe /s " + folder + "\\KeltoWiz.reg");
        EXPECT_EQ(ReadRootSetting("DataPath"), c.dataFolder);
        EXPECT_EQ(gUserDataFolder, c.dataFolder);
        EXPECT_EQ(ReadMachineFile(std::string(c.dataFolder) + "KeltoUser.dot"), "master template");
        const std::string withoutSlash(c.dataFolder, std::string(c.dataFolder).size() - 1);
        // The "?" default makes a missing entry fail the comparison visibly.
        EXPECT_EQ(sys::GetPrivateProfileString("Users", c.key, "?", c.verDat), withoutSlash);
        EXPECT_TRUE(UserProfileReady());
    }
}

TEST_F(UserProfile, MissingDefaultsScriptIsReportedAndEndsTheRun) {
    // Texts 1611 and 1612 frame the missing script's path; the queued answer must match the whole
    // message exactly.
    testsupport::LoadLanguageTexts({{1611, "Cannot find "}, {1612, "."}});
    op::QueueMsgBoxAnswer(forms::vbOK, "Cannot find C:\\Program Files\\Kelto\\KeltoWiz.reg.");
    // The run ends before the data folder is recorded, so DataPath stays empty.
    EXPECT_THROW(SetUpUserProfile(), rt::ProcessEnded);
    EXPECT_EQ(ReadRootSetting("DataPath"), "");
}

TEST_F(UserProfile, ReadinessNeedsTheExactFolderAndTheTemplateCopy) {
    RecordedFolder("C:\\T\\Kelto\\");
    EXPECT_TRUE(UserProfileReady());
    // Each case changes only DataPath on a ready profile, so any false result comes from that
    // value alone.
    struct Case {
        const char* dataPath;
        bool ready;
    };
    const Case cases[] = {
        {"", false},
        {"C:\\T\\Kelto", false},    // no trailing "\"
        {"C:\\T\\KELTO\\", false},  // another letter case: not the same name
        {"C:\\T\\Other\\", false},  // no such folder
    };
    for (const Case& c : cases) {
        SetRoot("DataPath", c.dataPath);
        EXPECT_EQ(UserProfileReady(), c.ready) << c.dataPath;
    }
    SetRoot("DataPath", "C:\\T\\Kelto\\");
    // With the right folder but the template copy deleted, readiness fails too, so both conditions
    // are required.
    rt::Kill("C:\\T\\Kelto\\KeltoUser.dot");
    EXPECT_FALSE(UserProfileReady());
}

// Without an imported FileNewTemplate, the copy takes the file name of the Template value,
// Kelto.dot here, and readiness looks for that same name.
TEST_F(UserProfile, WithoutFileNewTemplateCopyAndReadinessUseTheTemplatesName) {
    RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", "C:\\T");
    TemplatesFolder("C:\\T");
    InstallDefaultsScript();
    // The script brings no "FileNewTemplate".
    WriteMachineFile(
        kProgram + "\\KeltoWiz.reg",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelto\\Kelto Wizard\\2.1 MSW2000\\Template]\r\n"
        "@=\"C:\\\\Program Files\\\\Kelto\\\\Kelto.dot\"\r\n");
    SetUpUserProfile();
    EXPECT_EQ(ReadMachineFile("C:\\T\\Kelto\\Kelto.dot"), "master template");
    EXPECT_TRUE(UserProfileReady());  // the next start does not run the first-run setup again
}

// Setup treats the lower-case "c:\t\.\" spelling as the recorded folder, so nothing is started or
// imported, no file is moved or rewritten, and ver.dat is not written.
TEST_F(UserProfile, LaterRunInTheSameFolderTouchesNothing) {
    RecordedFolder("C:\\T\\Kelto\\");
    WriteMachineFile("C:\\T\\Kelto\\KeltoWz2.DAT", "label");
    // The word processor reports the folder in another spelling.
    RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", "c:\\t\\.\\");
    const std::size_t starts = sys::ProcessLog().size();
    SetUpUserProfile();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(sys::ProcessLog().size(), starts);
    EXPECT_EQ(ReadRootSetting("DataPath"), "C:\\T\\Kelto\\");
    EXPECT_EQ(ReadMachineFile("C:\\T\\Kelto\\KeltoWz2.DAT"), "label");
    EXPECT_FALSE(Exists(kProgram + "\\ver.dat"));
}

// When the templates folder changes, the template copy and the wizard's files move to the new data
// folder. The emptied old folder is removed, and the new path is recorded both as DataPath and in
// ver.dat under the network user.
TEST_F(UserProfile, MovedTemplatesFolderTakesTheWizardsFilesAlong) {
    RecordedFolder("C:\\Old\\Kelto\\");
    WriteMachineFile("C:\\Old\\Kelto\\KeltoWz1.DAT", "return");
    // The embedded NUL shows the move copies every byte rather than stopping at a zero.
    WriteMachineFile("C:\\Old\\Kelto\\KeltoWz5.DAT", std::string("a\0b", 3));
    WriteMachineFile("C:\\Old\\Kelto\\Labels.wiz", "wiz");
    RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", "C:\\New");
    TemplatesFolder("C:\\New");
    SetUpUserProfile();

    for (const char* name : {"KeltoUser.dot", "KeltoWz1.DAT", "KeltoWz5.DAT", "Labels.wiz"}) {
        EXPECT_TRUE(Exists(std::string("C:\\New\\Kelto\\") + name)) << name;
        EXPECT_FALSE(Exists(std::string("C:\\Old\\Kelto\\") + name)) << name;
    }
    EXPECT_EQ(ReadMachineFile("C:\\New\\Kelto\\KeltoWz5.DAT"), std::string("a\0b", 3));
    EXPECT_FALSE(sys::ProgramFolderExists("C:\\Old\\Kelto"));
    EXPECT_EQ(ReadRootSetting("DataPath"), "C:\\New\\Kelto\\");
    EXPECT_EQ(sys::GetPrivateProfileString("Users", "ann", "", kProgram + "\\ver.dat"), "C:\\New\\Kelto");
}

// Files outside the wizard's set stay behind, and a file whose copy fails is left in the old
// folder rather than deleted; the rest still move and DataPath still changes.
TEST_F(UserProfile, MoveLeavesOtherFilesAndFilesThatCouldNotBeCopied) {
    RecordedFolder("C:\\Old\\Kelto\\");
    WriteMachineFile("C:\\Old\\Kelto\\KeltoWz2.DAT", "new label");
    WriteMachineFile("C:\\Old\\Kelto\\notes.txt", "the user's own");
    // A read-only file of that name in the new folder makes the copy fail.
    WriteMachineFile("C:\\New\\Kelto\\KeltoWz2.DAT", "old label");
    rt::SetAttr("C:\\New\\Kelto\\KeltoWz2.DAT", rt::vbReadOnly);
    RegSetString(HKEY_CURRENT_USER, kOfficeKey, "UserTemplates", "C:\\New");
    SetUpUserProfile();

    EXPECT_EQ(ReadMachineFile("C:\\Old\\Kelto\\KeltoWz2.DAT"), "new label");
    EXPECT_EQ(ReadMachineFile("C:\\Old\\Kelto\\notes.txt"), "the user's own");
    EXPECT_FALSE(Exists("C:\\New\\Kelto\\notes.txt"));
    EXPECT_TRUE(Exists("C:\\New\\Kelto\\KeltoUser.dot"));
    EXPECT_FALSE(Exists("C:\\Old\\Kelto\\KeltoUser.dot"));
    EXPECT_EQ(ReadRootSetting("DataPath"), "C:\\New\\Kelto\\");
}

// With no templates folder from either source, setup keeps the recorded folder and writes no
// ver.dat.
TEST_F(UserProfile, WithoutATemplatesFolderTheRecordedOneStays) {
    RecordedFolder("C:\\Old\\Kelto\\");
    WriteMachineFile("C:\\Old\\Kelto\\KeltoWz2.DAT", "label");
    // Neither "UserTemplates" nor "AppData" is known.
    SetUpUserProfile();
    EXPECT_EQ(ReadRootSetting("DataPath"), "C:\\Old\\Kelto\\");
    EXPECT_EQ(ReadMachineFile("C:\\Old\\Kelto\\KeltoWz2.DAT"), "label");
    EXPECT_FALSE(Exists(kProgram + "\\ver.dat"));
}

// Scratch files live in the DataPath folder. A shorter write replaces the file whole instead of
// leaving the old tail, and an empty write deletes the file, which then reads back as empty.
TEST_F(UserProfile, ScratchFilesKeepTheirBytesAndAreReplacedWhole) {
    SetRoot("DataPath", "C:\\T\\Kelto\\");
    // The current folder differs from the data folder, so the round trip shows names resolve
    // against DataPath.
    sys::SetCurrentFolder("C:\\");
    rt::MkDir("C:\\T");
    rt::MkDir("C:\\T\\Kelto");
    // The explicit length keeps the inner NULs: 9 + 1 + 9 + 1 = 20 bytes.
    const std::string withNul("{\\rtf1 a}\0{\\rtf1 b}\0", 20);
    EXPECT_TRUE(WriteDataFile("KeltoWz4.DAT", withNul));
    EXPECT_EQ(ReadDataFile("KeltoWz4.DAT"), withNul);
    EXPECT_TRUE(WriteDataFile("KeltoWz4.DAT", "short"));
    EXPECT_EQ(ReadDataFile("KeltoWz4.DAT"), "short");  // no tail of the longer text
    EXPECT_TRUE(WriteDataFile("KeltoWz4.DAT", ""));
    EXPECT_FALSE(Exists("C:\\T\\Kelto\\KeltoWz4.DAT"));
    EXPECT_EQ(ReadDataFile("KeltoWz4.DAT"), "");
    EXPECT_EQ(ReadDataFile("KeltoWz3.DAT"), "");  // never written

    // A file that cannot be replaced keeps its content, and the caller learns of it.
    WriteMachineFile("C:\\T\\Kelto\\KeltoWz1.DAT", "kept");
    // Read-only blocks both replacement and deletion; each attempt returns false and the old
    // content stays.
    rt::SetAttr("C:\\T\\Kelto\\KeltoWz1.DAT", rt::vbReadOnly);
    EXPECT_FALSE(WriteDataFile("KeltoWz1.DAT", "lost?"));
    EXPECT_FALSE(WriteDataFile("KeltoWz1.DAT", ""));
    EXPECT_EQ(ReadDataFile("KeltoWz1.DAT"), "kept");
}

TEST_F(UserProfile, ScratchFilesNeedADataFolder) {
    // With no "DataPath" a name alone would land in the current folder.
    sys::SetCurrentFolder("C:\\");
    // Writing refuses rather than falling back, and reading ignores a file of that name in the
    // current folder.
    EXPECT_FALSE(WriteDataFile("KeltoWz2.DAT", "label"));
    EXPECT_FALSE(Exists("C:\\KeltoWz2.DAT"));
    WriteMachineFile("C:\\KeltoWz2.DAT", "stray");
    EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), "");
}

// Clearing deletes every scratch file and blanks the five vertical-centring settings, while
// unrelated settings such as Wiz Path keep their values.
TEST_F(UserProfile, ClearSavedLabelDataEmptiesFilesAndCentrings) {
    SetRoot("DataPath", "C:\\T\\Kelto\\");
    for (const char* name : kScratchFiles) WriteMachineFile(std::string("C:\\T\\Kelto\\") + name, "text");
    const char* centrings[] = {"Single VertCtr RA", "Single VertCtr To", "Mult VertCtr RA", "Mult VertCtr To",
                               "Mult VertCtr Index"};
    for (const char* setting : centrings) WriteProgramSetting(setting, "101");
    WriteProgramSetting("Wiz Path", "2");
    ClearSavedLabelData();
    for (const char* name : kScratchFiles) EXPECT_FALSE(Exists(std::string("C:\\T\\Kelto\\") + name)) << name;
    for (const char* setting : centrings) EXPECT_EQ(ReadProgramSetting(setting), "") << setting;
    EXPECT_EQ(ReadProgramSetting("Wiz Path"), "2");
}
